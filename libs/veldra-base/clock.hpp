#pragma once

#include <chrono>
#include <cstdint>

// Clocks and sleeps that a test can replace (testing/fake_clock.hpp). Safe from any thread.

namespace veldra {

using Duration = std::chrono::nanoseconds;
using Instant = std::chrono::steady_clock::time_point;
using WallTime = std::chrono::system_clock::time_point;

/// Never runs backwards: for intervals and deadlines.
Instant steady_now();
WallTime wall_now();
/// Whole seconds since 1970 in UTC; 0 when the clock is set before that.
std::uint64_t unix_seconds();
void sleep_for(Duration duration);

inline float to_seconds(Duration duration) {
    return std::chrono::duration<float>(duration).count();
}

/// Saturates; NaN gives zero.
Duration from_seconds(double seconds);

class Stopwatch {
public:
    [[nodiscard]] Duration elapsed() const { return steady_now() - start_; }
    [[nodiscard]] float seconds() const { return to_seconds(elapsed()); }
    [[nodiscard]] float milliseconds() const { return seconds() * 1000.0f; }
    void restart() { start_ = steady_now(); }

private:
    Instant start_ = steady_now();
};

/// What the functions above ask in place of the real clocks.
class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual Instant steady_now() = 0;
    virtual WallTime wall_now() = 0;
    virtual void sleep_for(Duration duration) = 0;
};

/// Replaces the clocks of the whole process; null brings back the real ones. The source must outlive its use.
void set_clock_source(ClockSource* source);

} // namespace veldra
