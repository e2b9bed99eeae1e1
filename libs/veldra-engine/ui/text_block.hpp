#pragma once

#include "veldra-engine/ui/flexbox.hpp"
#include "veldra-engine/ui/text.hpp"
#include "veldra-engine/ui/text_shaper.hpp"

#include <memory>
#include <span>

namespace veldra::ui {

/// A shaped text at one size, ready to be broken into lines. Distances are physical pixels.
class TextBlock final : public flex::Content {
public:
    struct Line {
        std::span<const ShapedGlyph> glyphs;
        /// Without the spaces at which it was wrapped.
        float width = 0.0f;
        /// The glyph that starts the next line; past the end after the last line.
        std::size_t next = 0;
    };

    TextBlock(TextShaper& shaper, const Text& text, float scale);

    float narrowest() const override;
    float widest() const override;
    float height_at(float width) const override;
    std::optional<float> baseline() const override;

    float size() const { return size_; }
    float line_height() const;
    float advance(const ShapedGlyph& glyph) const {
        return glyph.advance * size_ + (glyph.starts_letter ? spacing_ : 0);
    }

    /// Calls `visit(line)` from top to bottom. Even an empty text has a line.
    template <class Visit>
    void for_each_line(float width, Visit visit) const {
        for (std::size_t first = 0; first <= shaped_->glyphs.size();) {
            const Line line = break_line(first, width);
            visit(line);
            first = line.next;
        }
    }

private:
    Line break_line(std::size_t first, float width) const;
    float longest_line(float width) const;

    std::shared_ptr<const ShapedText> shaped_;
    float size_;
    float spacing_;
    TextWrap wrap_;
};

} // namespace veldra::ui
