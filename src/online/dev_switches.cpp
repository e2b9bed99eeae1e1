/*
 * Turns environment variables into the steps a player would take online: `online_dev_switches`
 * reads them anew on each call and sends requests or pushes the start action. No step waits for
 * its answer. One that lacks its data returns, and a later call goes on from whatever `friends`,
 * `lobbies`, `tracks` or `track` hold by then. `DevSwitchState` remembers between calls how far
 * things are, and its `acted` is shared, so an invite keeps the lobby and the search from going
 * out.
 */
#include "online/dev_switches.hpp"

#include "course/level_file.hpp"
#include "online/net_version.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/files.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-base/text.hpp"
#include "veldra-base/value_text.hpp"

#include <fmt/format.h>

namespace halvoria::online {
namespace {

constexpr Logger logger{"halvoria::online"};

constexpr std::string_view dev_mode = "Wettkampf";

/// A switch's value, unless it is no UTF-8 text.
std::optional<std::string> text_switch(std::string_view name) {
    auto value = env_text(name);
    if (value && !is_utf8(*value)) return std::nullopt;
    return value;
}

template <class Number>
std::optional<Number> number_switch(std::string_view name) {
    const auto value = text_switch(name);
    return value ? parse_number<Number>(*value) : std::nullopt;
}

// The friend request goes out once, but the look through `friends` repeats on each call until
// there is a group, as the friend may appear there later. Case is ignored and a prefix is enough:
// `mira` finds `Mira#12`. If several fit, the first in the list is invited.
void invite(Online& online, const std::string& name, DevSwitchState& done) {
    if (!std::exchange(done.acted, true)) online.send(to_server::AddFriend{.name = name});
    if (online.group) return;
    const std::string wanted = to_lower(name);
    const auto found = std::ranges::find_if(
        online.friends, [&](const Friend& friend_) { return to_lower(friend_.player.name).starts_with(wanted); });
    if (found == online.friends.end()) return;
    online.send(to_server::Invite{.id = found->player.id});
    // Stands in for the group until the server's answer, so that the friend is invited once.
    online.group = Group{.code = "", .leader = online.my_id(), .members = {}, .settings = nullptr, .playing = false};
}

// Clearing `incoming` keeps the next call from answering the same players again. Of the
// invitations only the last is taken per call, and it is moved out before `pop_back` destroys its
// place in the list.
void accept_everything(Online& online) {
    for (const Player& player : online.incoming)
        online.send(to_server::AnswerFriend{.id = player.id, .accept = true});
    online.incoming.clear();
    if (online.invites.empty()) return;
    const Invitation newest = std::move(online.invites.back());
    online.invites.pop_back();
    online.send(to_server::JoinGroup{.code = newest.code});
}

// A readable bracket in the public switch wins over a search. In the search list, items that are
// no number are dropped: `3, x, 7` asks for 3 and 7.
void publish_or_search(Online& online, DevSwitchState& done) {
    if (const auto bracket = number_switch<std::uint32_t>("HALVORIA_DEV_PUBLIC")) {
        done.acted = true;
        online.set_public(
            Listing{.title = "", .mode = std::string(dev_mode), .bracket = *bracket, .bots = 0, .info = nullptr});
        return;
    }
    const auto listed = text_switch("HALVORIA_DEV_SEARCH");
    if (!listed) return;
    done.acted = true;
    std::vector<std::uint32_t> brackets;
    for (const std::string_view item : split(*listed, ',')) {
        if (const auto bracket = parse_number<std::uint32_t>(trim(item))) brackets.push_back(*bracket);
    }
    online.send(to_server::Search{.mode = version_tag(dev_mode), .brackets = std::move(brackets)});
}

// Takes at least two calls from an empty list: the first asks for the lobbies and returns, and a
// later one joins the first that has room and is not playing.
void join_any_lobby(Online& online) {
    const auto open =
        std::ranges::find_if(online.lobbies, [](const LobbyInfo& lobby) { return lobby.free > 0 && !lobby.playing; });
    if (open == online.lobbies.end()) {
        online.send(to_server::ListLobbies{.mode = version_tag(dev_mode), .bracket = std::nullopt});
        return;
    }
    logger.info("dev: joining lobby {} ({})", open->code, open->listing.title);
    online.send(to_server::JoinLobby{.code = open->code});
    // `open` points into this list, so it is emptied only after the last use of `open`. Empty, it
    // cannot yield the same lobby in the next call.
    online.lobbies.clear();
}

void share_track(Online& online, const std::string& path, DevSwitchState& done) {
    const auto level = read_text_file(path_from_text(path));
    if (!level) return;
    done.share_stage = 1;
    online.upload_track({.id = std::nullopt,
                         .title = "Dev-Strecke",
                         .site = "Kristallsee",
                         .tags = {"test"},
                         .difficulty = 2,
                         .level = *level});
}

void read_shared_tracks(Online& online, DevSwitchState& done) {
    switch (done.share_stage) {
    case 0:
    case 1:
        done.share_stage = 2;
        online.send(to_server::ListTracks{
            .query = std::nullopt, .site = std::nullopt, .sort = Sort::New, .page = 0, .mine = false});
        break;
    case 2:
        if (online.tracks.empty()) break;
        done.share_stage = 3;
        logger.info("dev: {} shared tracks, first {} by {}", online.tracks.size(), quoted_text(online.tracks[0].title),
                    online.tracks[0].author.name);
        online.send(to_server::GetTrack{.id = online.tracks[0].id});
        break;
    case 3:
        if (!online.track) break;
        done.share_stage = 4;
        logger.info("dev: opened {} ({} bytes, readable: {})", quoted_text(online.track->info.title),
                    online.track->level.size(), course::level_from_text(online.track->level).has_value());
        break;
    default: break;
    }
}

void start_when_full(const Online& online, UiActions& actions, const State<Phase>& phase, DevSwitchState& done) {
    const auto wanted = number_switch<std::uint64_t>("HALVORIA_DEV_PLAYERS");
    if (!wanted || done.players_started || phase != Phase::Title || !online.leads_group()) return;
    if (online.group->members.size() < *wanted) return;
    done.players_started = true;
    actions.push(Action::Start);
}

} // namespace

void online_dev_switches(Online& online, UiActions& actions, const State<Phase>& phase, Local<DevSwitchState> done) {
    if (online.status != OnlineStatus::Online) return;
    if (const auto name = text_switch("HALVORIA_DEV_INVITE")) invite(online, *name, *done);
    if (env_is_set("HALVORIA_DEV_ACCEPT")) accept_everything(online);
    if (!done->acted) publish_or_search(online, *done);
    // The group that `invite` puts in place counts here too, so no lobby is looked for after an
    // invitation.
    if (env_is_set("HALVORIA_DEV_JOIN_ANY") && !online.group) join_any_lobby(online);
    // Comes before the track list, because `read_shared_tracks` moves `share_stage` on from 0 and
    // the upload happens only at 0.
    if (done->share_stage == 0) {
        if (const auto path = text_switch("HALVORIA_DEV_SHARE")) share_track(online, *path, *done);
    }
    if (env_is_set("HALVORIA_DEV_TRACKS")) read_shared_tracks(online, *done);
    start_when_full(online, actions, phase, *done);
}

} // namespace halvoria::online
