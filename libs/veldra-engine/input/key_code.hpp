#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace veldra {

// clang-format off
/// A physical key, by its W3C code name: `KeyW` is the same place on every layout.
enum class KeyCode : std::uint8_t {
    KeyA, KeyB, KeyC, KeyD, KeyE, KeyF, KeyG, KeyH, KeyI, KeyJ, KeyK, KeyL, KeyM, KeyN, KeyO, KeyP, KeyQ, KeyR, KeyS,
    KeyT, KeyU, KeyV, KeyW, KeyX, KeyY, KeyZ, Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8,
    Digit9, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, F13, F14, F15, F16, F17, F18, F19, F20, F21, F22, F23,
    F24, Numpad0, Numpad1, Numpad2, Numpad3, Numpad4, Numpad5, Numpad6, Numpad7, Numpad8, Numpad9, NumpadAdd,
    NumpadSubtract, NumpadMultiply, NumpadDivide, NumpadDecimal, NumpadComma, NumpadEnter, NumpadEqual, NumLock,
    ArrowUp, ArrowDown, ArrowLeft, ArrowRight, Space, Enter, Escape, Tab, Backspace, Insert, Delete, Home, End,
    PageUp, PageDown, ShiftLeft, ShiftRight, ControlLeft, ControlRight, AltLeft, AltRight, SuperLeft, SuperRight,
    CapsLock, ContextMenu, PrintScreen, ScrollLock, Pause, Backquote, Minus, Equal, BracketLeft, BracketRight,
    Backslash, Semicolon, Quote, Comma, Period, Slash, IntlBackslash, IntlRo, IntlYen, Unidentified,
};
// clang-format on

constexpr std::size_t key_code_count = static_cast<std::size_t>(KeyCode::Unidentified);

/// The enumerator's name, such as "KeyW".
std::string_view key_code_name(KeyCode key);
/// The key of exactly this name; never `Unidentified`.
std::optional<KeyCode> parse_key_code(std::string_view name);

} // namespace veldra
