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

/// Where a moment of a particle's life falls among a track's keys: past `passed` of them, and `fraction` of the way
/// to the next.
struct LifeSpot {
    std::size_t passed = 0;
    float fraction = 0.0f;
};

/// The times of a track's keys. The tracks of one emitter often share them, and then one search serves them all.
class LifeKeys {
public:
    explicit LifeKeys(std::span<const float> times) : times_(times) {}

    std::size_t size() const { return times_.size(); }

    /// `life` is the share of its lifespan that the particle has lived.
    LifeSpot spot(float life) const {
        // A track has a handful of keys, and counting them has no branch to mispredict.
        std::size_t passed = 0;
        for (const float time : times_)
            passed += life >= time ? 1 : 0;
        if (passed == 0 || passed == times_.size()) return {passed, 0.0f};
        const float from = times_[passed - 1];
        return {passed, from < times_[passed] ? (life - from) / (times_[passed] - from) : 0.0f};
    }

    bool operator==(const LifeKeys& other) const { return std::ranges::equal(times_, other.times_); }

private:
    std::span<const float> times_;
};

/// Reads a track over a particle's life: linear between its keys, and held beyond them. Borrows the track.
template <class T>
class LifeCurve {
public:
    /// Cell numbers are unsigned.
    using Value = std::conditional_t<std::same_as<T, std::int16_t>, std::uint16_t, T>;

    /// A track without keys always gives `fallback`.
    explicit LifeCurve(const formats::LifetimeTrack<T>& track, Value fallback = {})
        : keys_(std::span(track.times.data(), std::min(track.times.size(), track.values.size()))),
          values_(track.values.data()),
          fallback_(fallback) {}

    bool empty() const { return keys_.size() == 0; }
    const LifeKeys& keys() const { return keys_; }

    /// `life` is the share of its lifespan that the particle has lived.
    Value at(float life) const { return at(keys_.spot(life)); }

    /// `spot` is where the moment falls among `keys()`.
    Value at(LifeSpot spot) const {
        if (empty()) return fallback_;
        if (spot.passed == 0) return value(0);
        if (spot.passed == keys_.size()) return value(spot.passed - 1);

        const auto between = lerp(value(spot.passed - 1), value(spot.passed), spot.fraction);
        if constexpr (std::integral<Value>) {
            return saturate_cast<Value>(between);
        } else {
            return between;
        }
    }

private:
    Value value(std::size_t key) const { return static_cast<Value>(values_[key]); }

    LifeKeys keys_;
    const T* values_;
    Value fallback_;
};

} // namespace veldra::render
