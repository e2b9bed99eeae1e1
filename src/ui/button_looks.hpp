// How a button shows that the pointer or the gamepad focus is on it. Both devices give the same look.
#pragma once

#include "base/prelude.hpp"
#include "ui/marks.hpp"
#include "veldra-engine/ui/style.hpp"

namespace halvoria {

/// What a button's look depends on besides its own colours.
struct ButtonKind {
    bool primary = false;
    const OwnGround* own = nullptr;
};

/// A fill of exactly this gold is a choice that a screen shows as taken: it keeps its fill like a `Primary`.
bool keeps_its_fill(const Style& style, ButtonKind kind);

/// The button under the pointer, or with the gamepad focus.
Style focus_look(Style style, ButtonKind kind);

Style rest_look(Style style, ButtonKind kind);

} // namespace halvoria
