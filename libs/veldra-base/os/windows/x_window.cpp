#include "veldra-base/os/x_window.hpp"

namespace veldra::os {

std::optional<WindowSize> x_window_size(void*, std::uint64_t) {
    // Windows has no X server; its windows are as large as SDL says.
    return std::nullopt;
}

std::optional<std::uint32_t> x_window_pixel(std::uint64_t, std::uint32_t, std::uint32_t) {
    return std::nullopt;
}

} // namespace veldra::os
