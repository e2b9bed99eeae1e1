/*
 * Turns one queued action into changes of the window, its text fields, the saved settings and the
 * `Online` state, or into a request to the server. `handle_social_action` is the way in: it opens
 * and closes the window itself and passes a `Social` action to `apply`, whose helpers check what
 * has to be checked before anything is sent. Requests go out without waiting for an answer, and
 * the code here does not write to the friends list or the group itself. Invitations are the
 * exception: they leave the local list as soon as they are answered.
 */
#include "online/friends/friends_rules.hpp"

#include "base/i18n.hpp"
#include "online/group_bots.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-base/text.hpp"
#include "veldra-online/input_rules.hpp"

#include <algorithm>
#include <cstdint>
#include <string>

namespace halvoria::friends {
namespace {

using namespace online;

void forget_guest_name(Settings& settings) {
    // With no guest name stored there is nothing to change, and the settings file is not written.
    if (settings.online_guest.empty()) return;
    settings.online_guest.clear();
    save_settings(settings);
}

void play_as_guest(Inputs& inputs, Settings& settings, Online& online) {
    const std::optional<std::string> name = check_guest_name(inputs.guest);
    // A name that fails the rule leaves the field, the focus and the stored name as they are, so
    // that the player can correct it.
    if (!name) {
        online.notify(
            translate("friends-guest-name-rule", {{"min", shortest_guest_name}, {"max", longest_guest_name}}));
        return;
    }
    // The field takes the checked name, so that the window, the settings and the session hold the
    // same text.
    inputs.guest = *name;
    inputs.focus.reset();
    settings.online_guest = *name;
    save_settings(settings);
    online.play_as_guest(*name);
}

// `online.muted` decides; the settings only get a copy of it after the toggle, so the order of the
// two matters.
void toggle_mute(PlayerId player, Settings& settings, Online& online) {
    const bool muted = online.toggle_mute(player);
    // A set iterates in ascending order, which is how the file keeps them.
    settings.muted.assign(online.muted.begin(), online.muted.end());
    save_settings(settings);
    online.notify(translate(muted ? "friends-muted" : "friends-unmuted"));
}

/// The first press only arms the report, so that a slip of the finger reports nobody.
void report(PlayerId player, Online& online) {
    // Armed for one player at a time: a press for player 8 and then one for player 9 arms 9 and
    // sends nothing, and 8 needs two presses again.
    if (online.pending_report != player) {
        online.pending_report = player;
        return;
    }
    online.send(to_server::ReportPlayer{.id = player, .reason = std::string(lobby_report_reason)});
    online.pending_report.reset();
    online.seat_menu.reset();
}

void add_friend(Inputs& inputs, const Online& online) {
    const std::string name(trim(inputs.name));
    // A blank field does nothing and gives no notice. After a sent request the focus stays, so the
    // next name can be typed at once.
    if (name.empty()) return;
    online.send(to_server::AddFriend{.name = name});
    inputs.name.clear();
}

void join_group(Inputs& inputs, Online& online) {
    const std::optional<std::string> code = normalize_group_code(inputs.code);
    // The typed code stays in the field when it cannot be a group code.
    if (!code) {
        online.notify(translate("friends-code-rule"));
        return;
    }
    online.send(to_server::JoinGroup{.code = *code});
    inputs.code.clear();
    inputs.focus.reset();
}

/// The invitation's code goes out as the server sent it.
void accept_invite(std::size_t index, Online& online) {
    if (index >= online.invites.size()) return;
    // Sent before the erase, which destroys the invitation that the code is read from.
    online.send(to_server::JoinGroup{.code = online.invites[index].code});
    online.invites.erase(online.invites.begin() + static_cast<std::ptrdiff_t>(index));
}

void decline_invite(std::size_t index, Online& online) {
    if (index >= online.invites.size()) return;
    online.invites.erase(online.invites.begin() + static_cast<std::ptrdiff_t>(index));
}

/// Only the leader changes the group's settings. The group here stays as it is until the server sends it back.
void step_bots(std::int8_t step, const Online& online) {
    // Also guards the use of `online.group` below, which needs a group to be there.
    if (!online.leads_group()) return;
    const std::int64_t wanted = saturating_add(group_bot_count(online), std::int64_t{step});
    // A copy of all the settings with one key changed, since the request carries the whole object.
    // Settings that are no object are replaced by an empty one.
    Value settings = online.group->settings.as_object() ? online.group->settings : Value(Value::Object{});
    // Held to 0 to 5: a count of 5 with a step of 1 gives 6 and is sent as 5, and a count of 0
    // with a step of -1 is sent as 0.
    settings.set("bots", static_cast<std::uint64_t>(std::clamp<std::int64_t>(wanted, 0, most_group_bots)));
    online.send(to_server::SetGroup{.settings = std::move(settings)});
}

void apply(const SocialAction& action, Inputs& inputs, Settings& settings, Online& online, GroupReady& ready) {
    const PlayerId player = action.id;
    switch (action.kind) {
    case SocialAction::LogIn: forget_guest_name(settings); return online.start_login();
    case SocialAction::LogOut: forget_guest_name(settings); return online.log_out();
    case SocialAction::PlayAsGuest: return play_as_guest(inputs, settings, online);
    case SocialAction::SeatMenu:
        // Choosing the player whose menu is open closes it; choosing another moves the menu there.
        online.seat_menu = online.seat_menu == player ? std::nullopt : std::optional(player);
        // Disarms the report, so that reopening a menu never leaves it one press from being sent.
        online.pending_report.reset();
        return;
    case SocialAction::Mute: return toggle_mute(player, settings, online);
    case SocialAction::ReportPlayer: return report(player, online);
    case SocialAction::AddFriend: return add_friend(inputs, online);
    case SocialAction::Accept: return online.send(to_server::AnswerFriend{.id = player, .accept = true});
    case SocialAction::Decline: return online.send(to_server::AnswerFriend{.id = player, .accept = false});
    case SocialAction::Remove: return online.send(to_server::RemoveFriend{.id = player});
    case SocialAction::Invite: return online.send(to_server::Invite{.id = player});
    case SocialAction::CreateGroup: return online.send(to_server::CreateGroup{});
    case SocialAction::JoinGroup: return join_group(inputs, online);
    case SocialAction::LeaveGroup: return online.send(to_server::LeaveGroup{});
    case SocialAction::Kick: return online.send(to_server::Kick{.id = player});
    // For the two invitation actions the id is a position in `online.invites`, not a player.
    case SocialAction::AcceptInvite: return accept_invite(action.id, online);
    case SocialAction::DeclineInvite: return decline_invite(action.id, online);
    case SocialAction::Focus: inputs.focus = action.field; return;
    case SocialAction::Bots: return step_bots(action.step, online);
    // Changes the local mark only; `sync_member_state` sends it to the group.
    case SocialAction::Ready: ready.ready = !ready.ready; return;
    }
}

} // namespace

bool handle_social_action(const Action& action, FriendsOpen& open, Inputs& inputs, Settings& settings,
                          online::Online& online, GroupReady& ready) {
    switch (action.kind) {
    case Action::Friends:
        open.open = true;
        // Offers the stored name, but never replaces what has already been typed.
        if (inputs.guest.empty()) inputs.guest = settings.online_guest;
        return false;
    case Action::CloseFriends:
        open.open = false;
        inputs.focus.reset();
        return false;
    case Action::Social: apply(action.social, inputs, settings, online, ready); return false;
    default: return true;
    }
}

} // namespace halvoria::friends
