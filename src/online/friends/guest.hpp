#pragma once

#include "base/online.hpp"

namespace halvoria::friends {

/// Whether the player plays, or is about to play, as a guest: as the server says once it has welcomed us, and
/// before that as the chosen identity says.
inline bool plays_as_guest(const online::Online& online) {
    return online.me ? online.me->guest : online.guest_name.has_value();
}

} // namespace halvoria::friends
