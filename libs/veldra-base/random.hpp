#pragma once

#include <cstddef>
#include <cstdint>

// Seeded generators. Courses, traps and storms follow from their exact draws on every player's machine, so nothing
// here may change. A state of zero stays zero: callers set the lowest bit of a seed.

namespace veldra {

/// Spreads similar seeds far apart.
constexpr std::uint64_t splitmix64(std::uint64_t seed) {
    std::uint64_t z = seed + 0x9E3779B97F4A7C15;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    return z ^ (z >> 31);
}

/// Marsaglia's xorshift. Every call takes exactly one step.
template <class Word, int A, int B, int C>
struct Xorshift {
    Word state = 1;

    constexpr Word next() {
        state ^= state << A;
        state ^= state >> B;
        state ^= state << C;
        return state;
    }

    /// In [0, 1), from the top 24 bits.
    constexpr float unit() { return static_cast<float>(next() >> (8 * sizeof(Word) - 24)) * 0x1p-24f; }
    /// In [-1, 1).
    constexpr float signed_unit() { return 2.0f * unit() - 1.0f; }
    constexpr float range(float low, float high) { return low + (high - low) * unit(); }
    constexpr bool chance(float probability) { return unit() < probability; }

    /// Picks one of `count` entries; 0 when there are none.
    constexpr std::size_t index(std::size_t count) {
        const auto pick = static_cast<std::size_t>(unit() * static_cast<float>(count));
        return count == 0 ? 0 : pick % count;
    }

    bool operator==(const Xorshift&) const = default;
};

using Xorshift32 = Xorshift<std::uint32_t, 13, 17, 5>;
using Xorshift64 = Xorshift<std::uint64_t, 13, 7, 17>;

} // namespace veldra
