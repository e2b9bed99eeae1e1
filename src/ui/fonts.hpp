#pragma once

#include "base/prelude.hpp"

#include <cstdint>

namespace veldra {
class Typefaces;
}

namespace halvoria {

/// A text names its role, never a font: Anton for titles and figures, Barlow for sentences, Barlow Condensed for
/// labels. All three bring the kit's text shadow; `.shadow = TextShadow{}` takes it away.
enum class FontRole : std::uint8_t { Display, Body, Label };

/// System, once at start: gives each role its embedded font. Texts spawned before take it in the same frame.
void load_fonts(Typefaces& typefaces);

} // namespace halvoria
