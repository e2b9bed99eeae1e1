// Typing into the friends window, Escape, and the friends and group actions of the queue.
#pragma once

#include "base/action.hpp"
#include "base/online.hpp"
#include "base/settings.hpp"
#include "online/friends/friends_state.hpp"
#include "veldra-engine/engine.hpp"

namespace halvoria::friends {

/// Applies one key to the focused field. Enter queues the field's action.
void type_into_field(Inputs& inputs, const KeyboardInput& key, UiActions& actions);

/// System: while the window is open, its keys go into the focused field, Escape takes the focus away or closes the
/// window, and no later system sees a key go down or up. In every frame, open or not, it carries out the friends
/// and group actions of the queue and leaves the others in their order.
void friends_input(Mut<FriendsOpen> open, Mut<Inputs> inputs, Mut<GroupReady> ready, Mut<Settings> settings,
                   Mut<online::Online> online, Mut<Keyboard> keyboard, MessageReader<KeyboardInput> keys,
                   UiActions& actions);

/// System, on entering a race: closes the window, which would otherwise keep every key from the racer; a group's
/// race may begin while it is open.
void close_for_race(Mut<FriendsOpen> open, Mut<Inputs> inputs);

} // namespace halvoria::friends
