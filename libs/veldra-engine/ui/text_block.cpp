/*
 * Measures shaped text and breaks it into lines at a given width. The constructor fetches glyphs
 * in ems from the shaper and keeps the scaled size and spacing, and every measurement then walks
 * the lines that `break_line` yields one at a time. Nothing is cached between calls, so the same
 * width gives the same lines.
 */
#include "veldra-engine/ui/text_block.hpp"

namespace veldra::ui {
namespace {

constexpr float line_height_in_ems = 1.2f;

/// Pixels by which a line may be too long, so that a text always fits the width it asked for.
constexpr float tolerance = 0.05f;

} // namespace

// The scale goes into size and spacing only, since the glyphs are in ems. Any spacing other than
// zero asks for glyphs without ligatures, which could not be spaced apart.
TextBlock::TextBlock(TextShaper& shaper, const Text& text, float scale)
    : shaped_(shaper.shape(text.value, text.style.role, text.style.spacing != 0.0f)),
      size_(std::max(0.0f, text.style.size * scale)),
      spacing_(text.style.spacing * scale),
      wrap_(text.style.wrap) {}

// At width 0 a line ends at the first break it is allowed, so this is the longest word, or the
// widest letter where words may be split. With `TextWrap::None` it equals `widest`.
float TextBlock::narrowest() const {
    return longest_line(0.0f);
}

float TextBlock::widest() const {
    return longest_line(infinity);
}

float TextBlock::height_at(float width) const {
    float height = 0.0f;
    for_each_line(width, [&](const Line&) { height += line_height(); });
    return height;
}

// The middle of the first line plus the font's own distance. At size 20 a line is 24 high, so the
// baseline lies 12 + 20 * `baseline_below_middle` from the top.
std::optional<float> TextBlock::baseline() const {
    return line_height() / 2.0f + shaped_->baseline_below_middle * size_;
}

float TextBlock::line_height() const {
    return size_ * line_height_in_ems;
}

float TextBlock::longest_line(float width) const {
    float longest = 0.0f;
    for_each_line(width, [&](const Line& line) { longest = std::max(longest, line.width); });
    return longest;
}

// Greedy: remembers the last place to break and returns to it once ink passes the room. With
// `Word`, advances of 10 and width 25, "ab cd" marks a break before "c" at width 20; "c" then
// reaches 40, so the line is "ab ", 20 wide, and the next starts at glyph 3.
TextBlock::Line TextBlock::break_line(std::size_t first, float width) const {
    const std::span<const ShapedGlyph> glyphs = shaped_->glyphs;
    const auto up_to = [&](std::size_t end, float length) {
        return Line{glyphs.subspan(first, end - first), length, end};
    };
    const bool splits_words = wrap_ == TextWrap::Character || wrap_ == TextWrap::WordOrCharacter;
    const float room = wrap_ == TextWrap::None ? infinity : width + tolerance;

    std::optional<Line> whole_words;
    std::optional<Line> whole_letters;
    // `pen` counts spaces and `inked` stops after the last glyph that is not one, so spaces at a
    // wrap neither force a break nor widen the line.
    float pen = 0.0f;
    float inked = 0.0f;
    std::size_t end = first;
    for (; end < glyphs.size() && !glyphs[end].is_line_feed; ++end) {
        const ShapedGlyph& glyph = glyphs[end];
        // Breaks are noted before this glyph's advance is added, so the line ends in front of it.
        // Requiring `end > first` keeps a line from being empty here, which would make
        // `for_each_line` loop forever.
        if (end > first && glyph.starts_word && wrap_ != TextWrap::Character) whole_words = up_to(end, inked);
        if (end > first && glyph.starts_letter && splits_words) whole_letters = up_to(end, inked);
        pen += advance(glyph);
        if (glyph.is_space) continue;
        inked = pen;
        // A break between words wins over one between letters. With no break noted yet the glyph
        // stays and sticks out.
        if (inked > room && (whole_words || whole_letters)) return whole_words ? *whole_words : *whole_letters;
    }
    // Spaces that end a paragraph count where they fit: a player who types one expects to see it.
    return {glyphs.subspan(first, end - first), pen <= room ? pen : inked, end + 1};
}

} // namespace veldra::ui
