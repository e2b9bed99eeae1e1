/*
 * Builds the window for choosing a hero: the studio's large picture on the left, a wrapping grid
 * with one card per entry of `race::heroes` on the right. A hero's index in that table ties
 * everything together: it selects the portrait in the studio and is carried by both the card's
 * action and its `Choice`. The studio may be null, in which case the large picture is an empty
 * handle and the cards show initials.
 */
#include "menu/pickers/hero_picker.hpp"

#include "base/menu_state.hpp"
#include "menu/menu_widgets.hpp"
#include "menu/pickers/picker_window.hpp"
#include "race/heroes.hpp"
#include "veldra-base/text.hpp"

namespace halvoria::menu {
namespace {

constexpr float hero_window_width = 1320;

void portrait_box(UiBuilder card, const Handle<Image>* portrait, std::string_view shown_name) {
    const UiBuilder box = card.centered({.width = 54,
                                         .height = 54,
                                         .shrink = 0,
                                         .radius = 6,
                                         .overflow = Overflow::Clip,
                                         .fill = picker_colors::portrait,
                                         .pick = Pick::Ignore});
    // Two cases end in the initial: no studio at all, and a studio whose picture for this hero is
    // still an empty handle.
    if (portrait && *portrait) {
        box.image(*portrait, {.width = 100_pct, .height = 100_pct, .pick = Pick::Ignore});
        return;
    }
    box.text(std::string(first_chars(shown_name, 1)), body_text(24, picker_colors::muted));
}

// `studio->pictures` is read at the hero's index without a check, so it needs an entry for every
// hero, in the same order.
void hero_card(UiBuilder grid, std::size_t index, const HeroStudio* studio) {
    const race::Hero& hero = race::heroes[index];
    const std::string shown_name = named("hero", hero.name);
    const UiBuilder card = action_card(grid, 196, 64, {Action::PickHero, index})
                               .with(Choice{.kind = Choice::Hero, .index = static_cast<std::uint8_t>(index)});
    const UiBuilder row = card.row({.align = Align::Center, .gap = 8, .padding = {4, 8, 4, 4}, .pick = Pick::Ignore});
    portrait_box(row, studio ? &studio->pictures[index] : nullptr, shown_name);
    const UiBuilder names = row.column({.pick = Pick::Ignore});
    names.text(shown_name, body_text(hero_card_name_size(shown_name), picker_colors::light));
    TextStyle kind = body_text(11, picker_colors::muted);
    kind.spacing = 1.54f;
    names.text(to_upper(translate(hero.is_creature() ? "menu-kind-creature" : "menu-kind-race")), kind);
}

} // namespace

// Counts characters, not bytes, so an umlaut does not make a name longer. 14 characters still get
// size 15, and 15 characters get 12.5.
float hero_card_name_size(std::string_view shown_name) {
    return char_count(shown_name) >= long_hero_name ? 12.5f : 15.0f;
}

void spawn_hero_picker(UiBuilder parent, const HeroStudio* studio) {
    const UiBuilder window = spawn_picker_window(parent, translate("menu-pick-hero"), hero_window_width);
    const UiBuilder body = window.row({.gap = 20});
    // Must not shrink, or the grid beside it could squeeze the picture; the grid takes the width
    // that is left.
    body.image(studio ? studio->target : Handle<Image>{}, {.width = 270, .height = 360, .shrink = 0});
    const UiBuilder grid = body.row({.grow = 1, .basis = 0, .wrap = true, .align_lines = Justify::Start, .gap = 8});
    for (std::size_t index = 0; index < race::heroes.size(); ++index)
        hero_card(grid, index, studio);
    picker_hint(window, "menu-hero-picker-keys");
}

} // namespace halvoria::menu
