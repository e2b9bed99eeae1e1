#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace halvoria::race {

/// A full field, the player included.
inline constexpr std::size_t full_field = 6;

/// Resource: the rules of the current race, fixed when its countdown begins.
struct RaceRules {
    /// Where an endless climb is taken up again. Such a run has no splits, no ghost and no best time.
    std::optional<std::size_t> start_node{};
    /// Of the storm waves; nothing for a race without.
    std::optional<std::uint64_t> seed{};
    std::size_t racers = full_field;
    /// Spells and kicks against rivals are on.
    bool attacks = true;
    bool rated = true;
    /// The week whose weekly tower is raced: best times, splits, ghosts and boards of the tower are filed under it,
    /// however long past Monday the race runs.
    std::uint64_t week = 0;
};

} // namespace halvoria::race
