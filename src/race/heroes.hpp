#pragma once

#include "base/race_choice.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace halvoria::race {

/// A figure to race as: a character of a playable race in an outfit, or a creature.
struct Hero {
    /// German, and the source of its localisation key.
    std::string_view name;
    /// 0 for a creature.
    std::uint32_t race = 0;
    /// 0 male, 1 female.
    std::uint32_t sex = 0;
    /// The `Item` rows of a character's outfit.
    std::array<std::uint32_t, 8> items{};
    /// A creature's `CreatureDisplayInfo` row; 0 for a character.
    std::uint32_t display = 0;

    bool is_creature() const { return display != 0; }

    /// The name in the player's language.
    std::string title() const;

    /// The creature display that it rides.
    std::uint32_t mount() const;
};

/// The mount of creatures, and of races that have none of their own.
inline constexpr std::uint32_t default_mount = 2736;

/// Profiles, ghosts and group races store an index into this table, so its order is fixed.
extern const std::array<Hero, hero_count> heroes;

/// The hero of any index: the last one for all beyond the table, or counting round it again.
const Hero& clamped_hero(std::size_t index);
const Hero& wrapped_hero(std::size_t index);

/// The sound files of a racer's steps.
inline constexpr std::array<std::uint32_t, 8> footstep_files{540121, 540145, 540149, 540151,
                                                             540164, 540172, 540181, 540198};

} // namespace halvoria::race
