/*
 * Opens one font file in both FreeType, for drawing, and HarfBuzz, for shaping, over the same
 * bytes. A face is handed out only once FreeType has accepted the file, so the other methods use
 * the handles without testing them. Drawing goes through the face's single glyph slot, and the
 * returned rows point into it.
 */
#include "veldra-engine/ui/font_face.hpp"

#include <freetype/freetype.h>
#include <hb.h>

namespace veldra::ui {
namespace {

/// FreeType counts in sixty-fourths of a pixel.
FT_F26Dot6 to_fixed(float pixels) {
    return std::lround(pixels * 64.0f);
}

} // namespace

void FontFace::Close::operator()(FT_LibraryRec_* library) const {
    // This also frees faces still open on the library, so `face_` must go first. It does, being
    // declared after `library_`.
    FT_Done_FreeType(library);
}

void FontFace::Close::operator()(FT_FaceRec_* face) const {
    FT_Done_Face(face);
}

void FontFace::Close::operator()(hb_font_t* font) const {
    hb_font_destroy(font);
}

std::unique_ptr<FontFace> FontFace::open(std::span<const std::uint8_t> file) {
    auto font = std::make_unique<FontFace>();
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return nullptr;
    font->library_.reset(library);

    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, file.data(), static_cast<FT_Long>(file.size()), 0, &face) != 0) return nullptr;
    font->face_.reset(face);
    if (!FT_IS_SCALABLE(face)) return nullptr;

    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(file.data()), static_cast<unsigned>(file.size()),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* shaping_face = hb_face_create(blob, 0);
    font->shaping_font_.reset(hb_font_create(shaping_face));
    // The font keeps a reference to the face and the face one to the blob, so both live on until
    // the font is destroyed.
    hb_face_destroy(shaping_face);
    hb_blob_destroy(blob);
    return font;
}

bool FontFace::has_glyph(char32_t character) const {
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(shaping_font_.get(), character, &glyph) != 0;
}

float FontFace::ems_per_unit() const {
    return 1.0f / static_cast<float>(face_->units_per_EM);
}

float FontFace::baseline_below_middle() const {
    // The descender is negative below the baseline: 800 and -200 at 1000 units per em give 0.3.
    return static_cast<float>(face_->ascender + face_->descender) * 0.5f * ems_per_unit();
}

GlyphBitmap FontFace::draw(std::uint32_t glyph, float pixels_per_em, float shift) const {
    // At 72 dots to the inch a point is a pixel.
    constexpr FT_UInt resolution = 72;
    // Light hinting sharpens horizontal strokes and leaves widths alone, so shaping need not know the size.
    constexpr FT_Int32 flags = FT_LOAD_RENDER | FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT;

    FT_Vector pen{to_fixed(shift), 0};
    // The transform stays on the face, so it is set for each glyph, even for a shift of zero.
    FT_Set_Transform(face_.get(), nullptr, &pen);
    if (FT_Set_Char_Size(face_.get(), 0, to_fixed(pixels_per_em), resolution, resolution) != 0) return {};
    if (FT_Load_Glyph(face_.get(), glyph, flags) != 0) return {};
    const FT_GlyphSlotRec& slot = *face_->glyph;
    // FreeType measures `bitmap_top` upwards from the baseline, hence the sign.
    return {.offset = {slot.bitmap_left, -slot.bitmap_top},
            .size = {slot.bitmap.width, slot.bitmap.rows},
            .pitch = slot.bitmap.pitch,
            .rows = slot.bitmap.buffer};
}

} // namespace veldra::ui
