#pragma once

#include "veldra-base/math.hpp"
#include "veldra-engine/input/button_input.hpp"

#include <cstdint>

// The cursor's position is the window's: see `Window::cursor_position`.

namespace veldra {

enum class MouseButton : std::uint8_t { Left, Right, Middle, Back, Forward };

/// Resource: the state of the mouse buttons.
using MouseButtons = ButtonInput<MouseButton>;

/// Resource: how far the mouse moved in this frame, also while the cursor is locked. Down is positive.
struct MouseMotion {
    Vec2 delta{0.0f};
};

enum class ScrollUnit : std::uint8_t { Line, Pixel };

/// Resource: how far the wheel turned in this frame. Away from the user is positive.
struct MouseScroll {
    Vec2 delta{0.0f};
    ScrollUnit unit = ScrollUnit::Line;
};

// Messages from the device. Sending one acts like the real mouse from the next `Stage::Input` on.

struct MouseButtonInput {
    MouseButton button = MouseButton::Left;
    bool pressed = true;
};

struct MouseMoved {
    Vec2 delta{0.0f};
};

struct MouseWheel {
    Vec2 delta{0.0f};
    ScrollUnit unit = ScrollUnit::Line;
};

} // namespace veldra
