#pragma once

#include <span>

namespace veldra::render {

inline constexpr float hours_per_day = 24.0f;

/// Resource: the hour that sky and light show.
struct TimeOfDay {
    /// From 0 up to 24.
    float hours = 12.0f;
    /// Hours per second of game time.
    float speed = 0.0f;

    /// The part of the day that has passed, 0 to 1.
    float day_fraction() const;

    bool operator==(const TimeOfDay&) const = default;
};

/// A value at one part of the day.
struct DayKey {
    float fraction = 0.0f;
    float value = 0.0f;
};

/// Interpolates between ascending keys, and from the last to the first across midnight.
float sample_day_table(std::span<const DayKey> keys, float fraction);

} // namespace veldra::render
