#pragma once

#include "veldra-base/math.hpp"
#include "veldra-engine/ecs/entity.hpp"
#include "veldra-engine/input/button_input.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace veldra {

enum class GamepadButton : std::uint8_t {
    /// A, or the cross.
    South,
    /// B, or the circle.
    East,
    /// Y, or the triangle.
    North,
    /// X, or the square.
    West,
    LeftShoulder,
    RightShoulder,
    /// The analogue triggers, as buttons.
    LeftTrigger,
    RightTrigger,
    Select,
    Start,
    Mode,
    LeftThumb,
    RightThumb,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
};

/// Sticks go from -1 to 1, with right and up positive; triggers from 0 to 1.
enum class GamepadAxis : std::uint8_t { LeftStickX, LeftStickY, RightStickX, RightStickY, LeftTrigger, RightTrigger };

/// Component: a connected gamepad. It is removed from its entity when the device goes.
struct Gamepad {
    std::string name{};
    /// The maker's USB id.
    std::optional<std::uint16_t> vendor_id{};
    ButtonInput<GamepadButton> buttons{};
    std::array<float, 6> axes{};

    bool pressed(GamepadButton button) const { return buttons.pressed(button); }
    bool just_pressed(GamepadButton button) const { return buttons.just_pressed(button); }
    bool just_released(GamepadButton button) const { return buttons.just_released(button); }

    float axis(GamepadAxis which) const { return axes[static_cast<std::size_t>(which)]; }
    Vec2 left_stick() const { return {axis(GamepadAxis::LeftStickX), axis(GamepadAxis::LeftStickY)}; }
    Vec2 right_stick() const { return {axis(GamepadAxis::RightStickX), axis(GamepadAxis::RightStickY)}; }
};

/// Message from a gamepad. To fake one, spawn an empty entity and send `Connected` for it.
struct GamepadInput {
    struct Connected {
        std::string name{};
        std::optional<std::uint16_t> vendor_id{};
    };
    struct Disconnected {};
    struct Button {
        GamepadButton button;
        bool pressed = true;
    };
    struct Axis {
        GamepadAxis axis;
        float value = 0.0f;
    };

    Entity gamepad;
    std::variant<Connected, Disconnected, Button, Axis> change;
};

} // namespace veldra
