/*
 * Works out a button's lit and resting look from a copy of its current style, changing only the
 * fill and the outline's colour.
 */
#include "ui/button_looks.hpp"

#include "ui/palette.hpp"

namespace halvoria {
namespace {

/// Around a gold button, where a cyan glow would not show.
constexpr Color gold_focus_outline = palette::off_white.with_alpha(0.6f);

} // namespace

bool keeps_its_fill(const Style& style, ButtonKind kind) {
    return kind.primary || style.fill == palette::gold;
}

Style focus_look(Style style, ButtonKind kind) {
    // `own` is asked first, so its colours win even on a `primary` button.
    if (kind.own) {
        style.fill = kind.own->hover;
    } else if (keeps_its_fill(style, kind)) {
        style.outline.color = gold_focus_outline;
    } else {
        style.fill = palette::button_hover;
        style.outline.color = palette::glow;
    }
    return style;
}

Style rest_look(Style style, ButtonKind kind) {
    // Cleared for every kind, since only the lit look colours it.
    style.outline.color = Color::transparent;
    if (kind.own) {
        style.fill = kind.own->rest;
    } else if (!keeps_its_fill(style, kind)) {
        style.fill = palette::button;
    }
    return style;
}

} // namespace halvoria
