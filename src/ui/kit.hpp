// The pieces that all screens are built from. Each appends to `parent` and returns what it made.
#pragma once

#include "base/action.hpp"
#include "base/i18n.hpp"
#include "ui/fonts.hpp"
#include "ui/marks.hpp"
#include "ui/palette.hpp"
#include "veldra-engine/ui/builder.hpp"

#include <string>
#include <string_view>

namespace halvoria {

/// The three looks of text: `row.text(name, body_text(15, palette::key_text))`.
TextStyle display_text(float size, Color color = palette::off_white);
TextStyle body_text(float size, Color color = palette::off_white);
/// Spaced out by 0.14 of its size.
TextStyle label_text(float size, Color color = palette::off_white);
/// The look of a text drawn straight over the 3D scene: its shadow also rings every glyph, so that it reads over
/// snow, fog and bright sky as over the night.
TextStyle over_scene(TextStyle look);

/// The outline that a node with an `Action` needs in order to answer the pointer and the gamepad focus.
inline constexpr Outline hover_outline{.width = 1.0f, .offset = 2.0f};

struct ButtonLook {
    /// Gold. This is only the colour: the main button of a screen also gets `.with(Primary{})`.
    bool primary = false;
    Length width = 200;
    Length height = 40;
    float font_size = 14.0f;
};

/// A button with its label in capitals.
UiBuilder button(UiBuilder parent, std::string_view label, Action action, ButtonLook look = {});

/// A button's frame without a label, for content of your own.
Style button_style(ButtonLook look = {});

/// The small heading of a card: a dot, and the text in capitals.
UiBuilder caption(UiBuilder parent, std::string_view text);

/// `style` framed as a card: `root.column(card({.gap = 10, .padding = 28}))`.
Style card(Style style = {});

/// Logical pixels of a card's border on each side.
inline constexpr float card_border = 1.5f;

/// A text in the wording of the device in use. That of the gamepad may hold placeholders such as "{A}".
UiBuilder dual_text(UiBuilder parent, std::string keys, std::string pad, float font_size);

UiBuilder key_cap(UiBuilder parent, std::string keys, std::string pad);

/// The frame of `key_cap`, for a label that a system keeps current.
Style key_cap_style();

/// A key cap and what it does. Hidden while the device in use has an empty wording.
UiBuilder key_hint(UiBuilder parent, std::string keys, std::string pad, std::string description);

} // namespace halvoria
