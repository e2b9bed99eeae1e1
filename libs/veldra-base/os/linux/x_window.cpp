#include "veldra-base/os/x_window.hpp"

#include <X11/Xlib.h>

namespace veldra::os {

std::optional<WindowSize> x_window_size(void* display, std::uint64_t window) {
    XWindowAttributes attributes{};
    if (display == nullptr || XGetWindowAttributes(static_cast<Display*>(display), window, &attributes) == 0) {
        return std::nullopt;
    }
    if (attributes.width <= 0 || attributes.height <= 0) return std::nullopt;
    return WindowSize{static_cast<std::uint32_t>(attributes.width), static_cast<std::uint32_t>(attributes.height)};
}

} // namespace veldra::os
