#pragma once

#include "online/online.hpp"

#include <cstddef>

namespace halvoria::online {

/// The bots of the player's group: `HALVORIA_DEV_BOTS` when it holds a number, else the leader's "bots" setting,
/// else none.
std::size_t group_bot_count(const Online& online);

} // namespace halvoria::online
