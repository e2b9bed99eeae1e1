/*
 * Resolves the player's key overrides against the default table and turns keys into stored and
 * displayed names. Every lookup goes through `binding`, so the movement keys, ability keys, key
 * list and conflict search in `rebind` agree on which key is in effect. Overrides hold key code
 * names as text, which `key_from_name` reads back and limits to keys that `is_bindable` accepts.
 * Display names from `key_name` are a separate set and are not stored.
 */
#include "base/key_bindings.hpp"

#include "base/i18n.hpp"
#include "veldra-base/text.hpp"

#include <algorithm>
#include <utility>

namespace halvoria {

using enum KeyCode;

// An override that is unreadable or names a key that can't be bound counts as absent, so the row's
// default applies. A name outside the table falls back to W, unless an override exists for it.
KeyCode binding(const KeyOverrides& keys, std::string_view name) {
    const auto row = std::ranges::find(key_bindings, name, &KeyBinding::name);
    const KeyCode fallback = row != key_bindings.end() ? row->default_key : KeyW;
    const auto chosen = keys.find(std::string(name));
    return chosen != keys.end() ? key_from_name(chosen->second).value_or(fallback) : fallback;
}

render::ControlKeys movement_keys(const KeyOverrides& keys) {
    return {.forward = binding(keys, "forward"),
            .back = binding(keys, "back"),
            .turn_left = binding(keys, "turn_left"),
            .turn_right = binding(keys, "turn_right"),
            .strafe_left = binding(keys, "strafe_left"),
            .strafe_right = binding(keys, "strafe_right"),
            .jump = binding(keys, "jump"),
            .walk = binding(keys, "walk"),
            .descend = binding(keys, "descend"),
            .autorun = binding(keys, "autorun")};
}

AbilityKeys ability_keys(const KeyOverrides& keys) {
    // The order is the slot number: kick 0, movement 1, attack 2, rescue 3.
    return {{binding(keys, "kick"), binding(keys, "movement"), binding(keys, "attack"), binding(keys, "rescue")}};
}

std::vector<KeyCode> bound_keys(const KeyOverrides& keys) {
    std::vector<KeyCode> bound;
    bound.reserve(key_bindings.size());
    for (const KeyBinding& row : key_bindings)
        bound.push_back(binding(keys, row.name));
    return bound;
}

// `row` is not checked and must be below the size of `key_bindings`.
void rebind(KeyOverrides& keys, std::size_t row, KeyCode key) {
    const std::string_view name = key_bindings[row].name;
    // Compares the keys in effect, so a binding still on its default is found too. The row itself
    // is skipped.
    const auto holder = std::ranges::find_if(
        key_bindings, [&](const KeyBinding& other) { return other.name != name && binding(keys, other.name) == key; });
    // Must run before the row is overwritten, because it reads the row's old key. With defaults,
    // giving forward the S key first stores "KeyW" for back, then "KeyS" for forward.
    if (holder != key_bindings.end()) keys[std::string(holder->name)] = key_code_name(binding(keys, name));
    keys[std::string(name)] = key_code_name(key);
}

namespace {

constexpr std::array modifiers_and_punctuation{
    Space,        ShiftLeft, ShiftRight, ControlLeft, ControlRight, AltLeft, Tab,       CapsLock,
    ArrowUp,      ArrowDown, ArrowLeft,  ArrowRight,  Backquote,    Minus,   Equal,     BracketLeft,
    BracketRight, Semicolon, Quote,      Comma,       Period,       Slash,   Backslash, IntlBackslash};
constexpr std::array navigation{Insert, Delete, Home, End, PageUp, PageDown};

// Both ends are included. `last` must not be the underlying type's largest value, or the condition
// could never turn false.
void append_range(std::vector<KeyCode>& keys, KeyCode first, KeyCode last) {
    for (auto code = std::to_underlying(first); code <= std::to_underlying(last); ++code)
        keys.push_back(static_cast<KeyCode>(code));
}

} // namespace

bool is_bindable(KeyCode key) {
    const auto between = [key](KeyCode first, KeyCode last) { return key >= first && key <= last; };
    return between(KeyA, KeyZ) || between(Digit0, Digit9) || between(F1, F12) || between(Numpad0, Numpad9) ||
           key == NumLock || std::ranges::find(modifiers_and_punctuation, key) != modifiers_and_punctuation.end() ||
           std::ranges::find(navigation, key) != navigation.end();
}

// Must list the same keys as `is_bindable`: 26 + 10 + 12 + 24 + 1 + 10 + 6 = 89.
std::vector<KeyCode> bindable_keys() {
    std::vector<KeyCode> keys;
    append_range(keys, KeyA, KeyZ);
    append_range(keys, Digit0, Digit9);
    append_range(keys, F1, F12);
    keys.insert(keys.end(), modifiers_and_punctuation.begin(), modifiers_and_punctuation.end());
    keys.push_back(NumLock);
    append_range(keys, Numpad0, Numpad9);
    keys.insert(keys.end(), navigation.begin(), navigation.end());
    return keys;
}

std::optional<KeyCode> key_from_name(std::string_view name) {
    const auto key = parse_key_code(name);
    return key && is_bindable(*key) ? key : std::nullopt;
}

std::string key_name(KeyCode key) {
    switch (key) {
    // Codes name places on a US keyboard; a German one has these two the other way round.
    case KeyY: return "Z";
    case KeyZ: return "Y";
    case AltLeft: return "Alt";
    case Space: return translate("key-space");
    case ShiftLeft: return translate("key-shift");
    case ShiftRight: return translate("key-shift-right");
    case ControlLeft: return translate("key-ctrl");
    case ControlRight: return translate("key-ctrl-right");
    case CapsLock: return translate("key-caps-lock");
    case NumLock: return translate("key-num-lock");
    case ArrowUp: return translate("key-arrow-up");
    case ArrowDown: return translate("key-arrow-down");
    case ArrowLeft: return translate("key-arrow-left");
    case ArrowRight: return translate("key-arrow-right");
    default: break;
    }
    const std::string_view name = key_code_name(key);
    // "KeyW" becomes "W" and "Digit1" becomes "1"; a name with neither prefix, such as "F5", stays
    // whole.
    return std::string(strip_prefix(name, "Key").value_or(strip_prefix(name, "Digit").value_or(name)));
}

} // namespace halvoria
