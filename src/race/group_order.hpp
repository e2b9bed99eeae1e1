#pragma once

#include "base/net_race.hpp"

#include <cstddef>
#include <cstdint>
#include <utility>

namespace halvoria::race {

/// A climber's place in the order that every game of a group race shares: its owner's seat in the start's list of
/// players, then its index among the owner's climbers (0 the player, k the k-th bot). Exact ties in a place go by it,
/// since each game spawns its own player first and would otherwise put it ahead of everyone it ties with.
using GroupOrder = std::pair<std::size_t, std::uint32_t>;

/// The order of a climber of this game (`own`) or of another (`remote`); the same for all outside a group race, so
/// that ties keep spawn order there. A climber that is neither comes after every seat.
GroupOrder group_order(const online::NetRace* group, const online::NetIndex* own, const online::RemoteRacer* remote);

} // namespace halvoria::race
