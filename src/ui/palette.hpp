#pragma once

#include "base/prelude.hpp"
#include "veldra-engine/render/color.hpp"

// The colours that the screens share.
namespace halvoria::palette {

inline constexpr Color gold = Color::srgb(1.0f, 0.824f, 0.247f);
inline constexpr Color gold_edge = Color::srgb(0.722f, 0.541f, 0.0f);
inline constexpr Color cyan = Color::srgb(0.22f, 0.882f, 1.0f);
inline constexpr Color pale_cyan = Color::srgb(0.62f, 0.92f, 1.0f);

// Grounds, from dark to light.
inline constexpr Color ink = Color::srgb(0.043f, 0.063f, 0.149f);
inline constexpr Color navy = Color::srgb(0.071f, 0.102f, 0.227f);
inline constexpr Color indigo = Color::srgb(0.118f, 0.169f, 0.4f);

// Texts, from bright to dim.
inline constexpr Color off_white = Color::srgb(0.949f, 0.965f, 1.0f);
inline constexpr Color key_text = Color::srgb(0.776f, 0.816f, 0.918f);
inline constexpr Color grey_blue = Color::srgb(0.604f, 0.651f, 0.784f);
inline constexpr Color text_shadow = ink.with_alpha(0.85f);

inline constexpr Color card = navy.with_alpha(0.92f);
inline constexpr Color border = cyan.with_alpha(0.34f);
inline constexpr Color glow = cyan.with_alpha(0.12f);
inline constexpr Color button = pale_cyan.with_alpha(0.07f);
inline constexpr Color button_hover = pale_cyan.with_alpha(0.16f);
/// A switch that is on, or the chosen option.
inline constexpr Color selected = Color::srgb(0.106f, 0.42f, 0.784f);
inline constexpr Color selected_hover = Color::srgb(0.16f, 0.48f, 0.86f);

} // namespace halvoria::palette
