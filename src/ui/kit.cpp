/*
 * Builds the shared pieces of the screens from three text styles and a few frame styles. The style
 * functions only return values, while the builders append nodes to `parent` with those styles.
 * Wordings that differ by device go through `two_way_text`, which stores both in a `Dual` beside
 * the text.
 */
#include "ui/kit.hpp"

#include "veldra-base/text.hpp"

namespace halvoria {
namespace {

/// Of the font size.
constexpr float label_spacing = 0.14f;

UiBuilder two_way_text(UiBuilder parent, std::string keys, std::string pad, const TextStyle& look) {
    // `keys` is still needed afterwards, so it is moved only in the next line; the text starts in
    // the keyboard wording.
    const UiBuilder text = parent.text(keys, look);
    return text.with(Dual{std::move(keys), std::move(pad)});
}

} // namespace

TextStyle display_text(float size, Color color) {
    return {.role = FontRole::Display, .size = size, .color = color};
}

TextStyle body_text(float size, Color color) {
    return {.role = FontRole::Body, .size = size, .color = color};
}

TextStyle label_text(float size, Color color) {
    // The spacing grows with the font: size 12 gets 1.68.
    return {.role = FontRole::Label, .size = size, .color = color, .spacing = label_spacing * size};
}

TextStyle over_scene(TextStyle look) {
    look.shadow = TextShadow{.offset = {1.5f, 1.5f}, .color = palette::text_shadow, .ring = 1.0f};
    return look;
}

Style button_style(ButtonLook look) {
    // The outline gets its width and offset here but no colour; `focus_look` colours it later.
    return centered({.width = look.width,
                     .height = look.height,
                     .border = 1,
                     .radius = 4,
                     .fill = look.primary ? palette::gold : palette::button,
                     .border_color = look.primary ? palette::gold_edge : palette::border,
                     .outline = hover_outline});
}

UiBuilder button(UiBuilder parent, std::string_view label, Action action, ButtonLook look) {
    const UiBuilder frame = parent.node(button_style(look)).with(action);
    frame.text(to_upper(label), label_text(look.font_size, look.primary ? palette::ink : palette::off_white));
    return frame;
}

UiBuilder caption(UiBuilder parent, std::string_view text) {
    const UiBuilder row = parent.row({.align = Align::Center, .gap = 8, .pick = Pick::Ignore});
    row.node({.width = 6, .height = 6, .radius = 3, .fill = palette::cyan, .pick = Pick::Ignore});
    row.text(to_upper(text), label_text(12, palette::grey_blue));
    return row;
}

Style card(Style style) {
    // These fields overwrite what the caller set, while others such as the gap and the padding
    // pass through.
    style.border = card_border;
    style.radius = 6;
    style.fill = palette::card;
    style.border_color = palette::border;
    style.outline = {.width = 1, .offset = 3, .color = palette::glow};
    style.shadow = {.offset = {0, 10}, .blur = 28, .color = Color::black.with_alpha(0.5f)};
    return style;
}

UiBuilder dual_text(UiBuilder parent, std::string keys, std::string pad, float font_size) {
    return two_way_text(parent, std::move(keys), std::move(pad), body_text(font_size, palette::grey_blue));
}

Style key_cap_style() {
    // The height is fixed and the width has only a minimum, so a single letter gets a square cap
    // and a longer wording widens it.
    return centered({.height = 24,
                     .min_width = 24,
                     .padding = {0, 7},
                     .border = 1,
                     .radius = 5,
                     .fill = palette::ink.with_alpha(0.75f),
                     .border_color = palette::border,
                     .pick = Pick::Ignore});
}

UiBuilder key_cap(UiBuilder parent, std::string keys, std::string pad) {
    const UiBuilder cap = parent.node(key_cap_style());
    two_way_text(cap, std::move(keys), std::move(pad), body_text(13, palette::key_text));
    return cap;
}

UiBuilder key_hint(UiBuilder parent, std::string keys, std::string pad, std::string description) {
    const UiBuilder row = parent.row({.align = Align::Center, .gap = 6, .pick = Pick::Ignore});
    // Whether a wording is empty has to be read before the next call moves both strings away.
    row.with(Hint{.with_keys = !keys.empty(), .with_pad = !pad.empty()});
    key_cap(row, std::move(keys), std::move(pad));
    row.text(std::move(description), body_text(13, palette::grey_blue));
    return row;
}

} // namespace halvoria
