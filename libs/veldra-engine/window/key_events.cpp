/*
 * Merges SDL's separate key and text events into one list of `KeyboardInput`. `add_key` appends an
 * input for each press or release and notes in `awaits_text_` whether typed text may follow,
 * `add_text` fills that last input or appends one of its own, and `take` hands over the list and
 * starts afresh. Events must be added in the order in which SDL delivers them, since text is
 * matched to the key just before it.
 */
#include "veldra-engine/window/key_events.hpp"

#include <algorithm>
#include <iterator>
#include <utility>

#include <SDL.h>

namespace veldra {
namespace {

// clang-format off
/// In the order of `KeyCode`.
constexpr SDL_Scancode scancodes[] = {
    SDL_SCANCODE_A, SDL_SCANCODE_B, SDL_SCANCODE_C, SDL_SCANCODE_D, SDL_SCANCODE_E, SDL_SCANCODE_F, SDL_SCANCODE_G,
    SDL_SCANCODE_H, SDL_SCANCODE_I, SDL_SCANCODE_J, SDL_SCANCODE_K, SDL_SCANCODE_L, SDL_SCANCODE_M, SDL_SCANCODE_N,
    SDL_SCANCODE_O, SDL_SCANCODE_P, SDL_SCANCODE_Q, SDL_SCANCODE_R, SDL_SCANCODE_S, SDL_SCANCODE_T, SDL_SCANCODE_U,
    SDL_SCANCODE_V, SDL_SCANCODE_W, SDL_SCANCODE_X, SDL_SCANCODE_Y, SDL_SCANCODE_Z, SDL_SCANCODE_0, SDL_SCANCODE_1,
    SDL_SCANCODE_2, SDL_SCANCODE_3, SDL_SCANCODE_4, SDL_SCANCODE_5, SDL_SCANCODE_6, SDL_SCANCODE_7, SDL_SCANCODE_8,
    SDL_SCANCODE_9, SDL_SCANCODE_F1, SDL_SCANCODE_F2, SDL_SCANCODE_F3, SDL_SCANCODE_F4, SDL_SCANCODE_F5,
    SDL_SCANCODE_F6, SDL_SCANCODE_F7, SDL_SCANCODE_F8, SDL_SCANCODE_F9, SDL_SCANCODE_F10, SDL_SCANCODE_F11,
    SDL_SCANCODE_F12, SDL_SCANCODE_F13, SDL_SCANCODE_F14, SDL_SCANCODE_F15, SDL_SCANCODE_F16, SDL_SCANCODE_F17,
    SDL_SCANCODE_F18, SDL_SCANCODE_F19, SDL_SCANCODE_F20, SDL_SCANCODE_F21, SDL_SCANCODE_F22, SDL_SCANCODE_F23,
    SDL_SCANCODE_F24, SDL_SCANCODE_KP_0, SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_2, SDL_SCANCODE_KP_3, SDL_SCANCODE_KP_4,
    SDL_SCANCODE_KP_5, SDL_SCANCODE_KP_6, SDL_SCANCODE_KP_7, SDL_SCANCODE_KP_8, SDL_SCANCODE_KP_9,
    SDL_SCANCODE_KP_PLUS, SDL_SCANCODE_KP_MINUS, SDL_SCANCODE_KP_MULTIPLY, SDL_SCANCODE_KP_DIVIDE,
    SDL_SCANCODE_KP_PERIOD, SDL_SCANCODE_KP_COMMA, SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_KP_EQUALS,
    SDL_SCANCODE_NUMLOCKCLEAR, SDL_SCANCODE_UP, SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT,
    SDL_SCANCODE_SPACE, SDL_SCANCODE_RETURN, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_TAB, SDL_SCANCODE_BACKSPACE,
    SDL_SCANCODE_INSERT, SDL_SCANCODE_DELETE, SDL_SCANCODE_HOME, SDL_SCANCODE_END, SDL_SCANCODE_PAGEUP,
    SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT, SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL,
    SDL_SCANCODE_LALT, SDL_SCANCODE_RALT, SDL_SCANCODE_LGUI, SDL_SCANCODE_RGUI, SDL_SCANCODE_CAPSLOCK,
    SDL_SCANCODE_APPLICATION, SDL_SCANCODE_PRINTSCREEN, SDL_SCANCODE_SCROLLLOCK, SDL_SCANCODE_PAUSE,
    SDL_SCANCODE_GRAVE, SDL_SCANCODE_MINUS, SDL_SCANCODE_EQUALS, SDL_SCANCODE_LEFTBRACKET, SDL_SCANCODE_RIGHTBRACKET,
    SDL_SCANCODE_BACKSLASH, SDL_SCANCODE_SEMICOLON, SDL_SCANCODE_APOSTROPHE, SDL_SCANCODE_COMMA, SDL_SCANCODE_PERIOD,
    SDL_SCANCODE_SLASH, SDL_SCANCODE_NONUSBACKSLASH, SDL_SCANCODE_INTERNATIONAL1, SDL_SCANCODE_INTERNATIONAL3,
};
// clang-format on
static_assert(std::size(scancodes) == key_code_count);

// The position in the table is the code: `SDL_SCANCODE_C` stands at index 2 and becomes `KeyCode`
// 2. A scancode that is not listed gives `key_code_count`, one past the last listed code, so users
// of the result must expect it. The assertion above checks the length of the table, not its order.
KeyCode key_code_of(SDL_Scancode scancode) {
    return static_cast<KeyCode>(std::ranges::find(scancodes, scancode) - std::begin(scancodes));
}

// `Other` covers every key without a name here, letters included; `add_key` or `add_text` may
// still turn it into `Character`.
LogicalKey named_key_of(SDL_Keycode symbol) {
    switch (symbol) {
    case SDLK_SPACE: return LogicalKey::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return LogicalKey::Enter;
    case SDLK_BACKSPACE: return LogicalKey::Backspace;
    case SDLK_DELETE: return LogicalKey::Delete;
    case SDLK_ESCAPE: return LogicalKey::Escape;
    case SDLK_TAB: return LogicalKey::Tab;
    case SDLK_UP: return LogicalKey::ArrowUp;
    case SDLK_DOWN: return LogicalKey::ArrowDown;
    case SDLK_LEFT: return LogicalKey::ArrowLeft;
    case SDLK_RIGHT: return LogicalKey::ArrowRight;
    case SDLK_HOME: return LogicalKey::Home;
    case SDLK_END: return LogicalKey::End;
    default: return LogicalKey::Other;
    }
}

/// AltGr, which does type, is Ctrl+Alt on Windows.
bool is_shortcut(const SDL_KeyboardEvent& event) {
    // Ctrl with Alt held is therefore treated as typing, and Alt alone is no shortcut either.
    return (event.keysym.mod & KMOD_CTRL) != 0 && (event.keysym.mod & KMOD_ALT) == 0;
}

/// A shortcut or a release types nothing, so no text follows it and the key's own character names it.
bool stands_for_its_character(const SDL_KeyboardEvent& event) {
    // Only visible ASCII counts, "!" to "~". Space is left out because it has a name of its own,
    // and keys such as F1 or the arrows have symbols far above the range. Ctrl+C thus becomes the
    // character "c".
    return (is_shortcut(event) || event.state == SDL_RELEASED) && event.keysym.sym > ' ' && event.keysym.sym <= '~';
}

} // namespace

void KeyTranslator::add_key(const SDL_KeyboardEvent& event) {
    KeyboardInput input{.code = key_code_of(event.keysym.scancode),
                        .key = named_key_of(event.keysym.sym),
                        .pressed = event.state == SDL_PRESSED,
                        .repeat = event.repeat != 0,
                        .shortcut = event.state == SDL_PRESSED && is_shortcut(event)};
    if (stands_for_its_character(event)) {
        input.key = LogicalKey::Character;
        input.text = static_cast<char>(event.keysym.sym);
    }
    // Decided after the character was set, so a shortcut such as Ctrl+C waits for nothing.
    // Pressing "a" leaves `Other` waiting until the text "a" makes it a `Character`; Enter, Tab
    // and releases do not wait. Each key event sets the flag anew, so a press that brought no text
    // stops waiting at the next key.
    awaits_text_ = input.pressed && (input.key == LogicalKey::Other || input.key == LogicalKey::Space);
    inputs_.push_back(std::move(input));
}

void KeyTranslator::add_text(std::string_view text) {
    // What a dead key or an input method composes may belong to no key at all.
    if (!std::exchange(awaits_text_, false)) inputs_.emplace_back();
    // The text decides, not the key: a Space press that yields anything but a plain space becomes
    // a `Character`.
    inputs_.back().key = text == " " ? LogicalKey::Space : LogicalKey::Character;
    inputs_.back().text = text;
}

std::vector<KeyboardInput> KeyTranslator::take() {
    // The list is about to be empty, so a flag left set would make `add_text` call `back()` on
    // nothing. Text that arrives after this gets its own input.
    awaits_text_ = false;
    return std::exchange(inputs_, {});
}

} // namespace veldra
