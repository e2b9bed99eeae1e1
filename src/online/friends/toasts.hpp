// The toasts at the top of the screen: the online notices, and the invitations to a group while the friends window is
// closed.
#pragma once

#include "base/online.hpp"
#include "base/phase.hpp"
#include "online/friends/friends_state.hpp"
#include "ui/marks.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/ui/builder.hpp"

#include <string>

namespace halvoria::friends {

/// System: spawns the area of the toasts, once.
void spawn_toasts(Commands commands);

/// System: keeps the area at the top of the screen; on the title screen in the top bar's free stretch, or under its
/// buttons where that is too narrow; elsewhere under a shelf that the screen shows.
void place_toasts(const State<Phase>* phase, Query<const ComputedNode, With<NoticeRoom>> rooms,
                  Query<const ComputedNode, With<NoticeShelf>> shelves, Query<Mut<Style>, With<Toasts>> areas);

/// System: builds the toasts anew whenever the notices, the shown invitations or the language change.
void show_toasts(const online::Online* online, const FriendsOpen& open, Query<Entity, With<Toasts>> areas,
                 Local<std::string> shown_key, Commands commands);

} // namespace halvoria::friends
