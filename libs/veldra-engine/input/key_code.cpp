/*
 * Translates between key codes and their names through one table, in which a name's position is
 * the numeric value of its enumerator. One function indexes the table, the other searches it and
 * casts the position found back to a key. The names must therefore stand in the order of the enum.
 * The assertion compares just the counts, so two swapped names would still compile and be wrong in
 * both directions.
 */
#include "veldra-engine/input/key_code.hpp"

#include <algorithm>
#include <iterator>

namespace veldra {
namespace {

// clang-format off
constexpr std::string_view names[] = {
    "KeyA", "KeyB", "KeyC", "KeyD", "KeyE", "KeyF", "KeyG", "KeyH", "KeyI", "KeyJ", "KeyK", "KeyL", "KeyM", "KeyN",
    "KeyO", "KeyP", "KeyQ", "KeyR", "KeyS", "KeyT", "KeyU", "KeyV", "KeyW", "KeyX", "KeyY", "KeyZ", "Digit0",
    "Digit1", "Digit2", "Digit3", "Digit4", "Digit5", "Digit6", "Digit7", "Digit8", "Digit9", "F1", "F2", "F3", "F4",
    "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12", "F13", "F14", "F15", "F16", "F17", "F18", "F19", "F20", "F21",
    "F22", "F23", "F24", "Numpad0", "Numpad1", "Numpad2", "Numpad3", "Numpad4", "Numpad5", "Numpad6", "Numpad7",
    "Numpad8", "Numpad9", "NumpadAdd", "NumpadSubtract", "NumpadMultiply", "NumpadDivide", "NumpadDecimal",
    "NumpadComma", "NumpadEnter", "NumpadEqual", "NumLock", "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight",
    "Space", "Enter", "Escape", "Tab", "Backspace", "Insert", "Delete", "Home", "End", "PageUp", "PageDown",
    "ShiftLeft", "ShiftRight", "ControlLeft", "ControlRight", "AltLeft", "AltRight", "SuperLeft", "SuperRight",
    "CapsLock", "ContextMenu", "PrintScreen", "ScrollLock", "Pause", "Backquote", "Minus", "Equal", "BracketLeft",
    "BracketRight", "Backslash", "Semicolon", "Quote", "Comma", "Period", "Slash", "IntlBackslash", "IntlRo",
    "IntlYen",
};
// clang-format on
static_assert(std::size(names) == key_code_count);

} // namespace

std::string_view key_code_name(KeyCode key) {
    // `Unidentified` is the last enumerator and has no entry in the table, so it must be caught
    // before the indexing.
    return key < KeyCode::Unidentified ? names[static_cast<std::size_t>(key)] : "Unidentified";
}

std::optional<KeyCode> parse_key_code(std::string_view name) {
    const auto* found = std::ranges::find(names, name);
    // The comparison is exact, so "keyw" finds nothing. "Unidentified" finds nothing either, as it
    // is not in the table.
    if (found == std::end(names)) return std::nullopt;
    return static_cast<KeyCode>(found - std::begin(names));
}

} // namespace veldra
