/*
 * Keeps texts, hints and key labels in line with the device in use. Each frame compares the pad's
 * state and the language with what `DeviceSeen` remembers; a difference rewords everything,
 * otherwise only changed nodes are visited.
 */
#include "ui/pad/device_texts.hpp"

#include "base/i18n.hpp"
#include "ui/pad/glyphs.hpp"

namespace halvoria {
namespace {

/// Only the fields that the wording depends on.
PadNav wording_of(const PadNav& pad) {
    return {.active = pad.active, .playstation = pad.playstation};
}

} // namespace

void show_device_texts(const PadNav& pad, std::optional<Ref<AbilityKeys>> ability_keys,
                       Query<Ref<Dual>, Mut<Text>> duals, Query<Ref<Hint>, Mut<Style>> hints,
                       Query<Ref<SlotKey>, const Children> slots, Query<Mut<Text>, Without<Dual>> slot_texts,
                       Local<DeviceSeen> seen) {
    const PadNav wording = wording_of(pad);
    // Nothing is remembered on the first run, so it rewords everything.
    const bool all = seen->wording != wording;
    seen->wording = wording;

    for (auto [dual, text] : duals) {
        if (!all && !dual.is_changed()) continue;
        // A text without a gamepad wording keeps its keyboard one.
        std::string shown = pad.active && !dual->pad.empty() ? fill_placeholders(dual->pad, pad) : dual->keys;
        // Writing only real differences keeps the text from being marked as changed for nothing.
        if (text->value != shown) text.edit().value = std::move(shown);
    }
    for (auto [hint, style] : hints) {
        if (!all && !hint.is_changed()) continue;
        const bool shown = pad.active ? hint->with_pad : hint->with_keys;
        if (style->display != shown) style.edit().display = shown;
    }

    // A key's name is in the player's language, and a slot's key may have been bound anew.
    const std::uint32_t language = language_changes();
    const bool relabel = all || (ability_keys && ability_keys->is_changed()) || language != seen->language_changes;
    seen->language_changes = language;
    // Without the resource, the labels come from default-constructed bindings.
    const AbilityKeys keys = ability_keys ? **ability_keys : AbilityKeys{};
    for (auto [slot, children] : slots) {
        if (!relabel && !slot.is_changed()) continue;
        const std::string label = bound_key_label(slot->slot, keys, pad);
        for (const Entity child : children) {
            // Children without a text, or with a two-way one, are not in this query and are
            // skipped.
            const auto text = slot_texts.get(child);
            if (text && (*text)->value != label) text->edit().value = label;
        }
    }
}

} // namespace halvoria
