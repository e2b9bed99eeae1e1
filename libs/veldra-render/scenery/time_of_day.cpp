/*
 * Turns an hour into a part of the day and reads tables that are keyed by it.
 */
#include "veldra-render/scenery/time_of_day.hpp"

#include "veldra-base/math.hpp"

#include <algorithm>

namespace veldra::render {

float TimeOfDay::day_fraction() const {
    return rem_euclid(hours, hours_per_day) / hours_per_day;
}

float sample_day_table(std::span<const DayKey> keys, float fraction) {
    const auto next = std::ranges::lower_bound(keys, fraction, {}, &DayKey::fraction);
    // With keys at 0.25 and 0.75, fraction 0 has passed 0.25 of a span of 0.5. `keys` must not be
    // empty.
    const bool across_midnight = next == keys.begin() || next == keys.end();
    const DayKey& from = across_midnight ? keys.back() : next[-1];
    const DayKey& to = across_midnight ? keys.front() : *next;
    const float passed = rem_euclid(fraction - from.fraction, 1.0f);
    const float span = rem_euclid(to.fraction - from.fraction, 1.0f);
    // A single key has a span of 0 and gives its own value.
    return lerp(from.value, to.value, span == 0.0f ? 0.0f : passed / span);
}

} // namespace veldra::render
