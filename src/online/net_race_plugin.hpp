#pragma once

#include "base/prelude.hpp"
#include "veldra-engine/app/app.hpp"

namespace halvoria::online {

/// The group race: its start from the server's announcement, the exchange of the climbers' states and of what
/// happens to them, the players who are lost, and the way back of a game that was restarted.
struct NetRacePlugin {
    void build(App& app);
};

} // namespace halvoria::online
