/*
 * Lays out the profile's first page in two rows: records beside titles, then the bracket ranks
 * beside the ladder of ranks. Each card opens a section_box and fills it from the career or from
 * the online data that the menu holds at that moment, so a change shows after the page is built
 * again. The title helpers filter the title table against the career. rank_progress builds a
 * separate block for a single rating, with its bar length taken from rank_progress_percent; the
 * overview itself does not use it.
 */
#include "menu/profile/overview_panel.hpp"

#include "base/online.hpp"
#include "base/ranks.hpp"
#include "menu/menu_widgets.hpp"
#include "menu/profile/profile_common.hpp"
#include "profile/titles.hpp"
#include "ui/badges/badge.hpp"
#include "veldra-base/text.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace halvoria::menu::profile {
namespace {

using halvoria::profile::Profile;
using halvoria::profile::Rank;

/// Below the second rank, progress is measured from here, not from the first rank's open bottom.
constexpr std::int32_t first_rank_floor = 1000;
constexpr float tile_width = 167;
constexpr float tile_gap = 8;
/// The records stand in two rows of three, which leaves the titles room to spread out beside them.
constexpr float tiles_per_row = 3;
constexpr float rank_column_width = 92;

// `label` is a translation key, while `value` is shown as it is, so the caller formats it.
void record_tile(UiBuilder row, std::string_view label, std::string value) {
    const UiBuilder tile = row.column({.width = tile_width,
                                       .shrink = 0,
                                       .gap = 2,
                                       .padding = {8, 12},
                                       .border = 1,
                                       .radius = 6,
                                       .fill = palette::indigo.with_alpha(0.55f),
                                       .border_color = palette::cyan.with_alpha(0.3f),
                                       .pick = Pick::Ignore});
    tile.text(std::move(value), display_text(24, colors::bright));
    tile.text(to_upper(translate(label)), label_text(11, colors::muted));
}

void records_card(UiBuilder row, const Profile& career) {
    // This box does not grow: it is as wide as its tiles, and the titles beside it take the rest
    // of the row.
    const UiBuilder box = section_box(row, translate("profile-records"), false);
    // 3 * 167 + 2 * 8 = 517 pixels hold exactly three tiles, so the fourth of the six wraps to the
    // second row. A new tile width or gap carries over by itself.
    const UiBuilder tiles = box.row({.width = tiles_per_row * tile_width + (tiles_per_row - 1) * tile_gap,
                                     .wrap = true,
                                     .gap = tile_gap,
                                     .pick = Pick::Ignore});
    record_tile(tiles, "profile-races", std::to_string(career.races));
    record_tile(tiles, "profile-wins", std::to_string(career.wins));
    record_tile(tiles, "profile-podiums", std::to_string(career.podiums));
    record_tile(tiles, "profile-summits", std::to_string(career.summits));
    record_tile(tiles, "profile-best-height", height_text(career.best_height));
    record_tile(tiles, "profile-kicks", std::to_string(career.kicks_landed));
}

// Shows the earned titles as chips and below them up to two titles still to earn, each with the
// way to earn it.
void titles_card(UiBuilder row, const Profile& career) {
    const auto owned = owned_titles(career);
    // The count comes from the filtered list, not from `career.titles`, so unknown or repeated
    // names cannot lift it above the total.
    const UiBuilder box = section_box(
        row, translate("prof-titles", {{"n", owned.size()}, {"total", halvoria::profile::all_titles.size()}}), true);
    const UiBuilder chips = box.row({.wrap = true, .gap = 6, .pick = Pick::Ignore});
    // Without this text a new player would see an empty box under the heading.
    if (owned.empty()) chips.text(translate("profile-no-titles"), body_text(13, colors::muted));
    for (const std::string_view name : owned)
        tab_button(chips, halvoria::profile::title_name(name), true);
    const auto next = next_titles(career);
    // With every title earned, the heading for the next ones is left out too.
    if (next.empty()) return;
    box.text(to_upper(translate("profile-next")), label_text(11, colors::muted), {.margin = edge::top(4)});
    const UiBuilder goals = box.row({.gap = 8, .pick = Pick::Ignore});
    for (const std::string_view name : next) {
        // A basis of 0 with equal growth gives two goals the same width whatever their texts; a
        // single goal spans the row.
        const UiBuilder goal = goals.column({.grow = 1,
                                             .basis = 0,
                                             .gap = 1,
                                             .padding = {7, 12},
                                             .border = 1,
                                             .radius = 6,
                                             .fill = palette::indigo.with_alpha(0.32f),
                                             .border_color = palette::cyan.with_alpha(0.5f),
                                             .pick = Pick::Ignore});
        goal.text(halvoria::profile::title_name(name), display_text(15, colors::bright));
        goal.text(halvoria::profile::title_how(name), body_text(13, colors::muted));
    }
}

// A clickable line for one bracket. Badge, title and colour follow the offline rating; the online
// rating appears just as a number.
void bracket_row(UiBuilder box, std::uint8_t bracket, std::int32_t offline, const online::Online* online) {
    const Rank& rank = halvoria::profile::rank_of(offline);
    // The row itself takes the click and opens the bracket's page, so it does not ignore the
    // pointer as its children do. The first colour of OwnGround equals the fill; change the two
    // together.
    const UiBuilder row = box.row({.height = 46,
                                   .align = Align::Center,
                                   .gap = 12,
                                   .padding = {0, 10},
                                   .border = 1,
                                   .radius = 6,
                                   .fill = palette::ink.with_alpha(0.4f),
                                   .border_color = palette::cyan.with_alpha(0.15f),
                                   .outline = hover_outline})
                              .with(Action(Action::ProfileTab, bracket_tab(bracket)),
                                    OwnGround{palette::ink.with_alpha(0.4f), palette::button_hover});
    // The widths 150, 110 and 110 and the gap of 12 are repeated in the head of ranks_card, and
    // must change there as well.
    const UiBuilder name =
        row.row({.width = 150, .shrink = 0, .align = Align::Center, .gap = 10, .pick = Pick::Ignore});
    badge::rank_badge(name, rank, 32);
    name.text(halvoria::profile::bracket_name(bracket), body_text(15, colors::soft));
    row.text(rank.title(), display_text(16, rank.color), {.grow = 1, .pick = Pick::Ignore});
    row.text(std::to_string(offline), display_text(16, colors::bright),
             {.width = 110, .shrink = 0, .pick = Pick::Ignore});
    // Empty without online data or without a rating in this bracket; both show the dash.
    const auto rated = online_rating(online, bracket);
    row.text(rated ? std::to_string(rated->rating) : std::string(no_value), display_text(16, colors::soft),
             {.width = 110, .shrink = 0, .pick = Pick::Ignore});
}

// Needs no online data for the table itself: the offline column comes from the career, and the
// place in the season is an extra line at the end.
void ranks_card(UiBuilder row, const MenuParams& menu) {
    const UiBuilder box = section_box(row, translate("prof-your-ranks"), false);
    const UiBuilder head = box.row({.gap = 12, .padding = {0, 10}, .pick = Pick::Ignore});
    const TextStyle label = label_text(12, colors::muted);
    head.text(to_upper(translate("prof-col-bracket")), label, {.width = 150, .shrink = 0, .pick = Pick::Ignore});
    head.text(to_upper(translate("prof-col-rank")), label, {.grow = 1, .pick = Pick::Ignore});
    head.text(to_upper(translate("prof-col-offline")), label, {.width = 110, .shrink = 0, .pick = Pick::Ignore});
    head.text(to_upper(translate("prof-col-online")), label, {.width = 110, .shrink = 0, .pick = Pick::Ignore});
    for (const std::uint8_t bracket : tab_brackets)
        bracket_row(box, bracket, menu.profile.rating_in(bracket), menu.online);
    if (!menu.online) return;
    // Key 0 holds the ranking over all brackets. It cannot clash with the brackets' own rankings,
    // which are stored under their number of runners, 2 to 6.
    const auto all = menu.online->rankings.find(0);
    // The line needs the player's own entry, so a ranking without one adds nothing.
    if (all == menu.online->rankings.end() || !all->second.mine) return;
    box.text(translate("prof-season-place-all", {{"place", all->second.mine->place}, {"total", all->second.total}}),
             body_text(13, colors::muted));
}

void rank_ladder(UiBuilder row) {
    const UiBuilder box = section_box(row, translate("menu-the-ranks"), true);
    // The steps keep their fixed width, and the room left over is spread between them.
    const UiBuilder ladder =
        box.row({.grow = 1, .align = Align::Center, .justify = Justify::SpaceBetween, .pick = Pick::Ignore});
    for (const Rank& rank : halvoria::profile::all_ranks) {
        const UiBuilder step = ladder.column(
            {.width = rank_column_width, .shrink = 0, .align = Align::Center, .gap = 3, .pick = Pick::Ignore});
        badge::rank_badge(step, rank, 52);
        TextStyle title = body_text(12, rank.color);
        title.align = TextAlign::Center;
        step.text(rank.title(), title);
        // The first rank is open at the bottom, marked by the smallest 32-bit number. That is no
        // rating to show, so this step gets a text of its own.
        const bool first = rank.min == std::numeric_limits<std::int32_t>::min();
        step.text(first ? translate("menu-rank-start") : translate("menu-rank-from", {{"fame", rank.min}}),
                  body_text(11, colors::muted));
    }
}

} // namespace

// The heading is added before the box is returned, so whatever the caller adds stands below it.
// `grow` takes spare room along the parent's direction: width in a row, height in a column.
UiBuilder section_box(UiBuilder parent, std::string_view title, bool grow) {
    const UiBuilder box = parent.column({.grow = grow ? 1.0f : 0.0f,
                                         .gap = 8,
                                         .padding = 16,
                                         .border = 1,
                                         .radius = 8,
                                         .fill = palette::ink.with_alpha(0.55f),
                                         .border_color = palette::cyan.with_alpha(0.18f),
                                         .pick = Pick::Ignore});
    caption(box, title);
    return box;
}

// 12.5 becomes 12 and 13.5 becomes 14 in the default rounding mode.
std::string height_text(float metres) {
    return std::to_string(static_cast<std::int64_t>(std::nearbyint(static_cast<double>(metres)))) + " m";
}

// Searches the career once per table entry, which gives the table's order and drops repeats. The
// views point to the table's text, not to the career's strings.
std::vector<std::string_view> owned_titles(const Profile& career) {
    std::vector<std::string_view> owned;
    for (const std::string_view name : halvoria::profile::all_titles)
        if (std::ranges::find(career.titles, name) != career.titles.end()) owned.push_back(name);
    return owned;
}

std::vector<std::string_view> next_titles(const Profile& career) {
    std::vector<std::string_view> next;
    for (const std::string_view name : halvoria::profile::all_titles) {
        // Ends the search after two. If the first and third titles are earned, the result is the
        // second and fourth; near the end of the table it may hold one or none.
        if (next.size() == 2) break;
        if (std::ranges::find(career.titles, name) == career.titles.end()) next.push_back(name);
    }
    return next;
}

float rank_progress_percent(std::int32_t rating) {
    const Rank& rank = halvoria::profile::rank_of(rating);
    const Rank* next = halvoria::profile::next_rank(rank);
    // The top rank has no next one to measure against and counts as complete.
    if (!next) return 100.0f;
    // The open bottom cannot serve as the start: the 32-bit subtraction below would overflow, and
    // the bar would look almost full. With a next rank at 1200, say, a rating of 1150 gives 150 /
    // 200, or 75 per cent. The next rank must begin above this floor.
    const std::int32_t low = rank.min == std::numeric_limits<std::int32_t>::min() ? first_rank_floor : rank.min;
    // In 64 bits: a rating from the server may lie far below the first rank's floor.
    const float share = static_cast<float>(std::int64_t{rating} - low) / static_cast<float>(next->min - low);
    // A first-rank rating below 1000 gives a negative share, which ends as an empty bar.
    return std::clamp(share, 0.0f, 1.0f) * 100.0f;
}

// Looks up the rank and its successor just as rank_progress_percent does, so the text below the
// bar and the bar's length agree.
void rank_progress(UiBuilder parent, std::int32_t rating) {
    const Rank& rank = halvoria::profile::rank_of(rating);
    const Rank* next = halvoria::profile::next_rank(rank);
    const UiBuilder row = parent.row({.align = Align::Center, .gap = 16, .pick = Pick::Ignore});
    badge::rank_badge(row, rank, 84);
    const UiBuilder column = row.column({.grow = 1, .gap = 4, .pick = Pick::Ignore});
    column.text(rank.title(), display_text(28, rank.color));
    column.text(translate("menu-fame", {{"fame", rating}}), display_text(20, colors::bright));
    const UiBuilder track = column.node({.width = 100_pct,
                                         .height = 5,
                                         .radius = 3,
                                         .fill = Color::srgb(1.0f, 1.0f, 1.0f).with_alpha(0.08f),
                                         .pick = Pick::Ignore});
    // The filled part is a child of the track, so its percentage refers to the track's width and
    // follows any resize.
    track.node({.width = percent(rank_progress_percent(rating)),
                .height = 100_pct,
                .radius = 3,
                .fill = rank.color,
                .pick = Pick::Ignore});
    // Widened before subtracting, as a very low rating would overflow 32 bits. The top rank has no
    // successor and gets a fixed text.
    column.text(next ? translate("prof-to-next", {{"n", std::int64_t{next->min} - rating}, {"rank", next->title()}})
                     : translate("menu-top-rank"),
                body_text(12, colors::muted));
}

// The order of the calls is the order on screen, left to right in each row. In both rows the first
// card keeps its own width and the second one grows.
void overview_panel(UiBuilder parent, const MenuParams& menu) {
    const UiBuilder column = parent.column({.grow = 1, .gap = 14, .pick = Pick::Ignore});
    const UiBuilder first = column.row({.gap = 14, .pick = Pick::Ignore});
    records_card(first, menu.profile);
    titles_card(first, menu.profile);
    const UiBuilder second = column.row({.gap = 14, .pick = Pick::Ignore});
    ranks_card(second, menu);
    rank_ladder(second);
}

} // namespace halvoria::menu::profile
