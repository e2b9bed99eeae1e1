// The player's own state in the group, as the other members' games see it: hero, ready mark, Fame and build.
#pragma once

#include "base/online.hpp"
#include "base/phase.hpp"
#include "base/race_choice.hpp"
#include "online/friends/friends_state.hpp"
#include "veldra-engine/engine.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace halvoria::friends {

/// Seconds between two sendings of an unchanged state while the server's copy differs from it.
inline constexpr float member_state_resend = 0.6f;

/// The Fame that the group sees of the player: the rating for a race of the group's size (members and bots, 2 to 6
/// climbers), else the overall one. Nothing before the server has sent a rating.
std::optional<std::int32_t> member_fame(const online::Online& online);

/// The state as `SetMember` carries it: {"hero", "ready", "fame", "v"}.
Value member_state(std::size_t hero, bool ready, std::optional<std::int32_t> fame);

/// What was last sent, and the seconds since.
struct MemberSync {
    struct Sent {
        std::string code;
        std::size_t hero = 0;
        bool ready = false;
        std::optional<std::int32_t> fame;

        bool operator==(const Sent&) const = default;
    };

    std::optional<Sent> sent;
    float since = 0.0f;
};

/// System: sends the player's state when it changes, and again every `member_state_resend` while the server holds
/// another; clears the ready mark without a group, in a race, and in a group other than the one it was given for.
void sync_member_state(const State<Phase>& phase, const RaceChoice& choice, const RealClock& clock,
                       Mut<GroupReady> ready, const online::Online& online, Local<MemberSync> sync);

} // namespace halvoria::friends
