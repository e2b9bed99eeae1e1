#include "online/friends/friends_window.hpp"

#include "base/i18n.hpp"
#include "online/friends/friends_body.hpp"
#include "ui/kit.hpp"
#include "veldra-base/records/json.hpp"

#include <utility>

namespace halvoria::friends {
namespace {

using namespace online;

constexpr float card_width = 860;
/// Over the menu, below the settings window and the toasts.
constexpr int window_layer = 45;
constexpr Color dimmed_menu = Color::black.with_alpha(0.6f);
/// Opaque: the menu's bright texts would show through the window's, since colours blend in linear light.
constexpr Color window_ground = palette::navy;

// Each part of the key is a plain value, and the whole is written as JSON: exact, and cheap to compare.

Value key_of(PlayerId player) {
    return player;
}

Value key_of(const Player& player) {
    return Value::Array{player.id, player.name, player.guest};
}

Value key_of(const OnlineStatus& status) {
    return to_string(status);
}

Value key_of(const Friend& known) {
    return Value::Array{key_of(known.player), static_cast<std::uint64_t>(known.presence)};
}

Value key_of(const Invitation& invitation) {
    return Value::Array{key_of(invitation.from), invitation.code};
}

Value key_of(const Inputs& inputs) {
    const Value focus = inputs.focus ? Value(static_cast<std::uint64_t>(*inputs.focus)) : Value();
    return Value::Array{inputs.name, inputs.code, inputs.guest, focus};
}

Value key_of(const Group& group) {
    Value::Array members;
    for (const Member& member : group.members)
        members.emplace_back(Value::Array{key_of(member.player), member.state});
    return Value::Array{group.code,     group.leader,  std::move(members),
                        group.settings, group.playing, group.listing.has_value()};
}

Value key_of(const std::set<PlayerId>& players) {
    return Value::Array(players.begin(), players.end());
}

template <class T>
Value key_of(const std::optional<T>& value) {
    return value ? key_of(*value) : Value();
}

template <class T>
Value key_of(const std::vector<T>& list) {
    Value::Array elements;
    for (const T& element : list)
        elements.push_back(key_of(element));
    return elements;
}

void spawn_window(Commands commands, const Online& online, const Inputs& inputs) {
    const UiBuilder root =
        UiBuilder::root(commands, centered(overlay({.fill = dimmed_menu, .z = window_layer}))).with(FriendsOverlay{});
    Style frame = card({.width = card_width, .gap = 20, .padding = 32});
    frame.fill = window_ground;
    const UiBuilder card_node = root.column(frame);
    fill_friends_body(card_node.column({.gap = 14}).with(FriendsBody{}), online, inputs);
    dual_text(card_node, translate("menu-picker-keys"), translate("menu-picker-pad"), 13);
}

} // namespace

std::string window_key(const Online& online, const Inputs& inputs) {
    // The guest name decides, before the server has said who we are, whether the player counts as a guest.
    const Value guest_name = online.guest_name ? Value(*online.guest_name) : Value();
    const Value key = Value::Array{
        language_changes(),      key_of(online.away),  key_of(online.muted),   key_of(online.status),
        key_of(online.me),       guest_name,           key_of(online.friends), key_of(online.incoming),
        key_of(online.outgoing), key_of(online.group), key_of(online.invites), key_of(inputs),
    };
    return write_json(key);
}

void show_friends_overlay(const FriendsOpen& open, const Online& online, const Inputs& inputs,
                          Query<Entity, With<FriendsOverlay>> windows, Query<Entity, With<FriendsBody>> bodies,
                          Local<std::string> shown_key, Commands commands) {
    const auto window = windows.first();
    if (!open.open) {
        if (window) commands.despawn(*window);
        return;
    }
    std::string key = window_key(online, inputs);
    if (!window) {
        // Filled at once, so that the window never shows an empty card.
        spawn_window(commands, online, inputs);
        *shown_key = std::move(key);
        return;
    }
    if (key == *shown_key) return;
    *shown_key = std::move(key);
    for (auto [body] : bodies)
        fill_friends_body(UiBuilder(commands, body).clear(), online, inputs);
}

} // namespace halvoria::friends
