// Giving the heap's free pages back once a race has loaded, and once the title has stood a while after one.
#pragma once

#include "base/prelude.hpp"
#include "veldra-engine/time/clocks.hpp"

#include <cstdint>
#include <optional>

namespace halvoria {

/// Countdown frames before the heap is trimmed: by then the frames in flight have let go of what the race's start
/// freed, the title's pictures among it.
inline constexpr std::uint32_t heap_trim_frames = 3;

/// Seconds of game time that the title stands before the heap is trimmed: the race's models go only once nothing has
/// used them for 20 seconds (looked for every 2), and their memory is free a loading task later. Without it, the title
/// held what the last race had freed until the next countdown, more after each race of an evening.
inline constexpr float title_trim_seconds = 25.0f;

/// Resource: the countdown frames left until the trim, and the title's seconds left until its own; none once it is
/// done or the title is left.
struct HeapTrim {
    std::optional<std::uint32_t> frames_left{};
    std::optional<float> title_seconds_left{};
};

/// System, as the countdown begins: the heap is trimmed a few frames later.
void arm_heap_trim(HeapTrim& trim);

/// System, in the countdown: gives the heap's free pages back, once, when the armed frames have passed, and logs how
/// much came back and what it cost the frame.
void trim_heap_after_loading(HeapTrim& trim);

/// System, as the title is entered: the heap is trimmed once it has stood for `title_trim_seconds`.
void arm_title_heap_trim(HeapTrim& trim);

/// System, as the title is left: a trim that it had not come to yet is dropped, since the next countdown trims.
void disarm_title_heap_trim(HeapTrim& trim);

/// System, in the title: gives the heap's free pages back, once, when the armed seconds have passed.
void trim_heap_at_title(HeapTrim& trim, const GameClock& clock);

} // namespace halvoria
