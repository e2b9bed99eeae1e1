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

/// The colour that an X window shows at a pixel of its inside, as 0xRRGGBB, from the X server of the `DISPLAY`
/// switch. Nothing where the system has no X, the window is not on the screen or the pixel lies outside it.
std::optional<std::uint32_t> x_window_pixel(std::uint64_t window, std::uint32_t x, std::uint32_t y);

} // namespace veldra::os
