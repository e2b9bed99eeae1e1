#pragma once

#include <atomic>
#include <cstdint>

#include "veldra-base/clock.hpp"

namespace veldra {

/// Stops the process's clocks until the end of the scope. A sleep returns at once and moves them on.
class FakeClock final : public ClockSource {
public:
    explicit FakeClock(std::int64_t unix_time = 1'800'000'000) : start_(std::chrono::seconds(unix_time)) {
        set_clock_source(this);
    }
    ~FakeClock() override { set_clock_source(nullptr); }

    void advance(Duration duration) { elapsed_ += duration.count(); }
    [[nodiscard]] Duration elapsed() const { return Duration(elapsed_.load()); }

    Instant steady_now() override { return steady_start_ + elapsed(); }
    WallTime wall_now() override { return start_ + elapsed(); }
    void sleep_for(Duration duration) override { advance(duration); }

private:
    WallTime start_;
    Instant steady_start_ = std::chrono::steady_clock::now();
    std::atomic<Duration::rep> elapsed_ = 0;
};

} // namespace veldra
