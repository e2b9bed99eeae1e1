#include "veldra-base/os/x_window.hpp"

namespace veldra::os {

std::optional<WindowSize> x_window_size(void*, std::uint64_t) {
    // Windows has no X server; its windows are as large as SDL says.
    return std::nullopt;
}

} // namespace veldra::os
