#pragma once

#include "veldra-base/math.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-formats/m2/particles.hpp"

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <span>
#include <type_traits>

namespace veldra::render {

/// Reads a track over a particle's life: linear between its keys, and held beyond them. Borrows the track.
template <class T>
class LifeCurve {
public:
    /// Cell numbers are unsigned.
    using Value = std::conditional_t<std::same_as<T, std::int16_t>, std::uint16_t, T>;

    /// A track without keys always gives `fallback`.
    explicit LifeCurve(const formats::LifetimeTrack<T>& track, Value fallback = {})
        : times_(track.times.data(), std::min(track.times.size(), track.values.size())),
          values_(track.values.data()),
          fallback_(fallback) {}

    bool empty() const { return times_.empty(); }

    /// `life` is the share of its lifespan that the particle has lived.
    Value at(float life) const {
        if (empty()) return fallback_;
        // A track has a handful of keys, and counting them has no branch to mispredict.
        std::size_t passed = 0;
        for (const float time : times_)
            passed += life >= time ? 1 : 0;
        if (passed == 0) return value(0);
        if (passed == times_.size()) return value(passed - 1);

        const float from = times_[passed - 1];
        const float fraction = from < times_[passed] ? (life - from) / (times_[passed] - from) : 0.0f;
        const auto between = lerp(value(passed - 1), value(passed), fraction);
        if constexpr (std::integral<Value>) {
            return saturate_cast<Value>(between);
        } else {
            return between;
        }
    }

private:
    Value value(std::size_t key) const { return static_cast<Value>(values_[key]); }

    std::span<const float> times_;
    const T* values_;
    Value fallback_;
};

} // namespace veldra::render
