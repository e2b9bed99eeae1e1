/*
 * Reads a window's size, or the colour of one of its pixels, from the X server. The size comes
 * over the caller's connection, while the pixel is read over one opened and closed within the
 * call. Both return no value when the window's attributes cannot be had, and the pixel's place is
 * checked before its image is requested.
 */
#include "veldra-base/os/x_window.hpp"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <memory>
#include <utility>

namespace veldra::os {

std::optional<WindowSize> x_window_size(void* display, std::uint64_t window) {
    XWindowAttributes attributes{};
    if (display == nullptr || XGetWindowAttributes(static_cast<Display*>(display), window, &attributes) == 0) {
        return std::nullopt;
    }
    if (attributes.width <= 0 || attributes.height <= 0) return std::nullopt;
    return WindowSize{static_cast<std::uint32_t>(attributes.width), static_cast<std::uint32_t>(attributes.height)};
}

std::optional<std::uint32_t> x_window_pixel(std::uint64_t window, std::uint32_t x, std::uint32_t y) {
    const std::unique_ptr<Display, decltype(&XCloseDisplay)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display) return std::nullopt;
    // Xlib ends the process on the error that reading an unmapped window, or beyond its edge or the screen's, would be.
    XWindowAttributes attributes{};
    // Unsigned coordinates are compared with signed sizes by value: a window 640 wide accepts x
    // from 0 to 639.
    if (XGetWindowAttributes(display.get(), window, &attributes) == 0 || attributes.map_state != IsViewable ||
        std::cmp_greater_equal(x, attributes.width) || std::cmp_greater_equal(y, attributes.height)) {
        return std::nullopt;
    }
    int on_screen_x = 0;
    int on_screen_y = 0;
    ::Window child = 0;
    // A window may hang over the screen's edge: with its left side at -50, its pixel at x 10 lies
    // at -40 and is refused.
    if (XTranslateCoordinates(display.get(), window, attributes.root, static_cast<int>(x), static_cast<int>(y),
                              &on_screen_x, &on_screen_y, &child) == 0 ||
        on_screen_x < 0 || on_screen_y < 0 || on_screen_x >= WidthOfScreen(attributes.screen) ||
        on_screen_y >= HeightOfScreen(attributes.screen)) {
        return std::nullopt;
    }
    XImage* image =
        XGetImage(display.get(), window, static_cast<int>(x), static_cast<int>(y), 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return std::nullopt;
    // Only the low 24 bits are kept, whatever the image holds above them.
    const auto pixel = static_cast<std::uint32_t>(XGetPixel(image, 0, 0) & 0xffffff);
    XDestroyImage(image);
    return pixel;
}

} // namespace veldra::os
