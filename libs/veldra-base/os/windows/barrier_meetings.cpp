/*
 * On Windows barrier_meetings always returns no value, so callers must handle that.
 */
#include "veldra-base/os/barrier_meetings.hpp"

namespace veldra::os {

std::optional<std::uint64_t> barrier_meetings() {
    return std::nullopt;
}

} // namespace veldra::os
