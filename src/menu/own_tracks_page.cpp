/*
 * Lays out the player's own courses as a row of cards, one page at a time, or a single invitation
 * card when there are none. The page is not stored here: `own_track_page` derives it from the
 * chosen course each time the section is built. Each card then looks up its best time and reads
 * its level file for the number of points. Cards and actions refer to a course by its index in
 * `menu.own_tracks`, so that list and the built cards must stay in step.
 */
#include "menu/own_tracks_page.hpp"

#include "base/editor_run.hpp"
#include "base/menu_state.hpp"
#include "base/profile.hpp"
#include "course/level_file.hpp"
#include "course/site.hpp"
#include "menu/menu_widgets.hpp"
#include "menu/mode_cards.hpp"
#include "menu/setup_sections.hpp"
#include "menu/track_section.hpp"
#include "race/race_key.hpp"
#include "ui/pad/glyphs.hpp"
#include "veldra-base/files.hpp"

namespace halvoria::menu {
namespace {

constexpr float small_cover_height = 112;

// Pages count from 0 in the code and from 1 in the text. The arrows carry a step of -1 or +1, not
// a target page, and are shown on the first and last page too. The empty node at the end keeps a
// gap to the buttons that follow in the same slot.
void pager(UiBuilder slot, std::size_t page, std::size_t pages) {
    button(slot, "\u2039", {Action::OwnPage, -1}, {.width = 40, .height = 40});
    slot.text(translate("own-page", {{"n", page + 1}, {"all", pages}}), body_text(13, palette::grey_blue));
    button(slot, "\u203a", {Action::OwnPage, +1}, {.width = 40, .height = 40});
    slot.node({.width = 10, .pick = Pick::Ignore});
}

// Shared by the section header and the empty card, which differ in sizes and emphasis. `primary`
// affects the button for a new course only.
void library_buttons(UiBuilder parent, float width_new, float width_community, float height, float font, bool primary) {
    button(parent, "+  " + translate("own-new"), Action::NewCourse,
           {.primary = primary, .width = width_new, .height = height, .font_size = font});
    button(parent, translate("setup-community"), Action::OpenCommunity,
           {.width = width_community, .height = height, .font_size = font});
}

// `index` counts through the whole list, not the page: the third card of the second page has index
// 6 + 2 = 8. A basis of 0 with equal growth and no minimum width gives all cards the same width,
// whatever their texts.
void track_card(UiBuilder row, std::size_t index, const course::OwnTrack& track, const MenuParams& menu) {
    const UiBuilder card =
        row.column(choice_card({.height = 100_pct, .min_width = 0, .grow = 1, .basis = 0}))
            .with(Action(Action::PickOwn, index), card_grounds(), Hover{}, Choice{.kind = Choice::Own, .index = index});
    cover_picture(card, site_cover(track.site), {.width = 100_pct, .height = small_cover_height});
    // Works on a copy of the current choice with this track put in, so the key is the one for
    // racing this track with the other settings as they are, and the menu's own choice stays
    // untouched.
    RaceChoice on_track = menu.choice;
    on_track.own_course = track;
    const std::string key = race::race_key(on_track, editor::EditorRun{}, menu.week);
    const std::string best = translate("menu-fact-best", {{"time", best_time_text(menu.profile.best_times, key)}});
    pick_card_text(card, track.name, named("site", course::site_row(track.site).title), own_track_line(track, best));
}

void empty_card(UiBuilder row) {
    const UiBuilder card = row.column({.height = 100_pct,
                                       .grow = 1,
                                       .justify = Justify::Center,
                                       .gap = 10,
                                       .padding = {20, 32},
                                       .border = 2,
                                       .radius = 10,
                                       .gradients = {linear_gradient(to_right, {{palette::indigo.with_alpha(0.9f), 0},
                                                                                {palette::ink.with_alpha(0.86f), 70}})},
                                       .border_color = palette::border,
                                       .pick = Pick::Ignore});
    card.text(translate("own-empty-title"), display_text(28));
    card.text(translate("own-empty-text"), body_text(15, palette::key_text));
    const UiBuilder buttons = card.row({.gap = 10, .margin = edge::top(6), .pick = Pick::Ignore});
    library_buttons(buttons, 270, 250, 48, 16, true);
}

} // namespace

// Compares paths, so two tracks with the same name stay apart. The division rounds down: indices 0
// to 5 are on page 0, and index 13 is on page 2.
std::size_t own_track_page(const RaceChoice& choice, std::span<const course::OwnTrack> tracks) {
    if (!choice.own_course) return 0;
    for (std::size_t index = 0; index < tracks.size(); ++index) {
        if (tracks[index].path == choice.own_course->path) return index / own_tracks_per_page;
    }
    return 0;
}

// Opens and parses the file on every call, which means up to six files for one page. An unreadable
// file, a failed parse, a level without pieces or a route of fewer than two points all fall back
// to `best` alone.
std::string own_track_line(const course::OwnTrack& track, const std::string& best) {
    const auto text = read_text_file(track.path);
    if (!text) return best;
    const auto level = course::parse_level_file(*text);
    if (!level || level->pieces.empty() || level->route.size() < 2) return best;
    return translate("own-points", {{"n", level->route.size()}}) + " \u00b7 " + best;
}

void own_tracks_section(UiBuilder parent, const MenuParams& menu) {
    const std::span<const course::OwnTrack> tracks = menu.own_tracks;
    const std::string hint = translate(tracks.empty() ? "setup-track-own-none" : "setup-track-own-pick");
    const SetupSection section = setup_section(parent, translate("setup-track"), hint, pad_words(hint));
    section.content.with(Style{.width = 100_pct, .height = track_row_height, .gap = 12, .pick = Pick::Ignore});
    // Returns before the header is filled, as the empty card brings its own pair of library
    // buttons.
    if (tracks.empty()) {
        empty_card(section.content);
        return;
    }
    // Rounds up, so that a partly filled last page counts: 6 tracks give 1 page, 7 give 2 and 13
    // give 3.
    const std::size_t pages = (tracks.size() + own_tracks_per_page - 1) / own_tracks_per_page;
    const std::size_t page = own_track_page(menu.choice, tracks);
    // The pager has to come before the library buttons, since both append to the same slot and its
    // trailing gap separates them.
    if (pages > 1) pager(section.header_slot, page, pages);
    library_buttons(section.header_slot, 220, 220, 40, 14, false);

    const std::size_t first = page * own_tracks_per_page;
    // Runs over all places of the page, not just the tracks, and fills the rest with faint frames
    // of equal growth. With 13 tracks the last page has one card and five frames; without them
    // that card would stretch over the whole row.
    for (std::size_t place = 0; place < own_tracks_per_page; ++place) {
        const std::size_t index = first + place;
        if (index < tracks.size()) {
            track_card(section.content, index, tracks[index], menu);
        } else {
            section.content.node({.height = 100_pct,
                                  .grow = 1,
                                  .basis = 0,
                                  .border = 1,
                                  .radius = 10,
                                  .border_color = palette::cyan.with_alpha(0.12f),
                                  .pick = Pick::Ignore});
        }
    }
}

} // namespace halvoria::menu
