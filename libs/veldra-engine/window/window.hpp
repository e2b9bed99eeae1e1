#pragma once

#include "veldra-base/math.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace veldra {

/// A small picture for the desktop: a window icon or a mouse cursor.
struct Icon {
    UVec2 size{0u};
    /// Four bytes a pixel, top row first.
    std::vector<std::uint8_t> rgba{};
    /// The pixel of a cursor that points.
    UVec2 hot_spot{0u};
};

struct CursorOptions {
    bool visible = true;
    /// Holds the cursor where it is, while `MouseMotion` goes on.
    bool locked = false;
    /// Null for the system's arrow.
    std::shared_ptr<const Icon> image{};
};

/// Resource: the program's one window. It exists in hidden and headless runs too, with nothing behind it.
/// What the program writes here takes effect at the end of the frame; what the user does shows at the start of one.
struct Window {
    std::string title{};
    /// Physical pixels. Write it to resize the window. Never zero: a minimised window keeps its size. The window opens
    /// at it where its display has room, else at the largest size of its shape that fits. It is the size the window
    /// has, also where a desktop did not grant a request: one without a window manager leaves it out of full screen.
    UVec2 size{1600u, 900u};
    /// Physical pixels for each logical one.
    float scale_factor = 1.0f;
    /// Borderless, on the monitor the window is on.
    bool full_screen = false;
    bool vsync = true;
    /// A window that starts invisible is never opened, and needs no display server.
    bool visible = true;
    bool minimized = false;
    bool focused = true;
    std::shared_ptr<const Icon> icon{};
    CursorOptions cursor{};
    /// Physical pixels from the top left; nothing while the cursor is outside and holds no button.
    std::optional<Vec2> cursor_position{};

    Vec2 logical_size() const { return Vec2(size) / scale_factor; }
};

/// Message: the window gained or lost the keyboard focus. Losing it releases all keys, and forgets the mouse buttons
/// held, without a release.
struct WindowFocused {
    bool focused = true;
};

} // namespace veldra
