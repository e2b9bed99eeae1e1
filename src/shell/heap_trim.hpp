// Giving the heap's free pages back once a race has loaded.
#pragma once

#include "base/prelude.hpp"

#include <cstdint>
#include <optional>

namespace halvoria {

/// Countdown frames before the heap is trimmed: by then the frames in flight have let go of what the race's start
/// freed, the title's pictures among it.
inline constexpr std::uint32_t heap_trim_frames = 3;

/// Resource: the countdown frames left until the trim; none once it is done.
struct HeapTrim {
    std::optional<std::uint32_t> frames_left{};
};

/// System, as the countdown begins: the heap is trimmed a few frames later.
void arm_heap_trim(HeapTrim& trim);

/// System, in the countdown: gives the heap's free pages back, once, when the armed frames have passed, and logs how
/// much came back and what it cost the frame.
void trim_heap_after_loading(HeapTrim& trim);

} // namespace halvoria
