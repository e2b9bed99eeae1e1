#pragma once

#include "veldra-base/math.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-formats/m2/particles.hpp"

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>

namespace veldra::render {

/// The track's value after the fraction `life` of a particle's life: linear between its keys, and held beyond them.
/// Nothing for a track without keys. Cell numbers are unsigned, and rounded down.
template <class T>
std::optional<T> sample_life_track(const formats::LifetimeTrack<T>& track, float life) {
    const auto times = std::span(track.times).first(std::min(track.times.size(), track.values.size()));
    if (times.empty()) return std::nullopt;

    const auto has_passed = [life](float time) { return life >= time; };
    const auto next = static_cast<std::size_t>(std::ranges::partition_point(times, has_passed) - times.begin());
    if (next == 0) return track.values[0];
    if (next == times.size()) return track.values[next - 1];

    const float from = times[next - 1];
    const float fraction = from < times[next] ? (life - from) / (times[next] - from) : 0.0f;
    if constexpr (std::same_as<T, std::int16_t>) {
        const auto cell = [&](std::size_t key) { return static_cast<std::uint16_t>(track.values[key]); };
        return static_cast<T>(saturate_cast<std::uint16_t>(lerp(cell(next - 1), cell(next), fraction)));
    } else {
        return lerp(track.values[next - 1], track.values[next], fraction);
    }
}

} // namespace veldra::render
