// What the friends and group actions do, wherever they are raised: in the friends window, on a toast, in the lobby.
#pragma once

#include "base/action.hpp"
#include "base/online.hpp"
#include "base/settings.hpp"
#include "online/friends/friends_state.hpp"

#include <string_view>

namespace halvoria::friends {

/// Shortest and longest guest name, in characters, as the name rule has them.
inline constexpr std::size_t shortest_guest_name = 2;
inline constexpr std::size_t longest_guest_name = 16;

/// Why a player is reported from the lobby.
inline constexpr std::string_view lobby_report_reason = "Lobby-Chat";

/// Carries out the friends window's own actions and every `Social` action, also those whose conditions fail.
/// False when the action was one of these, so that it leaves the queue; true for any other, which stays.
bool handle_social_action(const Action& action, FriendsOpen& open, Inputs& inputs, Settings& settings,
                          online::Online& online, GroupReady& ready);

} // namespace halvoria::friends
