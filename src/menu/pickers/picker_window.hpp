// The window that every picker of the title menu opens in: a dimmed backdrop over the whole menu, a framed column
// with the picker's title and a close button.
#pragma once

#include "ui/kit.hpp"

#include <string>
#include <string_view>

namespace halvoria::menu {

// The pickers' colours.
namespace picker_colors {
inline constexpr Color backdrop = palette::ink.with_alpha(0.62f);
inline constexpr Color window = palette::ink.with_alpha(0.97f);
inline constexpr Color light = palette::off_white;
inline constexpr Color muted = palette::grey_blue;
inline constexpr Color body = palette::key_text;
inline constexpr Color accent = palette::cyan;
inline constexpr Color portrait = palette::indigo.with_alpha(0.55f);
} // namespace picker_colors

/// Lifts the picker above the menu page and its cards.
inline constexpr int picker_layer = 40;

/// Spawns the backdrop and the window under `parent`, and returns the window: the picker's content goes below its
/// head row. `width` in logical pixels.
UiBuilder spawn_picker_window(UiBuilder parent, const std::string& title, float width);

/// The line of keys at the foot of a picker.
UiBuilder picker_hint(UiBuilder window, std::string_view keys_text_key);

} // namespace halvoria::menu
