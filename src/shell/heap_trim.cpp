/*
 * Runs two separate countdowns kept in `HeapTrim`, one in frames and one in seconds of game time.
 * Each is cleared before its trim, so the heap is trimmed once for each arming.
 */
#include "shell/heap_trim.hpp"

#include "veldra-base/log.hpp"
#include "veldra-base/os/system_info.hpp"

#include <chrono>

namespace halvoria {
namespace {

constexpr Logger logger{"halvoria::diag"};

constexpr double mebibyte = 1024.0 * 1024.0;

void give_back_free_heap() {
    // Both readings become doubles before they are subtracted, so memory that grew in between is
    // logged as a negative amount.
    const double before = static_cast<double>(os::resident_memory());
    const auto started = std::chrono::steady_clock::now();
    os::give_back_free_heap();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - started;
    const double after = static_cast<double>(os::resident_memory());
    logger.info("heap: {:.1f} MiB of free pages given back in {:.1f} ms", (before - after) / mebibyte, took.count());
}

} // namespace

void arm_heap_trim(HeapTrim& trim) {
    trim.frames_left = heap_trim_frames;
}

void trim_heap_after_loading(HeapTrim& trim) {
    if (!trim.frames_left) return;
    // Armed with 3, the first three calls count down to 0 and the fourth trims.
    if (*trim.frames_left > 0) {
        --*trim.frames_left;
        return;
    }
    trim.frames_left.reset();
    give_back_free_heap();
}

void arm_title_heap_trim(HeapTrim& trim) {
    // Arming again starts the full wait afresh.
    trim.title_seconds_left = title_trim_seconds;
}

void disarm_title_heap_trim(HeapTrim& trim) {
    trim.title_seconds_left.reset();
}

void trim_heap_at_title(HeapTrim& trim, const GameClock& clock) {
    if (!trim.title_seconds_left) return;
    *trim.title_seconds_left -= clock.delta();
    if (*trim.title_seconds_left > 0.0f) return;
    trim.title_seconds_left.reset();
    give_back_free_heap();
}

} // namespace halvoria
