#pragma once

#include "veldra-engine/input/button_input.hpp"
#include "veldra-engine/input/key_code.hpp"

#include <cstdint>
#include <string>

namespace veldra {

/// Resource: the state of the physical keys.
using Keyboard = ButtonInput<KeyCode>;

/// What a key means under the user's layout.
enum class LogicalKey : std::uint8_t {
    Other,
    /// See the message's `text`.
    Character,
    Space,
    Enter,
    Backspace,
    Delete,
    Escape,
    Tab,
    ArrowUp,
    ArrowDown,
    ArrowLeft,
    ArrowRight,
    Home,
    End,
};

/// Message: a key went down, repeated or went up. Sending one acts like the real key from the next `Stage::Input` on.
struct KeyboardInput {
    KeyCode code = KeyCode::Unidentified;
    LogicalKey key = LogicalKey::Other;
    /// UTF-8. What a press types; for a shortcut such as Ctrl+V, the key's own character.
    std::string text{};
    bool pressed = true;
    bool repeat = false;
    /// Ctrl was held without Alt, so the press is a shortcut, not typing. AltGr, which types, arrives as Ctrl+Alt
    /// on Windows and is no shortcut.
    bool shortcut = false;
};

/// The key as a text field takes it: a shortcut's character or space is no typing, so the field sees `Other`.
constexpr LogicalKey field_key(const KeyboardInput& input) {
    const bool types = input.key == LogicalKey::Character || input.key == LogicalKey::Space;
    return types && input.shortcut ? LogicalKey::Other : input.key;
}

} // namespace veldra
