// Groups and lobbies: making, joining and leaving them, their members and rules, and the lobby list.
#include "standin/serve/play_state.hpp"

namespace standin {

// Lists away players in the order of the members, so that two lists can be compared directly to
// see a change.
std::vector<PlayerId> PlayService::State::away_members(const GroupState& group) {
    std::vector<PlayerId> away;
    for (const Member& member : group.group.members) {
        if (Person* who = person(member.player.id); who && who->away_since) away.push_back(who->player.id);
    }
    return away;
}

// The list travels as race data with sender 0, an id that otherwise marks a connection without a
// player.
void PlayService::State::send_away(PlayerId to, const std::vector<PlayerId>& away) {
    Value::Array players;
    for (const PlayerId id : away)
        players.emplace_back(id);
    send(to, fs::Game{.from = 0, .data = Value::Object{{"k", "Away"}, {"players", std::move(players)}}});
}

// Sends the group to each member, but the away list only when it differs from the one last told.
// Call it after every change to the group or to a member's away_since.
void PlayService::State::send_group(GroupState& group) {
    const std::vector<PlayerId> away = away_members(group);
    for (const Member& member : group.group.members) {
        send(member.player.id, fs::Group{group.group});
        if (away != group.told_away) send_away(member.player.id, away);
    }
    // Set only after the loop; set earlier, the members after the first would miss the change.
    group.told_away = away;
}

// The leader leaves the old group first, and codes are drawn until one is free. The group is
// entered empty and gets its first member through join, which also ends a running search.
GroupState& PlayService::State::new_group(Person& leader) {
    leave_group(leader);
    std::string code = new_group_code();
    while (groups.contains(code))
        code = new_group_code();
    GroupState& made = groups[code];
    made.group = {.code = code, .leader = leader.player.id};
    join(leader, made);
    return made;
}

void PlayService::State::join(Person& who, GroupState& group) {
    // Joining one's own group again only repeats its state. Going on would leave the group first,
    // and would delete it if this were the sole member.
    if (who.group == group.group.code) return send_to(who.peer, fs::Group{group.group});
    leave_group(who);
    end_search(who);
    group.group.members.push_back({who.player, Value()});
    who.group = group.group.code;
    logger.info("play: {} joins group {}", who.player.name, group.group.code);
    send_group(group);
    // send_group stays silent about an unchanged away list, which the newcomer has not seen yet,
    // so it is sent separately.
    if (!group.told_away.empty()) send_away(who.player.id, group.told_away);
    tell_friends(who);
}

// Gives up the seat and any away mark, then tells the player, the friends and the remaining
// members. The last one out deletes the group, so a GroupState pointer or reference held by a
// caller may dangle afterwards.
void PlayService::State::leave_group(Person& who) {
    GroupState* group = group_of(who);
    // The lookup above needs the code, so it has to come before this reset.
    who.group.reset();
    who.away_since.reset();
    if (!group) return;
    std::erase_if(group->group.members, [&](const Member& member) { return member.player.id == who.player.id; });
    send_to(who.peer, fs::Group{});
    tell_friends(who);
    if (group->group.members.empty()) {
        // Copied because the original string lives inside the entry that is erased.
        const std::string code = group->group.code;
        logger.info("play: group {} is gone", code);
        groups.erase(code);
        return;
    }
    // New members are appended, so the front is the one who has been in the group longest. The
    // leader is always a present member this way.
    if (group->group.leader == who.player.id) group->group.leader = group->group.members.front().player.id;
    if (group->race) group->race->finished.erase(who.player.id);
    send_group(*group);
}

// Gives null both without a group and for a member who does not lead, so callers need a single
// test.
GroupState* PlayService::State::led_by(Person& who) {
    GroupState* group = group_of(who);
    return group && group->group.leader == who.player.id ? group : nullptr;
}

void PlayService::State::set_playing(GroupState& group, bool playing) {
    if (group.group.playing == playing) return;
    group.group.playing = playing;
    send_group(group);
    // Friends see whether a player is racing or merely in a group, so each member's friends need
    // new lists.
    for (const Member& member : group.group.members) {
        if (Person* who = person(member.player.id)) tell_friends(*who);
    }
}

// Rounds to whole milliseconds and keeps start times strictly increasing, so that no two races
// share one. If the last start was 1005.000 and the new time also rounds to 1005.000, the result
// is 1005.001.
double PlayService::State::next_start() {
    double at = std::round((unix_now() + timing.start_lead_seconds) * 1000.0) / 1000.0;
    if (at <= last_start) at = last_start + 0.001;
    last_start = at;
    return at;
}

// Bots take seats like players, and the bracket limits the seats only while the group is listed.
// With a bracket of 5, 2 members and 1 bot, 2 seats are free, provided seats_per_group is at least
// 5.
std::uint32_t PlayService::State::free_seats(const GroupState& group) const {
    const std::size_t taken = group.group.members.size() + (group.group.listing ? group.group.listing->bots : 0);
    const std::size_t seats =
        std::min<std::size_t>(group.group.listing ? group.group.listing->bracket : seats_per_group, seats_per_group);
    // Compared before subtracting, because the unsigned difference would wrap to a huge number
    // when more seats are taken than the bracket offers.
    return static_cast<std::uint32_t>(seats > taken ? seats - taken : 0);
}

// The group must have a listing, which is read without a test here.
LobbyInfo PlayService::State::lobby_of(const GroupState& group) {
    LobbyInfo info{.code = group.group.code,
                   .listing = *group.group.listing,
                   .players = static_cast<std::uint32_t>(group.group.members.size()),
                   .free = free_seats(group),
                   .playing = group.group.playing};
    std::int64_t sum = 0;
    for (const Member& member : group.group.members) {
        if (Person* who = person(member.player.id)) sum += who->rating.rating;
        if (member.player.id == group.group.leader) info.leader = member.player;
    }
    // The mean is cut to a whole number: ratings of 1500 and 1501 give 1500.
    if (!group.group.members.empty()) info.rating = static_cast<std::int32_t>(sum / std::ssize(group.group.members));
    return info;
}

void PlayService::State::handle(Person& me, const ts::CreateGroup&) {
    new_group(me);
}

void PlayService::State::handle(Person& me, const ts::JoinGroup& request) {
    join_by_code(me, request.code, false);
}

void PlayService::State::handle(Person& me, const ts::JoinLobby& request) {
    join_by_code(me, request.code, true);
}

// Serves both ways of entering. A lobby must be listed and have a free seat after bracket and
// bots; a typed group code also opens an unlisted group and only meets the limit of
// seats_per_group.
void PlayService::State::join_by_code(Person& me, const std::string& typed, bool lobby) {
    const auto code = normalize_group_code(typed);
    const auto found = code ? groups.find(*code) : groups.end();
    if (found == groups.end() || (lobby && !found->second.group.listing))
        return notice(me.player.id, lobby ? "lobby-unknown" : "group-unknown");
    GroupState& group = found->second;
    // Tested before the busy and full answers, so that a member of a racing or full group still
    // gets its state.
    if (me.group == group.group.code) return send_to(me.peer, fs::Group{group.group});
    if (group.group.playing) return notice(me.player.id, "group-busy");
    if (group.group.members.size() >= seats_per_group || (lobby && free_seats(group) == 0))
        return notice(me.player.id, lobby ? "lobby-full" : "group-full");
    join(me, group);
}

void PlayService::State::handle(Person& me, const ts::LeaveGroup&) {
    leave_group(me);
}

// Needs a friend who is connected, and makes a group if the inviter has none. The invitation only
// carries the code and reserves no seat, so joining later can still fail.
void PlayService::State::handle(Person& me, const ts::Invite& request) {
    if (me.player.guest) return notice(me.player.id, "guest-no-friends");
    Person* friend_ = person(request.id);
    if (!friend_ || !me.friends.contains(request.id)) return notice(me.player.id, "invite-not-friend");
    if (!friend_->peer) return notice(me.player.id, "invite-not-playing");
    GroupState* group = group_of(me);
    if (!group) group = &new_group(me);
    if (group->group.members.size() >= seats_per_group) return notice(me.player.id, "group-full");
    send(request.id, fs::Invited{.by = me.player, .code = group->group.code});
}

void PlayService::State::handle(Person& me, const ts::Kick& request) {
    GroupState* group = led_by(me);
    Person* kicked = person(request.id);
    // The leader cannot kick themselves. As the leader therefore stays, the group outlives the
    // call to leave_group below.
    if (!group || !kicked || request.id == me.player.id || kicked->group != group->group.code) return;
    leave_group(*kicked);
    notice(kicked->player.id, "kicked");
}

void PlayService::State::handle(Person& me, const ts::SetMember& request) {
    GroupState* group = group_of(me);
    if (!group) return;
    for (Member& member : group->group.members) {
        if (member.player.id == me.player.id) member.state = request.state;
    }
    send_group(*group);
}

void PlayService::State::handle(Person& me, const ts::SetGroup& request) {
    GroupState* group = led_by(me);
    if (!group) return;
    group->group.settings = request.settings;
    send_group(*group);
}

// An empty listing makes the group private again. A player without a group gets one first, and
// thereby leads it; in an existing group only the leader may change this.
void PlayService::State::handle(Person& me, const ts::SetPublic& request) {
    GroupState* group = group_of(me);
    if (!group) group = &new_group(me);
    if (group->group.leader != me.player.id) return;
    std::optional<Listing> listing = request.listing;
    // A group put together by a search keeps its title, whatever the leader sends.
    if (listing && group->matched && group->group.listing) listing->title = group->group.listing->title;
    group->group.listing = std::move(listing);
    send_group(*group);
}

// A filter that is not set lets everything through. Full and racing lobbies stay in the list,
// marked by their free seats and playing flag.
void PlayService::State::handle(Person& me, const ts::ListLobbies& request) {
    fs::Lobbies answer;
    for (const auto& [code, group] : groups) {
        const auto& listing = group.group.listing;
        if (!listing || (request.mode && listing->mode != *request.mode)) continue;
        if (request.bracket && listing->bracket != *request.bracket) continue;
        answer.lobbies.push_back(lobby_of(group));
    }
    send_to(me.peer, answer);
}

} // namespace standin
