#pragma once

#include "base/online.hpp"

#include <cstdint>

namespace halvoria::online {

/// The bots of the player's group: `HALVORIA_DEV_BOTS` when it holds a decimal number, else the leader's integer
/// "bots" setting, else none. Neither is clamped here, so each reader holds it to its own range.
std::int64_t group_bot_count(const Online& online);

} // namespace halvoria::online
