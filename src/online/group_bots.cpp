/*
 * Reads the environment first, so a number set there counts even for a player who is in no group.
 */
#include "online/group_bots.hpp"

#include "veldra-base/environment.hpp"

namespace halvoria::online {

std::int64_t group_bot_count(const Online& online) {
    if (const auto bots = env_number<std::int64_t>("HALVORIA_DEV_BOTS")) return *bots;
    if (!online.group) return 0;
    return online.group->settings["bots"].as_i64().value_or(0);
}

} // namespace halvoria::online
