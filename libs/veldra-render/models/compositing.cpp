/*
 * Paints textures for a character on the CPU by laying decoded images over one another, one
 * picture for each texture type. The work starts in `compose_character_textures`, which takes the
 * ordered list from `list_coats`, loads each image and has `blit_texture` blend it into the
 * picture of its type. The order matters, since each blend reads back what earlier ones left in
 * the picture. Only when all coats are on does `build_mip_chain` turn the pictures into textures.
 * The cape skips the painting and is used as it was loaded.
 */
#include "veldra-render/models/compositing.hpp"

#include "veldra-base/hash_map.hpp"
#include "veldra-base/log.hpp"
#include "veldra-formats/blp/blp.hpp"

#include <algorithm>
#include <map>

namespace veldra::render {
namespace {

constexpr Logger logger{"veldra_render::character"};

constexpr std::size_t bytes_per_pixel = 4;
constexpr int section_mask_bits = 32;

// The byte offset of a pixel in tightly packed rows. With `x` 0 and `y` equal to the height it
// gives the byte length of the whole image, which `blit_texture` uses as its size check.
std::size_t pixel_offset(UVec2 size, std::size_t x, std::size_t y) {
    return (y * size.x + x) * bytes_per_pixel;
}

Vec4 read_pixel(const std::uint8_t* pixel) {
    return Vec4(pixel[0], pixel[1], pixel[2], pixel[3]) / 255.0f;
}

// The clamp is needed because `Add` and `Multiply2x` can go above 1, which would not fit in a
// byte.
void write_pixel(std::uint8_t* pixel, Vec4 color) {
    for (int channel = 0; channel < 4; ++channel) {
        // NOLINTNEXTLINE(bugprone-incorrect-roundings): the value is clamped to be positive, where this is rounding.
        pixel[channel] = static_cast<std::uint8_t>(clamp01(color[channel]) * 255.0f + 0.5f);
    }
}

/// Multiplies where `selector` is dark and screens where it is light.
Vec3 contrast_blend(Vec3 selector, Vec3 other) {
    // Both formulas give `other` at a selector of 0.5, so there is no jump where they meet. With
    // `other` 0.5, a selector of 0.25 gives 0.25 and one of 0.75 gives 0.75. The choice is made
    // for each channel by itself.
    const Vec3 screened = 1.0f - 2.0f * (1.0f - selector) * (1.0f - other);
    return glm::mix(2.0f * selector * other, screened, greaterThanEqual(selector, Vec3(0.5f)));
}

Vec4 blend_pixel(Vec4 source, Vec4 below, LayerBlend blend) {
    const Vec3 top(source);
    const Vec3 base(below);
    // Moves the colour below towards `target` by the source's alpha and keeps the alpha below. For
    // `Multiply` with top 0.5, base 0.8 and alpha 0.5, the target is 0.4 and the result 0.6.
    const auto towards = [&](Vec3 target) { return Vec4(base + source.a * (target - base), below.a); };
    switch (blend) {
    case LayerBlend::None:
    case LayerBlend::Replace: return source;
    case LayerBlend::Add: return {base + source.a * top, below.a};
    case LayerBlend::Multiply: return towards(top * base);
    case LayerBlend::Multiply2x: return towards(2.0f * top * base);
    // `Overlay` and `HardLight` share one formula with the arguments swapped: here the colour
    // below selects, there the one on top.
    case LayerBlend::Overlay: return towards(contrast_blend(base, top));
    case LayerBlend::Screen: return towards(1.0f - (1.0f - top) * (1.0f - base));
    case LayerBlend::HardLight: return towards(contrast_blend(top, base));
    case LayerBlend::Alpha: break;
    }
    // Numbers without an enumerator match no case and end up here too. Unlike the other mixes,
    // this one can raise the alpha, so that a coat becomes visible on the transparent picture.
    return {Vec3(towards(top)), std::max(below.a, source.a)};
}

/// The two source texels between which a pixel falls, along one axis.
struct Tap {
    std::size_t low = 0;
    std::size_t high = 0;
    // The weight of `high`; at 0 only `low` counts.
    float fraction = 0.0f;
};

/// For the pixels of a span of `length` from `start` that lie before `edge`.
std::vector<Tap> taps_along(std::uint32_t start, std::uint32_t length, std::uint32_t edge, std::uint32_t texels) {
    // A span that starts at or past the edge gets no taps, so nothing is painted. A negative
    // corner has become a huge unsigned number by now and ends the same way.
    std::vector<Tap> taps(start < edge ? std::min(length, edge - start) : 0);
    const auto source_length = static_cast<float>(texels);
    // Clamping comes before the cast, because converting a negative float to an unsigned integer
    // is undefined.
    const auto texel = [&](float at) { return static_cast<std::size_t>(std::clamp(at, 0.0f, source_length - 1.0f)); };
    for (std::size_t i = 0; i < taps.size(); ++i) {
        // Pixel centres are mapped to texel centres. Stretching 2 texels over 4 pixels gives
        // -0.25, 0.25, 0.75 and 1.25; the first and last have both taps clamped to the same border
        // texel. The full `length` is used even if the span is cut, so cutting does not change the
        // scale.
        const float at = (static_cast<float>(i) + 0.5f) / static_cast<float>(length) * source_length - 0.5f;
        const float whole = std::floor(at);
        taps[i] = {texel(whole), texel(whole + 1.0f), at - whole};
    }
    return taps;
}

Vec4 sample_bilinear(const std::uint8_t* texels, UVec2 size, const Tap& x, const Tap& y) {
    const auto at = [&](std::size_t column, std::size_t row) {
        return read_pixel(texels + pixel_offset(size, column, row));
    };
    // The common case: a texture that was made for its section.
    if (x.fraction == 0.0f && y.fraction == 0.0f) return at(x.low, y.low);
    return lerp(lerp(at(x.low, y.low), at(x.high, y.low), x.fraction),
                lerp(at(x.low, y.high), at(x.high, y.high), x.fraction), y.fraction);
}

// Bilinear sampling reads only two texels along an axis, so a much larger level would have texels
// skipped. For an area of 100 by 200, a 512 by 512 texture gives level 1 (256), as level 2 (128)
// is too low. A texture smaller than the area stays at level 0 and is stretched.
std::size_t smallest_level_covering(const DecodedTexture& texture, UVec2 size) {
    std::size_t level = 0;
    while (level + 1 < texture.levels.size() && all(greaterThanEqual(texture.level_size(level + 1), size))) {
        ++level;
    }
    return level;
}

// Averages blocks of 2 by 2 pixels, rounding down. A side of 1 stays 1, and the clamp in `source`
// then reads its only row or column twice.
Composite halved(const Composite& picture) {
    Composite half(glm::max(picture.size / 2u, 1u));
    const auto source = [&](std::uint32_t x, std::uint32_t y) {
        return &picture.pixels[pixel_offset(picture.size, std::min(x, picture.size.x - 1),
                                            std::min(y, picture.size.y - 1))];
    };
    std::uint8_t* out = half.pixels.data();
    for (std::uint32_t y = 0; y < 2 * half.size.y; y += 2) {
        for (std::uint32_t x = 0; x < 2 * half.size.x; x += 2) {
            const std::uint8_t* quad[] = {source(x, y), source(x + 1, y), source(x, y + 1), source(x + 1, y + 1)};
            for (std::size_t c = 0; c < bytes_per_pixel; ++c) {
                *out++ = static_cast<std::uint8_t>((quad[0][c] + quad[1][c] + quad[2][c] + quad[3][c]) / 4);
            }
        }
    }
    return half;
}

/// One texture to be painted.
struct Coat {
    std::uint32_t file = 0;
    std::uint32_t texture_type = 0;
    std::vector<data::TextureSection> areas;
    LayerBlend blend = LayerBlend::Alpha;
    std::int32_t layer = 0;
};

/// A damaged table must not size an allocation.
UVec2 picture_size(const data::ChrModelInfo& layout) {
    return glm::clamp(UVec2(layout.layout_width, layout.layout_height), 1u, formats::BlpHeader::max_side);
}

std::vector<data::TextureSection> areas_of(const data::TextureLayer& layer, const data::ChrModelInfo& layout) {
    // A negative mask means the whole picture rather than a set of sections.
    if (layer.section_mask < 0) {
        const IVec2 size(picture_size(layout));
        return {{0, 0, size.x, size.y}};
    }
    std::vector<data::TextureSection> areas;
    for (int type = 0; type < section_mask_bits; ++type) {
        const data::TextureSection* section = find_value(layout.sections, type);
        // Bit n selects section type n, so a mask of 5 selects types 0 and 2. Types that the
        // layout lacks are passed over.
        if (section && (layer.section_mask >> type & 1)) areas.push_back(*section);
    }
    return areas;
}

/// In painting order: the customisation layer by layer, then the clothes.
std::vector<Coat> list_coats(const data::ChrModelInfo& layout, const CharacterPaint& paint) {
    std::vector<Coat> coats;
    for (const auto& [target, file] : paint.materials) {
        const auto layer = std::ranges::find_if(layout.layers, [&](const data::TextureLayer& candidate) {
            return candidate.targets[0] == target || candidate.targets[1] == target;
        });
        // A material whose target no layer takes is dropped without a warning.
        if (layer == layout.layers.end()) continue;
        coats.push_back(
            {file, layer->texture_type, areas_of(*layer, layout), LayerBlend{layer->blend_mode}, layer->layer});
    }
    // Stable, so materials on the same layer keep their order in `paint`. The clothes are added
    // only after the sort, or their default layer of 0 would put them among the customisation.
    std::ranges::stable_sort(coats, {}, &Coat::layer);

    for (const auto& [type, file] : paint.item_sections) {
        if (const auto* section = find_value(layout.sections, type))
            coats.push_back({file, texture_type::body, {*section}});
    }
    return coats;
}

} // namespace

void blit_texture(Composite& picture, const DecodedTexture& texture, const data::TextureSection& area,
                  LayerBlend blend) {
    if (area.width <= 0 || area.height <= 0 || texture.levels.empty()) return;
    const UVec2 corner(area.x, area.y);
    const UVec2 size(area.width, area.height);
    const std::size_t level = smallest_level_covering(texture, size);
    const UVec2 source_size = texture.level_size(level);
    const Bytes& source = texture.levels[level];
    // A level with fewer bytes than its size calls for is not painted, as sampling would read past
    // its end.
    if (source.size() < pixel_offset(source_size, 0, source_size.y)) return;

    const std::vector<Tap> columns = taps_along(corner.x, size.x, picture.size.x, source_size.x);
    const std::vector<Tap> rows = taps_along(corner.y, size.y, picture.size.y, source_size.y);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (std::size_t column = 0; column < columns.size(); ++column) {
            std::uint8_t* pixel = &picture.pixels[pixel_offset(picture.size, corner.x + column, corner.y + row)];
            const Vec4 color = sample_bilinear(source.data(), source_size, columns[column], rows[row]);
            write_pixel(pixel, blend_pixel(color, read_pixel(pixel), blend));
        }
    }
}

DecodedTexture build_mip_chain(Composite picture) {
    DecodedTexture texture{.width = picture.size.x, .height = picture.size.y};
    while (picture.size.x > 1 || picture.size.y > 1) {
        // The smaller picture is computed before `std::exchange` hands out the larger one. An 8 by
        // 2 picture gives levels of 8 by 2, 4 by 1, 2 by 1 and 1 by 1, the last pushed after the
        // loop.
        texture.levels.push_back(std::exchange(picture, halved(picture)).pixels);
    }
    texture.levels.push_back(std::move(picture.pixels));
    return texture;
}

TextureOverrides compose_character_textures(const casc::CascStorage& storage, const TextureCacheFolder& cache,
                                            const data::ChrModelInfo& layout, const CharacterPaint& paint,
                                            std::string_view name) {
    std::map<std::uint32_t, Composite> pictures;
    for (const Coat& coat : list_coats(layout, paint)) {
        const Loaded<DecodedTexture> texture = load_blp_cached(storage, cache, coat.file);
        if (!texture) {
            logger.warn("{}: {}", name, texture.error().text());
            continue;
        }
        // The picture is made only once a texture has loaded, so a type whose coats all fail gets
        // no override.
        Composite& picture = pictures.try_emplace(coat.texture_type, picture_size(layout)).first->second;
        for (const data::TextureSection& area : coat.areas) {
            blit_texture(picture, *texture, area, coat.blend);
        }
    }

    TextureOverrides textures;
    for (auto& [type, picture] : pictures) {
        textures[type] = std::make_shared<DecodedTexture>(build_mip_chain(std::move(picture)));
    }
    if (!paint.cape) return textures;
    if (auto cape = load_blp_cached(storage, cache, *paint.cape)) {
        // Replaces a picture that was painted for the same type.
        textures[texture_type::object] = std::make_shared<DecodedTexture>(*std::move(cape));
    } else {
        logger.warn("{}: cape: {}", name, cape.error().text());
    }
    return textures;
}

} // namespace veldra::render
