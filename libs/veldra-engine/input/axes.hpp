#pragma once

#include "veldra-engine/ecs/query.hpp"
#include "veldra-engine/input/gamepad.hpp"
#include "veldra-engine/input/keyboard.hpp"

namespace veldra {

/// A worn stick rests up to this far from its centre.
inline constexpr float stick_dead_zone = 0.18f;

/// 1, -1, or 0 when both keys or neither is held.
inline float key_axis(const Keyboard& keyboard, KeyCode positive, KeyCode negative) {
    return static_cast<float>(keyboard.pressed(positive) - keyboard.pressed(negative));
}

/// That stick of the first gamepad on which it is beyond the dead zone, or zero.
inline Vec2 first_deflected_stick(Query<const Gamepad> gamepads, Vec2 (Gamepad::*stick)() const) {
    for (auto [gamepad] : gamepads.in_spawn_order()) {
        if (const Vec2 deflection = (gamepad.*stick)(); length(deflection) > stick_dead_zone) return deflection;
    }
    return Vec2(0.0f);
}

} // namespace veldra
