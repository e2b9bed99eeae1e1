#pragma once

#include <cstdint>
#include <optional>

namespace veldra::os {

struct WindowSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

/// The size of an X window's inside in pixels, as the X server has it: `display` is the client's connection (an Xlib
/// `Display`) and `window` the window's id. Nothing where the system has no X, or the server does not answer.
std::optional<WindowSize> x_window_size(void* display, std::uint64_t window);

} // namespace veldra::os
