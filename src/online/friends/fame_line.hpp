// The line with the player's Online Fame, under their name.
#pragma once

#include "base/online.hpp"
#include "online/friends/friends_state.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/ui/builder.hpp"

#include <string>

namespace halvoria::friends {

/// "Vavo-Season · Online Fame 1910 · 31 races together, 9 won", without the season when its name is unknown;
/// empty before the server has sent a rating.
std::string fame_line(const online::Online& online);

/// System: writes `fame_line` into every text marked `OnlineFame` that shows another.
void show_online_fame(const online::Online* online, Query<Mut<Text>, With<OnlineFame>> lines);

} // namespace halvoria::friends
