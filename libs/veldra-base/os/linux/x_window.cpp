#include "veldra-base/os/x_window.hpp"

#include <X11/Xlib.h>

namespace veldra::os {

std::optional<UVec2> x_window_size(void* display, std::uint64_t window) {
    XWindowAttributes attributes{};
    if (display == nullptr || XGetWindowAttributes(static_cast<Display*>(display), window, &attributes) == 0) {
        return std::nullopt;
    }
    if (attributes.width <= 0 || attributes.height <= 0) return std::nullopt;
    return UVec2(attributes.width, attributes.height);
}

} // namespace veldra::os
