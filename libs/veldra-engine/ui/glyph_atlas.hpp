#pragma once

#include "veldra-base/hash_map.hpp"
#include "veldra-engine/assets/assets.hpp"
#include "veldra-engine/ui/font_face.hpp"

#include <array>
#include <vector>

namespace veldra {
struct Image;
}

namespace veldra::ui {

/// Where a glyph's coverage lies in the atlas, in pixels. A blank glyph has no size.
struct AtlasGlyph {
    std::uint32_t page = 0;
    Vec2 corner{0.0f};
    Vec2 size{0.0f};
    Vec2 offset{0.0f}; ///< From the pen.
};

/// Draws each glyph once for each size, onto shelves in one-channel pictures.
class GlyphAtlas {
public:
    static constexpr std::uint32_t page_size = 1024;

    /// `shift` is the pen's distance from the pixel to its left.
    AtlasGlyph find(Assets<Image>& images, const FontFace& face, std::uint32_t glyph, float size, float shift);

    const Handle<Image>& page(std::uint32_t index) const { return pages_[index]; }

    /// Starts afresh once texts of ever new sizes have filled too many pages, and says whether it did. Call it between
    /// two paintings.
    bool trim();

private:
    struct Key {
        const FontFace* face;
        std::uint32_t glyph;
        std::uint16_t size_steps;
        std::uint16_t shift_steps;

        bool operator==(const Key&) const = default;
        friend std::size_t hash_value(const Key& key) {
            return reinterpret_cast<std::uintptr_t>(key.face) ^
                   (std::uint64_t{key.glyph} << 44 | std::uint64_t{key.size_steps} << 28 | key.shift_steps);
        }
    };

    struct Shelf {
        std::uint32_t page;
        std::uint32_t top;
        std::uint32_t height;
        std::uint32_t used_width;
    };

    AtlasGlyph add(Assets<Image>& images, const GlyphBitmap& bitmap);
    Shelf& shelf_for(Assets<Image>& images, UVec2 size);

    /// The glyphs found last, in the place that their key's hash gives: a text is painted up to ten times over for its
    /// shadow, with the same glyphs each time, and these stay in the processor's cache where the map does not.
    struct Recent {
        Key key{};
        AtlasGlyph glyph;
    };
    static constexpr std::size_t recent_count = 256;

    HashMap<Key, AtlasGlyph> glyphs_;
    std::array<Recent, recent_count> recent_{};
    std::vector<Shelf> shelves_;
    std::vector<Handle<Image>> pages_;
};

} // namespace veldra::ui
