/*
 * Builds the nodes of the friends window from `Online` and `Inputs` and changes neither; the
 * buttons only carry actions, which `friends_input` later hands to `handle_social_action`.
 * `fill_friends_body` is the way in: it puts the header on top, then either the introduction, for
 * a player who is not connected, or two scrolling columns, first the friends and then the group.
 * The helpers that take a builder append to it, so the order of calls is the order on screen.
 * `is_ready`, `member_line` and `shows_field` build nothing and hold rules on what is shown.
 */
#include "online/friends/friends_body.hpp"

#include "base/i18n.hpp"
#include "online/friends/guest.hpp"
#include "online/group_bots.hpp"
#include "race/heroes.hpp"
#include "ui/kit.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/text.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace halvoria::friends {
namespace {

using namespace online;

// A field row fills it exactly: the field's 240, a gap of 8 and the button's 132 make 380, so a
// change to one of them needs another to give way.
constexpr float column_width = 380;
constexpr float field_width = 240;
constexpr float field_height = 40;
constexpr float small_button = 40;
/// Between a column's blocks, and between the rows of a list.
constexpr float block_gap = 8;
constexpr float row_gap = 8;
/// The columns scroll rather than push the window out of a small screen.
constexpr float tallest_column = 660;
/// Between the two columns, on each side of the line.
constexpr float column_gap = 17;

constexpr Color field_ground = palette::ink.with_alpha(0.85f);
constexpr Color line_colour = palette::border;

/// On one line: what does not fit is cut off at the frame.
TextStyle field_text(Color colour) {
    TextStyle look = body_text(15, colour);
    look.wrap = TextWrap::None;
    return look;
}

bool in_group(const Online& online, PlayerId player) {
    return online.group && online.group->member(player) != nullptr;
}

bool is_away(const Online& online, PlayerId player) {
    return std::ranges::find(online.away, player) != online.away.end();
}

/// A button of the window's one size.
UiBuilder window_button(UiBuilder parent, std::string_view key, Action action, float width) {
    return button(parent, translate(key), action, {.width = width, .height = 40, .font_size = 14});
}

// Takes its label as it is shown, where `window_button` takes a key to translate.
void small_button_of(UiBuilder parent, std::string_view label, Action action) {
    button(parent, label, action, {.width = small_button, .height = small_button, .font_size = 14});
}

void divider(UiBuilder parent) {
    parent.node({.height = 1, .fill = line_colour, .pick = Pick::Ignore});
}

/// A dot, a name above a second line, and room for the row's buttons, which the caller appends.
UiBuilder list_row(UiBuilder column, Color dot, std::string_view name, std::string second, Color second_colour) {
    const UiBuilder row = column.row({.align = Align::Center, .gap = 10});
    row.node({.width = 8, .height = 8, .shrink = 0, .radius = 4, .fill = dot, .pick = Pick::Ignore});
    // Growing, this column pushes the caller's buttons to the far end; the minimum of 0 lets a
    // long name give way instead of pushing them out of the row.
    const UiBuilder lines = row.column({.min_width = 0, .grow = 1, .gap = 2, .pick = Pick::Ignore});
    lines.text(std::string(name), body_text(15, colours::light));
    lines.text(std::move(second), label_text(11, second_colour));
    return row;
}

// A refusal gets only a short wording here, with a ban told apart by its code; `introduction`
// shows the full reason below.
std::string status_line(const OnlineStatus& status) {
    switch (status.kind) {
    case OnlineStatus::Lost: return translate("friends-lost-short");
    case OnlineStatus::Refused:
        return translate(status.reason.code == "banned" ? "friends-banned-short" : "friends-refused-short");
    default: return status_label(status);
    }
}

void status_block(UiBuilder header, const Online& online) {
    // Without `me` there is no name to show, so even a connected player then gets the status
    // alone, in green instead of the dim colour.
    if (!online.connected() || !online.me) {
        header.text(status_line(online.status), body_text(12, online.connected() ? colours::green : colours::dim));
        return;
    }
    const UiBuilder block = header.column({.align = Align::End, .gap = 2});
    block.text(online.me->name, body_text(17));
    // Starts empty; `show_online_fame` fills it in through the `OnlineFame` mark, so the mark must
    // stay on this text for the line to appear.
    block.text("", body_text(11, colours::light)).with(OnlineFame{});
    const std::string status = status_label(online.status);
    block.text(online.me->guest ? translate("friends-status-guest", {{"status", status}}) : status,
               body_text(11, colours::green));
    // A developer's name comes from a switch, so there is no sign-in to leave.
    if (!env_is_set("HALVORIA_DEV_NAME")) window_button(header, "friends-log-out", SocialAction::LogOut, 120);
}

void header(UiBuilder body, const Online& online) {
    const UiBuilder row = body.row({.align = Align::Center, .gap = 16});
    row.text(translate("friends-title"), display_text(30));
    row.spacer();
    status_block(row, online);
    window_button(row, "menu-close", Action::CloseFriends, 140);
}

// The action has to be the one `submit_action` gives for the same field, as it is in the three
// callers, so that Enter and a click have the same effect.
void field_row(UiBuilder parent, const Inputs& inputs, InputField field, std::string_view placeholder_key,
               std::string_view button_key, SocialAction action) {
    const UiBuilder row = parent.row({.align = Align::Center, .gap = 8});
    text_field(row, inputs.text(field), translate(placeholder_key), field, inputs.focus == field);
    window_button(row, button_key, action, 132);
}

// Offered for `LoggedOut` and `Refused`, the two kinds for which `shows_field` admits the guest
// field. Offering it for another kind needs the same change there, or `friends_input` drops the
// focus before it reads a key and nothing can be typed.
void sign_in_block(UiBuilder block, const Inputs& inputs) {
    window_button(block, "friends-log-in", SocialAction::LogIn, 300);
    block.text(translate("friends-guest-intro"), body_text(13, colours::light));
    field_row(block, inputs, InputField::Guest, "friends-guest-field", "friends-play-as-guest",
              SocialAction::PlayAsGuest);
}

/// What the window says while the player is not online.
void introduction(UiBuilder body, const Online& online, const Inputs& inputs) {
    const UiBuilder block = body.column({.gap = block_gap});
    block.text(translate("friends-intro-title"), display_text(22));
    block.text(translate("friends-intro"), body_text(14, colours::light));
    const OnlineStatus& status = online.status;
    switch (status.kind) {
    case OnlineStatus::NoServer: block.text(translate("friends-no-server-note"), body_text(13, colours::dim)); return;
    case OnlineStatus::Lost: block.text(translate("friends-lost-note"), body_text(13, colours::dim)); return;
    case OnlineStatus::LoggedOut: return sign_in_block(block, inputs);
    case OnlineStatus::Refused: {
        const std::string why = server_text(status.reason.code, status.reason.text, status.reason.args);
        block.text(why, body_text(13, colours::light));
        return sign_in_block(block, inputs);
    }
    default: return;
    }
}

struct PresenceLook {
    // Points at the literals in `look_of`, which live as long as the program; a key built at run
    // time would dangle.
    std::string_view key;
    Color colour;
};

PresenceLook look_of(Presence presence) {
    switch (presence) {
    case Presence::Offline: return {"friends-offline", colours::dim};
    case Presence::Online: return {"friends-online", colours::green};
    case Presence::InGroup: return {"friends-in-group", colours::green};
    case Presence::Playing: return {"friends-racing", colours::cyan};
    }
    return {"friends-offline", colours::dim};
}

// The rows come in three groups: requests to the player, friends, then the player's own requests.
// A guest loses only the field to add a friend; the lists are drawn for them as well.
void friends_column(UiBuilder column, const Online& online, const Inputs& inputs) {
    caption(column, translate("friends-friends"));
    if (plays_as_guest(online)) {
        column.text(translate("friends-guest-note"), body_text(13, colours::light));
        window_button(column, "friends-log-in", SocialAction::LogIn, 300);
    } else {
        field_row(column, inputs, InputField::Name, "friends-battletag-field", "friends-add", SocialAction::AddFriend);
    }

    const UiBuilder list = column.column({.gap = row_gap});
    for (const Player& asking : online.incoming) {
        const UiBuilder row =
            list_row(list, colours::cyan, asking.name, translate("friends-wants-to-be-friends"), colours::dim);
        window_button(row, "friends-accept", SocialAction(SocialAction::Accept, asking.id), 110);
        small_button_of(row, "X", SocialAction(SocialAction::Decline, asking.id));
    }
    if (online.friends.empty() && online.incoming.empty() && online.outgoing.empty())
        list.text(translate("friends-none-yet"), body_text(13, colours::dim));
    for (const Friend& known : online.friends) {
        const PresenceLook look = look_of(known.presence);
        const UiBuilder row =
            list_row(list, look.colour, known.player.name, to_upper(translate(look.key)), look.colour);
        // A friend who is racing or in another group can still be invited; only one who is offline
        // or already in this group gets no button.
        if (known.presence != Presence::Offline && !in_group(online, known.player.id))
            window_button(row, "friends-invite", SocialAction(SocialAction::Invite, known.player.id), 110);
        small_button_of(row, "X", SocialAction(SocialAction::Remove, known.player.id));
    }
    for (const Player& asked : online.outgoing) {
        const UiBuilder row = list_row(list, colours::dim, asked.name, translate("friends-asked"), colours::dim);
        // Withdrawing a request is the same `Remove` as ending a friendship; only the list that
        // the id comes from differs.
        window_button(row, "friends-withdraw", SocialAction(SocialAction::Remove, asked.id), 140);
    }
}

void invitation_rows(UiBuilder column, const Online& online) {
    for (std::size_t index = 0; index < online.invites.size(); ++index) {
        const Invitation& invitation = online.invites[index];
        const UiBuilder row =
            list_row(column, colours::cyan, invitation.from.name, translate("friends-invites-you"), colours::dim);
        // The action carries the row's place in `online.invites`, 0 for the first, and not an id.
        // The rows must therefore follow that list without skipping or sorting.
        window_button(row, "friends-join", SocialAction(SocialAction::AcceptInvite, index), 110);
        small_button_of(row, "X", SocialAction(SocialAction::DeclineInvite, index));
    }
}

void no_group(UiBuilder column, const Inputs& inputs) {
    window_button(column, "friends-create-group", SocialAction::CreateGroup, column_width);
    const UiBuilder or_code = column.row({.align = Align::Center, .gap = 10, .pick = Pick::Ignore});
    or_code.node({.height = 1, .grow = 1, .fill = line_colour});
    or_code.text(translate("friends-or-code"), label_text(11, colours::dim));
    or_code.node({.height = 1, .grow = 1, .fill = line_colour});
    field_row(column, inputs, InputField::Code, "friends-code-field", "friends-join", SocialAction::JoinGroup);
}

void code_box(UiBuilder column, const Group& group) {
    const UiBuilder box = column.column({.gap = 2,
                                         .padding = {10, 14},
                                         .border = 1,
                                         .radius = 6,
                                         .fill = palette::ink.with_alpha(0.6f),
                                         .border_color = line_colour,
                                         .pick = Pick::Ignore});
    box.text(translate("friends-group-code"), label_text(11, colours::dim));
    box.text(group.code, display_text(36, palette::gold));
    box.text(translate("friends-code-hint"), body_text(12, colours::light));
}

void member_rows(UiBuilder column, const Group& group, const Online& online) {
    const bool leads = online.leads_group();
    const UiBuilder list = column.column({.gap = row_gap});
    for (const Member& member : group.members) {
        const Color colour = is_ready(member) ? colours::green : colours::dim;
        const UiBuilder row = list_row(list, colour, member.player.name, member_line(member, group, online), colour);
        // The leader's own row is passed over: with three members, the leader sees two X buttons
        // and the others see none.
        if (leads && member.player.id != group.leader)
            small_button_of(row, "X", SocialAction(SocialAction::Kick, member.player.id));
    }
}

void bots_row(UiBuilder column, const Online& online) {
    const UiBuilder row = column.row({.align = Align::Center, .gap = 10});
    const UiBuilder lines = row.column({.grow = 1, .gap = 2, .pick = Pick::Ignore});
    lines.text(translate("friends-bots", {{"n", group_bot_count(online)}}), body_text(15, colours::light));
    lines.text(translate("friends-bots-max", {{"n", most_group_bots}}), label_text(11, colours::dim));
    // Everyone in the group sees the count, but only the leader can change it. The buttons carry a
    // step of -1 or 1, not the new count.
    if (!online.leads_group()) return;
    small_button_of(row, "-", SocialAction::bots(-1));
    small_button_of(row, "+", SocialAction::bots(1));
}

void with_group(UiBuilder column, const Group& group, const Online& online) {
    code_box(column, group);
    member_rows(column, group, online);
    bots_row(column, online);

    // Null while `me` is unset or not among the members; the button then offers to get ready, as
    // for a member who is not.
    const Member* own = online.me ? group.member(online.me->id) : nullptr;
    const bool ready = own && is_ready(*own);
    // The label names what a click leads to, not the present state, while the action is the same
    // both ways.
    window_button(column, ready ? "friends-not-ready" : "friends-ready", SocialAction::Ready, column_width);
    const auto ready_count = std::ranges::count_if(group.members, is_ready);
    const std::string_view line_key = online.leads_group() ? "friends-ready-lead" : "friends-ready-member";
    column.text(translate(line_key, {{"n", ready_count}, {"of", group.members.size()}}), body_text(13, colours::light),
                {.width = column_width});
    window_button(column, "friends-leave-group", SocialAction::LeaveGroup, column_width);
}

void group_column(UiBuilder column, const Online& online, const Inputs& inputs) {
    caption(column, translate("friends-group"));
    // Stands outside the choice below, so invitations show up even in a group.
    invitation_rows(column, online);
    if (online.group)
        with_group(column, *online.group, online);
    else
        no_group(column, inputs);
}

/// A column that scrolls once it is taller than `tallest_column`. Its content sits in a node of its own, so that
/// nothing in it is squeezed to fit.
UiBuilder scrolling_column(UiBuilder row) {
    // Callers get the inner column, not the frame. Content 900 high keeps its height, and the
    // frame shows 660 of it and scrolls the other 240.
    const UiBuilder frame = row.node({.width = column_width,
                                      .max_height = tallest_column,
                                      .shrink = 0,
                                      .direction = FlexDirection::Column,
                                      .overflow = Overflow::Scroll});
    return frame.column({.shrink = 0, .gap = block_gap});
}

} // namespace

UiBuilder text_field(UiBuilder parent, std::string_view text, std::string_view placeholder, InputField field,
                     bool focused) {
    const UiBuilder box = parent.node({.width = field_width,
                                       .height = field_height,
                                       .shrink = 0,
                                       .align = Align::Center,
                                       .padding = {0, 12},
                                       .border = 1,
                                       .radius = 4,
                                       .overflow = Overflow::Clip,
                                       .fill = field_ground,
                                       .border_color = colours::cyan.with_alpha(focused ? 1.0f : 0.34f),
                                       .outline = hover_outline});
    box.with(Action(SocialAction::focus(field)));
    // An empty field shows the placeholder, or a lone `|` once focused; `abc` shows as `abc`, or
    // as `abc|` when focused. The mark stays at the end, where `type_into_field` adds and removes
    // characters.
    if (text.empty() && !focused)
        box.text(std::string(placeholder), field_text(colours::dim));
    else
        box.text(std::string(text) + (focused ? "|" : ""), field_text(colours::light));
    return box;
}

bool is_ready(const Member& member) {
    return member.state["ready"].as_bool() == true;
}

std::string member_line(const Member& member, const Group& group, const Online& online) {
    std::vector<std::string> parts;
    // The index comes from the member's state, so it is checked before it reaches the array. An
    // index equal to `hero_count` is already one too high, and the hero is then left out of the
    // line.
    if (const auto index = member.state["hero"].as_u64(); index && *index < hero_count)
        parts.push_back(to_upper(named("hero", race::heroes[*index].name)));
    if (member.player.id == group.leader) parts.push_back(translate("friends-tag-leader"));
    // Away hides ready: a leader who is both gets the leader and away tags after the hero. A
    // member with none of these gets an empty line.
    if (is_away(online, member.player.id))
        parts.push_back(translate("friends-tag-away"));
    else if (is_ready(member))
        parts.push_back(translate("friends-tag-ready"));
    return join(parts, " · ");
}

// Mirrors the conditions under which this window builds its fields, and `friends_input` uses it to
// drop the focus of a field that is gone. A change here or in the builders needs the other: a
// connected guest outside a group, for example, has the code field only.
bool shows_field(const Online& online, InputField field) {
    if (!online.connected()) {
        const OnlineStatus::Kind kind = online.status.kind;
        return field == InputField::Guest && (kind == OnlineStatus::LoggedOut || kind == OnlineStatus::Refused);
    }
    switch (field) {
    case InputField::Name: return !plays_as_guest(online);
    case InputField::Code: return !online.group;
    case InputField::Guest: return false;
    }
    return false;
}

void fill_friends_body(UiBuilder body, const Online& online, const Inputs& inputs) {
    header(body, online);
    divider(body);
    if (!online.connected()) return introduction(body, online, inputs);

    // With a gap on each side of the line, the parts take 380 + 17 + 1 + 17 + 380 = 795 in width.
    const UiBuilder columns = body.row({.align = Align::Start, .gap = column_gap});
    friends_column(scrolling_column(columns), online, inputs);
    // The row aligns its children to the top, so without `Stretch` this node, which has no height
    // of its own, would not be seen.
    columns.node({.width = 1, .align_self = Align::Stretch, .fill = line_colour, .pick = Pick::Ignore});
    group_column(scrolling_column(columns), online, inputs);
}

} // namespace halvoria::friends
