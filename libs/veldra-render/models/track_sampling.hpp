#pragma once

#include "veldra-base/math.hpp"
#include "veldra-formats/m2/track.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace veldra::render {

/// The moment at which a track is read. Times are milliseconds.
struct SampleTime {
    /// Of the file that holds the track.
    std::span<const std::uint32_t> global_loops{};
    std::size_t sequence = 0;
    /// Within the sequence.
    float time = 0.0f;
    /// Never wraps; drives the tracks that are on a global loop.
    float clock = 0.0f;
};

/// The track's value, with `interpolate(from, to, fraction)` between two keys. Nothing where it has no keys.
template <class T, class Interpolate>
std::optional<T> sample_track(const formats::M2Track<T>& track, const SampleTime& when, Interpolate interpolate) {
    const std::size_t list = track.global_sequence ? 0 : when.sequence;
    if (list >= track.keys.size()) return std::nullopt;
    const auto& [timestamps, values] = track.keys[list];
    const std::size_t count = std::min(timestamps.size(), values.size());
    if (count == 0) return std::nullopt;

    float time = when.time;
    if (const auto loop = track.global_sequence) {
        const float length = *loop < when.global_loops.size() ? static_cast<float>(when.global_loops[*loop]) : 0.0f;
        time = length > 0.0f ? std::fmod(when.clock, length) : 0.0f;
    }

    const auto times = std::span(timestamps).first(count);
    const auto is_past = [time](std::uint32_t stamp) { return static_cast<float>(stamp) <= time; };
    const auto next = static_cast<std::size_t>(std::ranges::partition_point(times, is_past) - times.begin());
    if (next == 0) return values[0];
    if (next == count || track.interpolation == 0) return values[next - 1];
    const auto from = static_cast<float>(times[next - 1]);
    const auto to = static_cast<float>(times[next]);
    return interpolate(values[next - 1], values[next], to > from ? (time - from) / (to - from) : 0.0f);
}

/// Turns along the shorter arc.
Quat slerp_shortest(Quat from, Quat to, float fraction);

// Values come as the file stores them, in its axes.
std::optional<float> sample_f32_track(const formats::M2Track<float>& track, const SampleTime& when);
std::optional<Vec3> sample_vec3_track(const formats::M2Track<Vec3>& track, const SampleTime& when);
std::optional<Quat> sample_quat_track(const formats::M2Track<Quat>& track, const SampleTime& when);

} // namespace veldra::render
