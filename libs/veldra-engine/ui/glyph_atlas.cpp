#include "veldra-engine/ui/glyph_atlas.hpp"

#include "veldra-base/numbers.hpp"
#include "veldra-engine/render/image.hpp"

namespace veldra::ui {
namespace {

constexpr std::size_t most_pages = 8;

/// Sizes and pen positions are told apart to these fractions of a pixel.
constexpr float size_step = 1.0f / 8.0f;
constexpr float shift_step = 1.0f / 4.0f;

/// Above this size, in pixels, nobody sees a glyph move by part of a pixel.
constexpr float largest_shifted_size = 48.0f;

/// Empty pixels between glyphs, so that a rotated one does not filter its neighbour in.
constexpr std::uint32_t gutter = 1;

/// Shelves come in multiples of this height, so that glyphs of similar size share them.
constexpr std::uint32_t shelf_step = 8;

Image blank_page() {
    constexpr std::uint32_t side = GlyphAtlas::page_size;
    return {.width = side,
            .height = side,
            .format = PixelFormat::R8,
            .color_space = ColorSpace::Linear,
            .pixels = std::vector<std::uint8_t>(std::size_t{side} * side)};
}

} // namespace

AtlasGlyph GlyphAtlas::find(Assets<Image>& images, const FontFace& face, std::uint32_t glyph, float size, float shift) {
    const Key key{&face, glyph, saturate_cast<std::uint16_t>(size / size_step + 0.5f),
                  saturate_cast<std::uint16_t>(size > largest_shifted_size ? 0.0f : shift / shift_step)};
    // The map's hash leaves the glyph out of its low bits.
    const std::size_t mixed = key.glyph ^ std::size_t{key.size_steps} << 3 ^ std::size_t{key.shift_steps} << 6 ^
                              reinterpret_cast<std::uintptr_t>(key.face) >> 4;
    Recent& recent = recent_[mixed % recent_count];
    if (recent.key == key) return recent.glyph;
    if (key.size_steps == 0) return {};
    const AtlasGlyph* found = find_value(glyphs_, key);
    recent = {key, found ? *found
                         : glyphs_[key] =
                               add(images, face.draw(glyph, key.size_steps * size_step, key.shift_steps * shift_step))};
    return recent.glyph;
}

bool GlyphAtlas::trim() {
    if (pages_.size() <= most_pages) return false;
    *this = {};
    return true;
}

AtlasGlyph GlyphAtlas::add(Assets<Image>& images, const GlyphBitmap& bitmap) {
    const UVec2 room = bitmap.size + gutter;
    if (bitmap.size.x == 0 || bitmap.size.y == 0 || std::max(room.x, room.y) > page_size - shelf_step) return {};

    Shelf& shelf = shelf_for(images, room);
    const UVec2 corner{shelf.used_width, shelf.top};
    shelf.used_width += room.x;
    Image& page = *images.edit(pages_[shelf.page]);
    for (std::uint32_t row = 0; row < bitmap.size.y; ++row) {
        std::copy_n(bitmap.rows + std::ptrdiff_t{bitmap.pitch} * row, bitmap.size.x,
                    &page.pixels[std::size_t{corner.y + row} * page_size + corner.x]);
    }
    // A page is a mebibyte, and a new glyph a few of its rows.
    page.note_rows_written(corner.y, corner.y + bitmap.size.y);
    return {shelf.page, Vec2(corner), Vec2(bitmap.size), Vec2(bitmap.offset)};
}

GlyphAtlas::Shelf& GlyphAtlas::shelf_for(Assets<Image>& images, UVec2 size) {
    const std::uint32_t height = (size.y + shelf_step - 1) / shelf_step * shelf_step;
    for (Shelf& shelf : shelves_) {
        if (shelf.height == height && shelf.used_width + size.x <= page_size) return shelf;
    }
    std::uint32_t top = shelves_.empty() ? page_size : shelves_.back().top + shelves_.back().height;
    if (top + height > page_size) {
        pages_.push_back(images.add(blank_page()));
        top = gutter;
    }
    return shelves_.emplace_back(Shelf{static_cast<std::uint32_t>(pages_.size() - 1), top, height, gutter});
}

} // namespace veldra::ui
