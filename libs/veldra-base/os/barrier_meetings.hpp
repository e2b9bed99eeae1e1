#pragma once

#include <cstdint>
#include <optional>

namespace veldra::os {

/// How many times the threads of this process have met at a thread barrier so far, counting each meeting once: a
/// software graphics device's drawing threads meet twice over each scene that they rasterise, at its start and its
/// end. For tests of what ends such scenes. On Linux, a program that calls this has every barrier of the process,
/// those of the libraries it loads included, pass through its own count; elsewhere, and under the thread sanitizer,
/// it gives nothing.
std::optional<std::uint64_t> barrier_meetings();

} // namespace veldra::os
