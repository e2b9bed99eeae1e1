#pragma once

#include "base/action.hpp"
#include "base/online.hpp"
#include "base/phase.hpp"
#include "base/prelude.hpp"
#include "veldra-engine/engine.hpp"

#include <cstdint>

// Switches with which copies of the game drive an online test without hands: `HALVORIA_DEV_INVITE` and the others
// of docs/online.md. They act only through the ordinary requests and actions, and only while online.
namespace halvoria::online {

/// What the switches have done so far in this process.
struct DevSwitchState {
    /// The first friend request, the lobby or the search has gone out; the latter two are not looked at again.
    bool acted = false;
    /// 0 nothing, 1 the track is shared, 2 the list is asked for, 3 its first track is asked for, 4 it is open.
    std::uint8_t share_stage = 0;
    bool players_started = false;
};

void online_dev_switches(Online& online, UiActions& actions, const State<Phase>& phase, Local<DevSwitchState> done);

} // namespace halvoria::online
