/*
 * Lays out the setup page as three columns side by side: the hero on his stage, the track with
 * abilities and rules, and the race with its Start button. The layout is decided once from the
 * menu's state, and that includes whether Start looks muted and whether the lobby takes the place
 * of the race card. Texts that change later are created empty or with a first value and carry a
 * marker component, by which other systems can find and fill them. Small predicates answer the
 * layout questions.
 */
#include "menu/setup_screen.hpp"

#include "base/menu_state.hpp"
#include "menu/film_panel.hpp"
#include "menu/own_tracks_page.hpp"
#include "menu/setup_labels.hpp"
#include "menu/setup_sections.hpp"
#include "menu/track_section.hpp"
#include "race/heroes.hpp"
#include "showcase/hero_spin.hpp"
#include "showcase/picture_marks.hpp"
#include "veldra-base/enum_names.hpp"
#include "veldra-base/text.hpp"
#include "veldra-engine/ui/node.hpp"

#include <fmt/format.h>

namespace halvoria::menu {
namespace {

// Both outer columns have this width and do not shrink, so the middle column alone takes up a
// change of the window's width.
constexpr float side_column_width = 400;
constexpr float stage_width = 400;
constexpr float stage_height = 560;
/// The centre of the glow behind the hero, as shares of the stage.
constexpr Vec2 stage_glow_centre{0.5f, 0.45f};

// The enum's name is part of the translation key: Mode::Solo gives "mode-solo". Renaming a mode
// therefore also needs new keys for its title and its blurb.
std::string mode_key(Mode mode) {
    return fmt::format("mode-{}", ascii_lower(enum_name(mode)));
}

/// A circle about the glow's centre that reaches the nearest side of the stage.
Gradient stage_glow() {
    // With the present numbers the distances to the sides are 200, 200, 252 and 308, so the reach
    // is 200.
    const float reach = std::min({stage_glow_centre.x * stage_width, (1.0f - stage_glow_centre.x) * stage_width,
                                  stage_glow_centre.y * stage_height, (1.0f - stage_glow_centre.y) * stage_height});
    // The radii are shares of width and height, so one reach is divided by each: 200 / 400 = 0.5
    // and 200 / 560 = about 0.36. Equal shares would stretch the circle into an ellipse.
    return radial_gradient({{palette::indigo.with_alpha(0.85f), 0},
                            {Color::srgb(0.09f, 0.12f, 0.3f).with_alpha(0.45f), 55},
                            {Color::transparent, 100}},
                           stage_glow_centre, Vec2(reach / stage_width, reach / stage_height));
}

void hero_column(UiBuilder page, const MenuParams& menu) {
    const UiBuilder column = page.column({.width = side_column_width,
                                          .shrink = 0,
                                          .align = Align::Center,
                                          .justify = Justify::Center,
                                          .gap = 10,
                                          .pick = Pick::Ignore});
    const UiBuilder stage =
        column
            .centered({.width = stage_width, .height = stage_height, .gradients = {stage_glow()}, .pick = Pick::Ignore})
            .with(HeroStage{});
    // The picture takes the pointer, so that dragging it turns the hero.
    const UiBuilder picture = stage.image(menu.studio, {.width = 400, .height = 533});
    picture.commands().entity(picture).observe(spin_hero);

    const UiBuilder row = column.row({.width = 364,
                                      .align = Align::Center,
                                      .justify = Justify::SpaceBetween,
                                      .margin = edge::top(4),
                                      .pick = Pick::Ignore});
    button(row, "\u2039", Action::HeroPrev, {.width = 48, .height = 40});
    TextStyle name = display_text(34);
    // The two arrow buttons take 96 of the row's 364, and the name stays on one line in what is
    // left, so that a long name does not change the height of the row.
    name.wrap = TextWrap::None;
    row.text(named("hero", race::clamped_hero(menu.choice.hero).name), name).with(HeroName{});
    button(row, "\u203a", Action::HeroNext, {.width = 48, .height = 40});
    button(column, translate("setup-all-heroes"), Action::HeroGrid, {.width = 364, .height = 40});
}

void main_column(UiBuilder page, const MenuParams& menu, bool own_page) {
    // A basis of 0 with grow 1 gives this column what the fixed side columns leave, and a minimum
    // width of 0 lets it become narrower than its content.
    const UiBuilder column = page.column({.min_width = 0, .grow = 1, .basis = 0, .gap = 18, .pick = Pick::Ignore});
    const UiBuilder header = column.column({.gap = 4, .pick = Pick::Ignore});
    // The title's key is also the stem of the blurb's key, as in "mode-solo" and
    // "mode-solo-blurb". The own-tracks page has a fixed pair of keys, whatever the mode.
    const std::string title = own_page ? "setup-own-title" : mode_key(menu.choice.mode);
    header.text(translate(title), display_text(42));
    header.text(translate(own_page ? "setup-own-blurb" : title + "-blurb"), body_text(17, palette::key_text));
    if (own_page)
        own_tracks_section(column, menu);
    else
        track_section(column, menu);
    abilities_section(column, menu);
    rules_section(column, menu, own_page);
}

void race_card(UiBuilder column, const MenuParams& menu, bool own_page) {
    const UiBuilder race = column.column(card({.gap = 6, .padding = 16, .pick = Pick::Ignore}));
    caption(race, translate("setup-your-race"));
    // This line and the time below start empty; their markers are what a system finds them by, so
    // a text without its marker would stay blank.
    race.text("", body_text(14, palette::grey_blue)).with(BestLine{});
    race.text("", display_text(34)).with(setup::BestTime{});
    // The own-tracks page ends the card here, without the world line and its list button. Editing
    // is offered only once a track is chosen.
    if (own_page) {
        if (menu.choice.own_course) button(race, translate("own-edit"), Action::Editor, {.width = 366, .height = 40});
        return;
    }
    const UiBuilder record = race.row({.align = Align::Center,
                                       .justify = Justify::SpaceBetween,
                                       .gap = 10,
                                       .margin = edge::top(4),
                                       .pick = Pick::Ignore});
    // The text gives way and wraps when space is short, so that a long world line does not push
    // the button out of the card.
    record.text("", body_text(14, palette::key_text), {.min_width = 0, .shrink = 1}).with(WorldLine{});
    button(record, translate("setup-world-list"), Action::OpenBoardOf, {.width = 130, .height = 40});
}

// Muting changes the colours and leaves out Primary, but the Start action stays on the button.
// What a press does is thus not decided here.
void start_button(UiBuilder area, bool muted) {
    const UiBuilder start = area.centered({.width = 400,
                                           .height = 64,
                                           .border = 1,
                                           .radius = 6,
                                           .fill = muted ? palette::button : palette::gold,
                                           .border_color = muted ? palette::border : palette::gold_edge,
                                           .outline = hover_outline})
                                .with(StartButton{}, Action(Action::Start));
    TextStyle label = label_text(22, muted ? palette::grey_blue : palette::ink);
    // A dark shadow under dark letters only smears them.
    if (!muted) label.shadow = TextShadow{};
    start.text(translate("setup-start"), label).with(StartLabel{});
    if (!muted) start.with(Primary{});
}

// Each hint names the keyboard's label first and the pad's second. An empty string marks a device
// without a counterpart: the number keys have no pad glyph here, and "{A}" has no key.
void key_hints(UiBuilder area, bool arrows) {
    const UiBuilder hints = area.row({.wrap = true, .align = Align::Center, .gap = {6, 6}, .pick = Pick::Ignore});
    key_hint(hints, "Enter", "{Start}", translate("setup-hint-start"));
    key_hint(hints, "\u2039 \u203a", "{LB} {RB}", translate("setup-hero"));
    if (arrows) key_hint(hints, translate("setup-key-arrows"), "", translate("setup-track"));
    key_hint(hints, "1 2 3", "", translate("setup-abilities"));
    key_hint(hints, "", "{A}", translate("setup-hint-choose"));
    key_hint(hints, "Esc", "{B}", translate("setup-hint-back"));
}

void race_column(UiBuilder page, const MenuParams& menu, bool own_page) {
    const UiBuilder column = page.column({.width = side_column_width, .shrink = 0, .gap = 14, .pick = Pick::Ignore});
    // The lobby replaces the race card and the film panel together; the Start area below is built
    // either way.
    if (shows_lobby(menu)) {
        // The card's sides leave the lobby exactly the width that its buttons are made for.
        const float sides = (side_column_width - lobby_content_width) / 2 - card_border;
        column.column(card({.gap = 8, .padding = {16, sides}, .pick = Pick::Ignore})).with(LobbyPanel{});
    } else {
        race_card(column, menu, own_page);
        film_panel(column, menu.film);
    }
    // The automatic top margin takes up the free height and so holds the Start area at the foot of
    // the column, however tall the card above is.
    const UiBuilder area = column.column({.gap = 10, .margin = edge::top(automatic), .pick = Pick::Ignore});
    start_button(area, start_is_muted(menu, own_page));
    area.text("", body_text(14, palette::grey_blue)).with(StartStatus{});
    key_hints(area, arrows_choose_track(menu, own_page));
}

} // namespace

// On the own-tracks page both a non-empty list and a chosen course are needed; elsewhere the
// result is always false.
bool start_is_muted(const MenuParams& menu, bool own_page) {
    // Without a chosen track the Start action is ignored, so the button does not offer itself.
    return own_page && (menu.own_tracks.empty() || !menu.choice.own_course);
}

bool arrows_choose_track(const MenuParams& menu, bool own_page) {
    // One track in the list is enough, even if none is chosen yet: the arrows are then offered
    // while Start is still muted.
    if (own_page) return !menu.own_tracks.empty();
    return menu.choice.mode != Mode::Endlos && menu.choice.mode != Mode::Wochenturm;
}

bool shows_lobby(const MenuParams& menu) {
    // A competition shows the lobby even to a player on his own. In another mode it takes a group
    // of two or more, and a null online state counts as no group.
    return menu.choice.mode == Mode::Wettkampf || in_group(menu.online);
}

void setup_screen(UiBuilder root, const MenuParams& menu, bool own_page) {
    // The columns stand from left to right in the order of the calls below.
    const UiBuilder page = root.row({.width = 100_pct, .grow = 1, .gap = 36, .pick = Pick::Ignore});
    hero_column(page, menu);
    main_column(page, menu, own_page);
    race_column(page, menu, own_page);
}

} // namespace halvoria::menu
