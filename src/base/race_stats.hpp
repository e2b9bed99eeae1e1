#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace halvoria::race {

/// Resource: what the player has done in the current race.
struct RaceStats {
    /// The race times at which the second, third and further sections were entered.
    std::vector<float> splits{};
    /// Shoves and pulls that landed on a rival.
    std::uint32_t pushes = 0;
};

/// Resource: how many falls, of all racers since the game started, began at each route node.
struct FallStats {
    std::map<std::size_t, std::uint32_t> counts{};
};

} // namespace halvoria::race
