// Gamepad buttons in words.
#pragma once

#include "base/key_bindings.hpp"
#include "ui/pad/pad_nav.hpp"
#include "veldra-engine/ecs/query.hpp"
#include "veldra-engine/input/gamepad.hpp"

#include <cstddef>
#include <string>
#include <string_view>

namespace halvoria {

/// What is printed on that button of the player's gamepad.
std::string pad_button_name(GamepadButton button, const PadNav& pad);

/// Replaces "{A}", "{B}", "{X}", "{Y}", "{LB}", "{RB}" and "{Start}" by the names of these buttons.
std::string fill_placeholders(std::string_view text, const PadNav& pad);

/// The gamepad wording of a hint for the mouse: "Klick zum Wechseln" gives "{A} zum Wechseln".
std::string pad_words(std::string_view text);

/// The gamepad button that casts from an ability slot.
GamepadButton slot_button(std::size_t slot);

/// The key or the gamepad button of an ability slot, whichever device is in use.
std::string bound_key_label(std::size_t slot, const AbilityKeys& keys, const PadNav& pad);

/// Whether the button went down in this frame on any gamepad. In menus, the navigation has already taken A, B and the
/// d-pad.
template <class Pads>
bool any_pad_just_pressed(const Pads& pads, GamepadButton button) {
    for (auto [pad] : pads) {
        if (pad.just_pressed(button)) return true;
    }
    return false;
}

} // namespace halvoria
