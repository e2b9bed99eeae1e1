/*
 * Builds an image from a colour function and turns an image into a BLP2 file. The source is halved
 * level by level down to 1x1 when mips are wanted. The encoding then picks one of three paths:
 * palette indices, compressed blocks, or raw pixels with red and blue swapped. A palette is built
 * from the finished levels and written before them, so the chain must be complete first. Header
 * space is reserved early, and each level's offset and size are patched in as that level is
 * appended.
 */
#include "standin/writers/texture.hpp"

#include "standin/writers/block_encoder.hpp"
#include "standin/writers/record_writer.hpp"
#include "veldra-base/fatal.hpp"
#include "veldra-base/hash_map.hpp"
#include "veldra-formats/blp/blp.hpp"

#include <algorithm>

namespace standin {
namespace {

using namespace veldra;
using formats::BlpGpuFormat;
using formats::BlpHeader;

constexpr std::size_t pixel_size = 4;
constexpr std::size_t palette_entries = 256;

// The header fields that tell a reader how levels are stored. `blocks` is not written to the file:
// it selects the block encoder and matters only when `compression` is `dxt`.
struct Layout {
    std::uint8_t compression = 0;
    std::uint8_t alpha_depth = 0;
    std::uint8_t alpha_type = 0;
    BlpGpuFormat blocks = BlpGpuFormat::Rgba8;
};

Layout layout_of(TextureEncoding encoding) {
    switch (encoding) {
    case TextureEncoding::Bc1: return {BlpHeader::dxt, 1, 0, BlpGpuFormat::Bc1};
    case TextureEncoding::Bc2: return {BlpHeader::dxt, 8, BlpHeader::alpha_bc2, BlpGpuFormat::Bc2};
    case TextureEncoding::Bc3: return {BlpHeader::dxt, 8, BlpHeader::alpha_bc3, BlpGpuFormat::Bc3};
    case TextureEncoding::Palette: return {BlpHeader::palettised, 0};
    case TextureEncoding::PaletteAlpha1: return {BlpHeader::palettised, 1};
    case TextureEncoding::PaletteAlpha4: return {BlpHeader::palettised, 4};
    case TextureEncoding::PaletteAlpha8: return {BlpHeader::palettised, 8};
    case TextureEncoding::Bgra: break;
    }
    return {BlpHeader::bgra, 8};
}

// Clamps coordinates to the last column and row, so `halve` may ask for x + 1 on a side of 1 pixel
// and get the same pixel again. Both sides must be at least 1, or the subtraction wraps around.
Vec4 pixel_at(const RgbaImage& image, std::uint32_t x, std::uint32_t y) {
    const std::size_t index = std::size_t{std::min(y, image.height - 1)} * image.width + std::min(x, image.width - 1);
    const ByteView pixel = ByteView(image.pixels).subspan(index * pixel_size);
    return Vec4(pixel[0], pixel[1], pixel[2], pixel[3]) / 255.0f;
}

void push_pixel(RgbaImage& image, Vec4 color) {
    image.pixels.insert(image.pixels.end(),
                        {unit_byte(color.r), unit_byte(color.g), unit_byte(color.b), unit_byte(color.a)});
}

/// Squaring stands in for the sRGB curve, which is near enough for an average.
Vec4 average(const std::array<Vec4, 4>& pixels) {
    // Lets a wholly transparent area keep its colour, which filtering mixes into the visible pixels beside it.
    constexpr float least_weight = 0.001f;
    // Colour is weighted by opacity, alpha is a plain mean. One opaque white pixel among three
    // transparent black ones gives a weight of 1.004 and light of 1.001, so the result stays
    // nearly white at alpha 0.25.
    Vec3 light(0.0f);
    float weight = 0.0f;
    float alpha = 0.0f;
    for (const Vec4& pixel : pixels) {
        light += Vec3(pixel * pixel) * (pixel.a + least_weight);
        weight += pixel.a + least_weight;
        alpha += pixel.a / 4.0f;
    }
    return {sqrt(light / weight), alpha};
}

// An odd side drops its last column or row: width 5 becomes 2, made from columns 0 to 3. A side of
// 1 stays 1.
RgbaImage halve(const RgbaImage& image) {
    RgbaImage half{std::max(image.width / 2, 1u), std::max(image.height / 2, 1u), {}};
    for (std::uint32_t y = 0; y < 2 * half.height; y += 2) {
        for (std::uint32_t x = 0; x < 2 * half.width; x += 2) {
            push_pixel(half, average({pixel_at(image, x, y), pixel_at(image, x + 1, y), pixel_at(image, x, y + 1),
                                      pixel_at(image, x + 1, y + 1)}));
        }
    }
    return half;
}

/// At most 256 colours for all levels of a texture, found by halving the widest box of colours again and again.
class Palette {
public:
    // The boxes are views into `colors`, which splitting reorders in place, so that vector must
    // not grow while they exist.
    explicit Palette(std::span<const RgbaImage> levels) {
        std::vector<Rgb> colors = distinct_colors(levels);
        std::vector<Box> boxes{Box::around(colors)};
        while (boxes.size() < palette_entries) {
            Box& widest = *std::ranges::max_element(boxes, {}, &Box::extent);
            // Colours are distinct, so a widest extent of zero means each box holds a single
            // colour and nothing is left to split.
            if (widest.extent() == 0.0f) break;
            boxes.push_back(widest.split_off());
        }
        for (const Box& box : boxes) {
            for (const Rgb color : box.colors)
                index_of_[color] = static_cast<std::uint8_t>(entries_.size());
            entries_.push_back(bgra(box.bounds.center()));
        }
        // Unused entries are filled up, because the table has a fixed size and the level data
        // follows it directly.
        entries_.resize(palette_entries);
    }

    [[nodiscard]] ByteView entries() const { return raw_bytes(entries_); }
    // Alpha is masked off before the lookup. Only colours from the levels given to the constructor
    // are known, so mip levels must be included there: averaging makes new colours.
    [[nodiscard]] std::uint8_t index_of(std::uint32_t rgba) const { return index_of_.at(rgba & rgb_mask); }

private:
    /// Red in the lowest byte.
    using Rgb = std::uint32_t;
    static constexpr Rgb rgb_mask = 0xFFFFFF;

    // Blue is not masked, so the top byte must already be clear.
    static Vec3 channels(Rgb color) { return Vec3(color & 0xFF, color >> 8 & 0xFF, color >> 16) / 255.0f; }

    struct Box {
        std::span<Rgb> colors;
        Aabb bounds;

        static Box around(std::span<Rgb> colors) {
            Box box{colors, {}};
            for (const Rgb color : colors)
                box.bounds.extend(channels(color));
            return box;
        }

        [[nodiscard]] float extent() const { return max_element(bounds.size()); }

        // Keeps the lower part of the longest axis and returns the upper. The cut is at the middle
        // of the range, not the median: reds 0, 10 and 200 split at 100 into {0, 10} and {200}.
        // The extent must be above zero, so that both parts get a colour.
        Box split_off() {
            int axis = 0;
            while (bounds.size()[axis] != extent())
                ++axis;
            const float middle = bounds.center()[axis];
            const std::span<Rgb> upper =
                std::ranges::partition(colors, [&](Rgb color) { return channels(color)[axis] < middle; });
            *this = around(colors.first(colors.size() - upper.size()));
            return around(upper);
        }
    };

    // Uses `index_of_` as the set of colours seen; the indices stored here are placeholders that
    // the constructor overwrites.
    std::vector<Rgb> distinct_colors(std::span<const RgbaImage> levels) {
        std::vector<Rgb> colors;
        for (const RgbaImage& level : levels) {
            for (ByteReader pixels(level.pixels); !pixels.at_end();) {
                const Rgb color = pixels.u32() & rgb_mask;
                if (index_of_.try_emplace(color).second) colors.push_back(color);
            }
        }
        return colors;
    }

    std::vector<std::array<std::uint8_t, pixel_size>> entries_;
    HashMap<Rgb, std::uint8_t> index_of_;
};

/// One index a pixel, then the alpha values packed from the low bits up.
Bytes encode_palettised(const RgbaImage& image, const Palette& palette, unsigned alpha_depth) {
    const std::size_t count = image.pixels.size() / pixel_size;
    Bytes level(count + (count * alpha_depth + 7) / 8);
    ByteReader pixels(image.pixels);
    for (std::size_t pixel = 0; pixel < count; ++pixel) {
        const std::uint32_t rgba = pixels.u32();
        level[pixel] = palette.index_of(rgba);
        if (alpha_depth == 0) continue;
        // Scales 0 to 255 onto the depth's range, rounding to nearest. At 1 bit, 127 gives 0 and
        // 128 gives 1; at 4 bits, 128 gives 8.
        const unsigned alpha = ((rgba >> 24) * ((1u << alpha_depth) - 1) + 127) / 255;
        // Depths of 1, 4 and 8 divide a byte evenly, so no value straddles two bytes. At 4 bits,
        // pixel 3 starts at bit 12: the high half of the second alpha byte.
        const std::size_t bit = pixel * alpha_depth;
        level[count + bit / 8] |= static_cast<std::uint8_t>(alpha << bit % 8);
    }
    return level;
}

Bytes encode_level(const RgbaImage& image, const Layout& layout, const std::optional<Palette>& palette) {
    if (palette) return encode_palettised(image, *palette, layout.alpha_depth);
    if (layout.compression == BlpHeader::dxt) return encode_blocks(image, layout.blocks);
    Bytes level = image.pixels;
    for (std::size_t red = 0; red < level.size(); red += pixel_size)
        std::swap(level[red], level[red + 2]);
    return level;
}

} // namespace

// Pixels are appended row by row from the top. At width 4, the horizontal coordinates are 0.125,
// 0.375, 0.625 and 0.875.
RgbaImage paint_image(std::uint32_t width, std::uint32_t height, const std::function<Vec4(Vec2)>& color_at) {
    RgbaImage image{width, height, {}};
    image.pixels.reserve(std::size_t{width} * height * pixel_size);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x)
            push_pixel(image, color_at((Vec2(x, y) + 0.5f) / Vec2(width, height)));
    }
    return image;
}

Bytes write_texture(const RgbaImage& image, TextureOptions options) {
    // Byte positions of two tables in the header, one 32-bit slot per level. The 64 bytes between
    // them hold 16 offsets, enough for the full chain of a side up to 65535.
    constexpr std::size_t offset_table = 20;
    constexpr std::size_t size_table = 84;
    // Also rules out a zero side, which `pixel_at` cannot handle. The product is taken in `size_t`
    // so that it does not wrap at 32 bits.
    ensure(!image.pixels.empty() && image.pixels.size() == std::size_t{image.width} * image.height * pixel_size,
           "a texture's pixels do not match its size");
    ensure(std::max(image.width, image.height) <= BlpHeader::max_side, "a texture is too large");

    std::vector<RgbaImage> levels{image};
    // Runs until both sides are 1, so 8x2 gives 4x1, 2x1 and 1x1 after it.
    while (options.mips && (levels.back().width > 1 || levels.back().height > 1))
        levels.push_back(halve(levels.back()));

    const Layout layout = layout_of(options.encoding);
    RecordWriter file;
    file.put(four_cc("BLP2"), 1u, layout.compression, layout.alpha_depth, layout.alpha_type, options.mips, image.width,
             image.height)
        .pad_to(BlpHeader::stored_size);

    std::optional<Palette> palette;
    if (layout.compression == BlpHeader::palettised) file.bytes(palette.emplace(levels).entries());

    for (std::size_t level = 0; level < levels.size(); ++level) {
        const Bytes data = encode_level(levels[level], layout, palette);
        // The current file size is where this level will start, so the offset must be patched
        // before the data is appended.
        file.patch(offset_table + level * sizeof(std::uint32_t), static_cast<std::uint32_t>(file.size()));
        file.patch(size_table + level * sizeof(std::uint32_t), static_cast<std::uint32_t>(data.size()));
        file.bytes(data);
    }
    return file.take();
}

} // namespace standin
