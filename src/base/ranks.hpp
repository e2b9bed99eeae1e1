#pragma once

#include "base/prelude.hpp"
#include "veldra-engine/render/color.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>

// Ratings and what they are called. A bracket is a number of runners, and each has a rating of its own.
namespace halvoria::profile {

/// The rating of a bracket never played.
inline constexpr std::int32_t start_rating = 1500;

inline constexpr std::uint8_t smallest_bracket = 2;
/// Stands for this many runners or more.
inline constexpr std::uint8_t largest_bracket = 6;
inline constexpr std::array<std::uint8_t, 5> all_brackets{2, 3, 4, 5, 6};

constexpr std::uint8_t bracket_of(std::size_t runners) {
    return static_cast<std::uint8_t>(std::clamp<std::size_t>(runners, smallest_bracket, largest_bracket));
}

/// "1v1" or "4-way".
std::string bracket_name(std::uint32_t runners);

/// What a race does to the player's rating: an Elo duel against each rival. `ratings` has the player's first, then
/// one for each entry of `rival_places`. Places count from 0.
std::int32_t rating_change(std::span<const std::int32_t> ratings, std::size_t own_place,
                           std::span<const std::size_t> rival_places);

/// The rating after a change; it never falls below 0.
std::int32_t changed_rating(std::int32_t rating, std::int32_t change);

struct Rank {
    /// In the player's language.
    [[nodiscard]] std::string title() const;

    /// German.
    std::string_view name;
    /// Its place in `all_ranks`, which also selects its badge.
    std::size_t index = 0;
    /// Its lowest rating.
    std::int32_t min = 0;
    Color color;
};

inline constexpr std::array all_ranks{
    Rank{"Wanderer", 0, std::numeric_limits<std::int32_t>::min(), Color::srgb(0.72f, 0.48f, 0.30f)},
    Rank{"Kletterer", 1, 1400, Color::srgb(0.80f, 0.84f, 0.90f)},
    Rank{"Bergsteiger", 2, 1600, Color::srgb(1.0f, 0.82f, 0.30f)},
    Rank{"Gratläufer", 3, 1800, Color::srgb(0.66f, 0.80f, 0.94f)},
    Rank{"Gipfeljäger", 4, 2100, Color::srgb(0.20f, 0.56f, 1.0f)},
    Rank{"Himmelsstürmer", 5, 2400, Color::srgb(0.72f, 0.38f, 1.0f)},
    Rank{"Legende", 6, 2700, Color::srgb(1.0f, 0.60f, 0.10f)},
};

const Rank& rank_of(std::int32_t rating);

/// Null for the highest.
const Rank* next_rank(const Rank& rank);

/// How far a rating has come from its rank towards the next, from 0 to 1. The highest rank is always complete.
float rank_fraction(std::int32_t rating);

} // namespace halvoria::profile
