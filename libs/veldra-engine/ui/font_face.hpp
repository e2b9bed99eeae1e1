#pragma once

#include "veldra-base/math.hpp"

#include <cstdint>
#include <memory>
#include <span>

// NOLINTBEGIN(readability-identifier-naming): the libraries' own names, declared ahead of their headers.
struct FT_FaceRec_;
struct FT_LibraryRec_;
struct hb_font_t;
// NOLINTEND(readability-identifier-naming)

namespace veldra::ui {

/// The coverage of one glyph. The rows belong to the face and last until it draws the next.
struct GlyphBitmap {
    IVec2 offset{0}; ///< From the pen to the top left corner; y points down.
    UVec2 size{0u};
    int pitch = 0;
    const std::uint8_t* rows = nullptr;
};

/// One font file, open for shaping with HarfBuzz and drawing with FreeType. Main thread only.
class FontFace {
public:
    /// Null when the bytes are no scalable font. They must outlive the face.
    static std::unique_ptr<FontFace> open(std::span<const std::uint8_t> file);

    bool has_glyph(char32_t character) const;

    /// Positions come out in font units, whatever the size of the text.
    hb_font_t* shaping_font() const { return shaping_font_.get(); }
    float ems_per_unit() const;

    /// How far the baseline lies below the middle of a line, in ems.
    float baseline_below_middle() const;

    /// `shift` moves the glyph right by a fraction of a pixel.
    GlyphBitmap draw(std::uint32_t glyph, float pixels_per_em, float shift) const;

private:
    struct Close {
        void operator()(FT_LibraryRec_* library) const;
        void operator()(FT_FaceRec_* face) const;
        void operator()(hb_font_t* font) const;
    };

    std::unique_ptr<FT_LibraryRec_, Close> library_;
    std::unique_ptr<FT_FaceRec_, Close> face_;
    std::unique_ptr<hb_font_t, Close> shaping_font_;
};

} // namespace veldra::ui
