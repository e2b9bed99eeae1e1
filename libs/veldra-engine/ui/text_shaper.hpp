#pragma once

#include "veldra-base/math.hpp"
#include "veldra-engine/ui/typefaces.hpp"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace veldra::ui {

class FontFace;

/// Whether the text is only of characters between which no line may ever break, so that it breaks nowhere inside.
bool holds_no_line_break(std::string_view text);

/// Distances are in ems, so that one shaping serves every size.
struct ShapedGlyph {
    const FontFace* face = nullptr;
    std::uint32_t index = 0;
    float advance = 0.0f;
    Vec2 offset{0.0f};
    /// The first glyph of a letter, as opposed to an accent on it.
    bool starts_letter = false;
    /// Unicode allows a new line to start here.
    bool starts_word = false;
    bool is_space = false;
    bool is_line_feed = false;
};

struct ShapedText {
    std::vector<ShapedGlyph> glyphs;
    float baseline_below_middle = 0.0f;
};

/// Turns texts into glyphs, and remembers the results. What it hands out must not outlive it.
class TextShaper {
public:
    explicit TextShaper(const Typefaces& typefaces);
    ~TextShaper();

    /// Letters that will be `spaced` out form no ligatures.
    std::shared_ptr<const ShapedText> shape(std::string_view text, TextRole role, bool spaced);

    /// The shadow of a role's typeface.
    TextShadow shadow(TextRole role) const;

private:
    struct Role;
    struct Tools;

    std::size_t find_role(TextRole role) const;
    ShapedText shape_anew(std::string_view text, const Role& role, bool spaced);

    /// The first is the engine's own font.
    std::vector<Role> roles_;
    std::unique_ptr<Tools> tools_;
};

} // namespace veldra::ui
