/*
 * Keeps the server's copy of the player's group state equal to the local one. In each frame
 * `sync_member_state` builds the wanted state from the hero, the ready mark and `member_fame`,
 * compares it with what was last sent and with what the server holds, and sends it if needed.
 * `MemberSync` carries the last sending and its age from frame to frame.
 */
#include "online/friends/member_state.hpp"

#include "online/group_bots.hpp"
#include "online/net_version.hpp"
#include "veldra-base/numbers.hpp"

#include <algorithm>
#include <utility>

namespace halvoria::friends {
namespace {

using namespace online;

/// The brackets of rated races, by climbers.
constexpr std::int64_t fewest_climbers = 2;
constexpr std::int64_t most_climbers = 6;

/// The wire writes the keys of a state in byte order, so the server's copy is compared without regard to it.
bool server_holds(const Online& online, Value state) {
    const Member* own = online.me && online.group ? online.group->member(online.me->id) : nullptr;
    if (!own) return false;
    Value held = own->state;
    held.sort_members();
    state.sort_members();
    return held == state;
}

} // namespace

std::optional<std::int32_t> member_fame(const Online& online) {
    if (online.group) {
        const auto members = static_cast<std::int64_t>(online.group->members.size());
        // One member without bots counts as 2 climbers, and 4 members with 5 bots, 9 in all, count
        // as 6. A bracket without a rating falls through to the overall one.
        const std::int64_t climbers =
            std::clamp(saturating_add(members, group_bot_count(online)), fewest_climbers, most_climbers);
        for (const BracketRating& bracket : online.brackets) {
            if (bracket.bracket == climbers) return bracket.rating.rating;
        }
    }
    if (online.rating) return online.rating->rating;
    return std::nullopt;
}

Value member_state(std::size_t hero, bool ready, std::optional<std::int32_t> fame) {
    return Value::Object{
        {"hero", hero},
        {"ready", ready},
        {"fame", fame ? Value(*fame) : Value()},
        {"v", net_version()},
    };
}

void sync_member_state(const State<Phase>& phase, const RaceChoice& choice, const RealClock& clock,
                       Mut<GroupReady> ready, const Online& online, Local<MemberSync> sync) {
    // Real time, so that a paused race does not hold the state back.
    sync->since += clock.delta();
    if (!online.group) {
        sync->sent.reset();
        ready.set(GroupReady{});
        return;
    }
    const Group& group = *online.group;
    const bool racing = phase == Phase::Countdown || phase == Phase::Racing;
    const bool other_group = sync->sent && sync->sent->code != group.code;
    // Cleared before the wanted state is built, so that the cleared mark goes out in this same
    // frame.
    if (racing || other_group) ready.set(GroupReady{});

    MemberSync::Sent wanted{
        .code = group.code, .hero = choice.hero, .ready = ready->ready, .fame = member_fame(online)};
    Value state = member_state(wanted.hero, wanted.ready, wanted.fame);
    // Also true when nothing has been sent yet, so a group just joined hears of the player at
    // once.
    const bool changed = sync->sent != wanted;
    // A change goes out without delay. An unchanged state waits, because the server's copy lags
    // behind a sending and would otherwise cause another in every frame.
    if (!changed && (server_holds(online, state) || sync->since < member_state_resend)) return;
    online.send(to_server::SetMember{.state = std::move(state)});
    sync->sent = std::move(wanted);
    sync->since = 0.0f;
}

} // namespace halvoria::friends
