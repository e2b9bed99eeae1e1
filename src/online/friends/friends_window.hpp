// The friends window: opened, rebuilt when what it shows changes, and closed.
#pragma once

#include "base/online.hpp"
#include "online/friends/friends_state.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/ui/builder.hpp"

#include <string>

namespace halvoria::friends {

/// A text that changes exactly when something that the window shows changes, the language included.
std::string window_key(const online::Online& online, const Inputs& inputs);

/// System: spawns the window when it opens, builds its content anew whenever `window_key` changes, and removes it
/// when it closes.
void show_friends_overlay(const FriendsOpen& open, const online::Online& online, const Inputs& inputs,
                          Query<Entity, With<FriendsOverlay>> windows, Query<Entity, With<FriendsBody>> bodies,
                          Local<std::string> shown_key, Commands commands);

} // namespace halvoria::friends
