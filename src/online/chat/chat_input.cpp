/*
 * Turns key presses into the chat line being written and sends it to the group. Each frame the
 * system collects the presses and the requests to open, checks whether writing is possible at all,
 * and then types into a copy of the input or opens it; the copy is stored at the end. Text is
 * filtered and capped character by character while typing, and trimmed before it goes out. The
 * developer's line from the environment is sent without passing through the input.
 */
#include "online/chat/chat.hpp"

#include "base/i18n.hpp"
#include "online/friends/guest.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/text.hpp"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace halvoria::chat {
namespace {

using online::Online;

/// Dashes, German and English quotes, the ellipsis and the euro sign.
constexpr std::array<char32_t, 9> typographic_marks{U'\u2013', U'\u2014', U'\u201e', U'\u201c', U'\u201d',
                                                    U'\u2018', U'\u2019', U'\u2026', U'\u20ac'};

// Asked in every frame, not only on opening: as soon as one condition fails, chat_input drops the
// open input with its text. A window whose resource is absent counts as closed.
bool can_type(const Online& online, const State<Phase>& phase, const ChatGate& gate) {
    return phase == Phase::Title && gate.page && *gate.page == menu::MenuScreen::Setup && online.group &&
           !(gate.friends && gate.friends->open) && !(gate.settings && gate.settings->open);
}

void append(std::string& text, std::string_view typed) {
    std::size_t offset = 0;
    while (offset < typed.size()) {
        const char32_t character = next_char(typed, offset);
        // The limit counts characters, not bytes, so an "ä" takes one place. A refused character
        // is skipped alone.
        if (is_chat_character(character) && char_count(text) < longest_line) append_char(text, character);
    }
}

void send_line(const ChatInput& input, const Online& online) {
    const std::string_view line = trim(input.text);
    if (line.empty()) return;
    online.send(online::to_server::Chat{.text = std::string(first_chars(line, longest_line))});
}

/// Applies the presses in order, until one of them closes the input.
void type(ChatInput& input, const std::vector<KeyboardInput>& keys, const Online& online) {
    for (const KeyboardInput& key : keys) {
        if (!key.pressed) continue;
        switch (field_key(key)) {
        case LogicalKey::Character: append(input.text, key.text); break;
        case LogicalKey::Space: append(input.text, " "); break;
        case LogicalKey::Backspace: pop_char(input.text); break;
        // Enter closes the input even if the line was blank and nothing was sent.
        case LogicalKey::Enter: send_line(input, online); [[fallthrough]];
        case LogicalKey::Escape: input = ChatInput{}; return;
        default: break;
        }
    }
}

} // namespace

bool is_chat_character(char32_t character) {
    if (character >= 0x20 && character <= 0x7e) return true;
    // This range holds the German letters, such as ü at 0xfc; Œ at 0x152 lies outside it.
    if (character >= 0xa0 && character <= 0xff) return true;
    return std::ranges::find(typographic_marks, character) != typographic_marks.end();
}

void dev_chat_line(const Online& online, Local<bool> written) {
    if (*written || !online.connected() || !online.group || online.group->members.size() < 2) return;
    const std::optional<std::string> text = env_text("HALVORIA_DEV_CHAT");
    // The flag is still unset here, so an absent or malformed variable is looked up again in the
    // next frame.
    if (!text || !is_utf8(*text)) return;
    *written = true;
    online.send(online::to_server::Chat{.text = std::string(first_chars(*text, longest_line))});
}

void chat_input(Mut<ChatInput> input, MessageReader<KeyboardInput> keys, Mut<Keyboard> keyboard, UiActions& actions,
                Mut<online::Online> online, const State<Phase>& phase, ChatGate gate) {
    // Read in every frame, so that what was pressed while the input was closed is never typed later.
    std::vector<KeyboardInput> pressed;
    for (const KeyboardInput& key : keys.read())
        pressed.push_back(key);
    // Requests leave the list even where the chat cannot open, so that none opens it later.
    const bool asked =
        std::erase_if(actions.list, [](const Action& action) { return action.kind == Action::ChatOpen; }) > 0;

    if (!can_type(*online, phase, gate)) {
        input.set(ChatInput{});
        return;
    }
    ChatInput next = *input;
    // Only an input that was open before this frame takes text, so the T that opens it is not
    // typed.
    if (next.open) {
        type(next, pressed, *online);
    } else if (asked || keyboard->just_pressed(KeyCode::KeyT)) {
        if (friends::plays_as_guest(*online))
            online.edit().notify(translate("chat-guest-cannot-write"));
        else
            next = ChatInput{.open = true};
    } else {
        return;
    }
    // Whatever was typed here is no shortcut for the systems after this one.
    keyboard.edit().reset_all();
    input.set(std::move(next));
}

} // namespace halvoria::chat
