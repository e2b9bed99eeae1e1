/*
 * Gives the bar's Circle slots the name and icon of the spell they show now, so that they swap
 * when a circle is placed or goes. For a name or icon, face_of picks the spell by slot number, and
 * its record is written where it differs from what is shown. Slots with other abilities keep what
 * they were spawned with.
 */
#include "race/display/race_display.hpp"
#include "race/display/race_display_systems.hpp"

#include <variant>

namespace halvoria::hud {
namespace {

/// The spell that a Circle slot shows now: its own, or the teleport back while the circle stands.
std::optional<std::uint32_t> face_of(std::size_t slot, const combat::Loadout& loadout, const combat::Buffs& buffs,
                                     const combat::AbilityList& abilities) {
    const combat::AbilityDef* ability = abilities.at(loadout.slots[slot]);
    if (!ability) return std::nullopt;
    const auto* circle = std::get_if<combat::effect::Circle>(&ability->effect);
    if (!circle) return std::nullopt;
    return buffs.circle ? circle->teleport : ability->spell;
}

} // namespace

void ability_bar_update(Query<const combat::Loadout, const combat::Buffs, With<race::PlayerRacer>> player,
                        Query<const BarName, Mut<Text>> names, Query<const BarIcon, Mut<ImageNode>> icons,
                        const combat::AbilityList& abilities, const combat::Spells& spells) {
    const std::vector<Entity> found = player.entities();
    if (found.empty()) return;
    const auto [loadout, buffs] = *player.get(found.front());
    for (auto [name, text] : names) {
        const auto spell = face_of(name.slot, loadout, buffs, abilities);
        const combat::SpellEntry* record = spell ? spells.find(*spell) : nullptr;
        // An empty name is skipped, and edit() is called only on a difference, so an unchanged
        // text is not written every frame.
        if (record && !record->name.empty() && text->value != record->name) text.edit().value = record->name;
    }
    // Only slots spawned with an icon have a BarIcon; the others gain none here.
    for (auto [icon, image] : icons) {
        const auto spell = face_of(icon.slot, loadout, buffs, abilities);
        const combat::SpellEntry* record = spell ? spells.find(*spell) : nullptr;
        if (record && record->icon && image->image != *record->icon) image.edit().image = *record->icon;
    }
}

} // namespace halvoria::hud
