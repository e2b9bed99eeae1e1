/*
 * Fills a picker window with one card for each ability that belongs to a slot. The ability list
 * yields the indices for the slot, and each index goes with its card into both the action and the
 * Choice, so a pick can be led back to its ability. Nothing is chosen here; the cards just carry
 * what the choice needs.
 */
#include "menu/pickers/slot_picker.hpp"

#include "base/menu_state.hpp"
#include "base/race_choice.hpp"
#include "menu/menu_widgets.hpp"
#include "menu/pickers/picker_window.hpp"
#include "race/display/race_display.hpp"

namespace halvoria::menu {
namespace {

constexpr float slot_window_width = 1040;
constexpr float ability_card_width = 320;

void ability_card(UiBuilder grid, const combat::AbilityDef& ability, const combat::Spells& spells, std::uint8_t slot,
                  std::size_t index) {
    // `index` counts through the whole ability list, not within the slot. The Choice holds it in 8
    // bits, so it matches the action's index up to 255.
    const UiBuilder card =
        action_card(grid, ability_card_width, automatic, {Action::PickAbility, slot, index})
            .with(Choice{.kind = Choice::Ability, .index = slot, .ability = static_cast<std::uint8_t>(index)});
    const UiBuilder row = card.row({.gap = 12, .padding = 12, .pick = Pick::Ignore});
    const combat::SpellEntry* spell = spells.find(ability.spell);
    // A missing spell or icon gives an empty image handle; the framed square still takes its 52
    // pixels, so the texts stay in line.
    row.image(spell && spell->icon ? *spell->icon : Handle<Image>{}, {.width = 52,
                                                                      .height = 52,
                                                                      .shrink = 0,
                                                                      .border = 1,
                                                                      .radius = 8,
                                                                      .overflow = Overflow::Clip,
                                                                      .border_color = Color::black.with_alpha(0.8f),
                                                                      .pick = Pick::Ignore});
    const UiBuilder texts = row.column({.shrink = 1, .gap = 4, .pick = Pick::Ignore});
    texts.text(hud::ability_title(spells, ability), body_text(17, picker_colors::light));
    TextStyle about = body_text(12, picker_colors::muted);
    texts.text(ability.text(), about);
}

} // namespace

void spawn_slot_picker(UiBuilder parent, const combat::AbilityList& abilities, const combat::Spells& spells,
                       std::uint8_t slot) {
    // Tested before the window is spawned, so a bad slot leaves no empty window behind.
    if (slot >= slot_count) return;
    const std::string title = translate("menu-pick-slot", {{"slot", combat::slot_label(slot)}});
    const UiBuilder window = spawn_picker_window(parent, title, slot_window_width);
    // Three cards of 320 and two gaps of 10 take 980 of the 1040 pixels; the fourth card wraps to
    // a new line.
    const UiBuilder grid = window.row({.wrap = true, .gap = 10});
    for (const std::size_t index : combat::abilities_in_slot(abilities, slot)) {
        if (const combat::AbilityDef* ability = abilities.at(index)) ability_card(grid, *ability, spells, slot, index);
    }
    picker_hint(window, "menu-picker-keys");
}

} // namespace halvoria::menu
