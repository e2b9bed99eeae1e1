// The lobby chat of a group: its box, which the lobby places, the typing of a line, and the lines that reach a race's
// feed.
#pragma once

#include "base/action.hpp"
#include "base/feed.hpp"
#include "base/menu_state.hpp"
#include "base/online.hpp"
#include "base/phase.hpp"
#include "online/friends/friends_state.hpp"
#include "shell/settings/settings_window.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/ui/builder.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace halvoria::chat {

/// Characters that a line holds at most.
inline constexpr std::size_t longest_line = 200;
/// Lines that the box shows.
inline constexpr std::size_t shown_lines = 5;

/// Resource: the line being typed. Keys go into it only while `open`.
struct ChatInput {
    /// Never longer than `longest_line` characters.
    std::string text{};
    bool open = false;

    bool operator==(const ChatInput&) const = default;
};

/// The text that shows the newest lines.
struct ChatLines {};

/// The text inside the field, which is also the button that opens it.
struct ChatField {};

/// Whether a chat line may hold this character: printable Latin-1 and a few marks of German typography.
bool is_chat_character(char32_t character);

/// "Du: hallo" for the player's own lines, "Bergfink: hallo" for the others'.
std::string shown_line(const online::ChatLine& line);

/// Spawns the chat box as a child of `parent`. The lobby decides when it exists; the chat only fills it.
void spawn_chat_box(UiBuilder parent);

/// The optional resources that decide whether the chat can be typed into.
struct ChatGate {
    const menu::MenuScreen* page;
    const friends::FriendsOpen* friends;
    const SettingsOpen* settings;

    using Params = SystemParams<const menu::MenuScreen*, const friends::FriendsOpen*, const SettingsOpen*>;
};

/// System: opens the input on `Action::ChatOpen` or T, types, sends on Enter and closes on Escape. It works only on
/// the setup page of the title menu, in a group, with neither the friends nor the settings window open. While it
/// types, no later system sees a key. It takes every `Action::ChatOpen` out of the queue, usable or not.
void chat_input(Mut<ChatInput> input, MessageReader<KeyboardInput> keys, Mut<Keyboard> keyboard, UiActions& actions,
                Mut<online::Online> online, const State<Phase>& phase, ChatGate gate);

/// System: writes the newest lines and the field into the box, and passes the lines that arrive during a race to its
/// feed.
void chat_panel(const ChatInput& input, const online::Online& online, const State<Phase>& phase, const RealClock& clock,
                std::optional<Mut<race::Feed>> feed, Local<std::uint64_t> seen,
                Query<Mut<Text>, With<ChatLines>, Without<ChatField>> lines,
                Query<Mut<Text>, With<ChatField>, Without<ChatLines>> fields);

/// System: under `HALVORIA_DEV_CHAT`, writes its text into the group's chat once the group has a second member, so
/// that copies of the game can show a chat without hands.
void dev_chat_line(const online::Online& online, Local<bool> written);

/// The lobby chat.
struct ChatPlugin {
    void build(App& app);
};

} // namespace halvoria::chat
