#include "veldra-base/clock.hpp"

#include <atomic>
#include <thread>

#include "veldra-base/numbers.hpp"

namespace veldra {
namespace {

std::atomic<ClockSource*> replacement = nullptr;

} // namespace

Instant steady_now() {
    ClockSource* const source = replacement;
    return source ? source->steady_now() : std::chrono::steady_clock::now();
}

WallTime wall_now() {
    ClockSource* const source = replacement;
    return source ? source->wall_now() : std::chrono::system_clock::now();
}

std::uint64_t unix_seconds() {
    return saturate_cast<std::uint64_t>(floor<std::chrono::seconds>(wall_now().time_since_epoch()).count());
}

void sleep_for(Duration duration) {
    if (ClockSource* const source = replacement) {
        source->sleep_for(duration);
    } else {
        std::this_thread::sleep_for(duration);
    }
}

Duration from_seconds(double seconds) {
    return Duration(round_to<Duration::rep>(seconds * std::nano::den));
}

void set_clock_source(ClockSource* source) {
    replacement = source;
}

} // namespace veldra
