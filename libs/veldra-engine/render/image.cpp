/*
 * Computes where the levels of a picture lie in one byte vector, fills and frees that vector, and
 * builds smaller levels from larger ones. Offsets are sums of the byte sizes of the levels before,
 * so writing and reading agree only while format, width and height stay as they were. Building the
 * chain reads each level from the one just written: bytes are decoded through a table, averaged as
 * floats, then encoded again.
 */
#include "veldra-engine/render/image.hpp"

#include <algorithm>
#include <array>
#include <bit>

namespace veldra {
namespace {

constexpr std::size_t rgba_bytes = 4;

using DecodeTable = std::array<float, 256>;

// A channel byte has only 256 values, so the decoding is worked out once per chain and not once
// per texel. Alpha never goes through the table.
DecodeTable decode_table(ColorSpace color_space) {
    DecodeTable table{};
    for (std::size_t byte = 0; byte < table.size(); ++byte) {
        const float value = static_cast<float>(byte) / 255;
        table[byte] = color_space == ColorSpace::Srgb ? srgb_to_linear(value) : value;
    }
    return table;
}

/// The mean of the 2x2 source pixels under one pixel of the next level.
Vec4 average_block(const std::uint8_t* source, UVec2 size, UVec2 target, const DecodeTable& decode) {
    // Keeps the colour of wholly transparent areas, which bilinear filtering mixes into their neighbours.
    constexpr float least_weight = 1e-4f;
    // Colours are weighted by opacity, so that a transparent texel hardly tints its neighbours.
    // With one opaque red texel and three clear ones the weights sum to 1.0004, the colour stays
    // almost pure red and alpha becomes 0.25.
    Vec3 color(0);
    float weights = 0;
    float alpha = 0;
    for (const UVec2& corner : {UVec2(0, 0), UVec2(1, 0), UVec2(0, 1), UVec2(1, 1)}) {
        // The clamp matters once a side is down to one texel: offset 1 then falls back to 0, and
        // that texel counts twice.
        const UVec2 at = glm::min(target * 2u + corner, size - 1u);
        const std::uint8_t* texel = source + (std::size_t{at.y} * size.x + at.x) * rgba_bytes;
        const float opacity = texel[3] / 255.0f;
        color += Vec3(decode[texel[0]], decode[texel[1]], decode[texel[2]]) * (opacity + least_weight);
        weights += opacity + least_weight;
        alpha += opacity;
    }
    // `weights` is at least four times `least_weight`, so a wholly clear block does not divide by
    // zero.
    return {color / weights, alpha / 4};
}

} // namespace

std::size_t mip_byte_size(PixelFormat format, UVec2 size) {
    const std::size_t texels = std::size_t{size.x} * size.y;
    // A 5x5 level takes 2x2 blocks, 32 bytes in Bc1, and a 1x1 level still takes a whole block.
    const std::size_t blocks = ((std::size_t{size.x} + 3) / 4) * ((std::size_t{size.y} + 3) / 4);
    switch (format) {
    case PixelFormat::Rgba8: return texels * rgba_bytes;
    case PixelFormat::R8: return texels;
    case PixelFormat::Rg8: return texels * 2;
    case PixelFormat::Bc1: return blocks * 8;
    case PixelFormat::Bc2:
    case PixelFormat::Bc3: return blocks * 16;
    }
    return 0;
}

void Image::note_rows_written(std::uint32_t first, std::uint32_t end) {
    // An `end` past the last row is cut to the height, so callers may round up.
    written_rows.add(first, std::min(end, height));
}

Image Image::rgba8(std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> pixels,
                   ColorSpace color_space) {
    return {.width = width, .height = height, .color_space = color_space, .pixels = std::move(pixels)};
}

Image Image::filled(std::uint32_t width, std::uint32_t height, Color color) {
    const auto bytes = color.to_srgb8();
    std::vector<std::uint8_t> pixels(mip_byte_size(PixelFormat::Rgba8, {width, height}));
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = bytes[i % rgba_bytes];
    return rgba8(width, height, std::move(pixels));
}

Image Image::render_target(std::uint32_t width, std::uint32_t height) {
    return {.width = width, .height = height, .is_render_target = true};
}

void Image::release_pixels() {
    // An image without pixels is not marked as released, since there empty means all zero.
    if (!releases_pixels || pixels.empty()) return;
    // Swapping with a temporary frees the memory; `clear` would keep the capacity.
    std::vector<std::uint8_t>().swap(pixels);
    pixels_released = true;
}

UVec2 Image::mip_size(std::uint32_t level) const {
    // The shift takes the shorter side to zero first: 8x2 at level 2 gives 2x0, which becomes 2x1.
    return glm::max(size() >> level, UVec2(1));
}

std::size_t Image::mip_offset(std::uint32_t level) const {
    std::size_t offset = 0;
    for (std::uint32_t before = 0; before < level; ++before)
        offset += mip_byte_size(format, mip_size(before));
    return offset;
}

Color Image::pixel(std::uint32_t x, std::uint32_t y) const {
    const std::size_t at = (std::size_t{y} * width + x) * rgba_bytes;
    // `x` needs a test of its own, because a column past the width would land in the next row and
    // still be inside the buffer.
    if (x >= width || at + rgba_bytes > pixels.size()) return Color::transparent;
    return Color::srgb8(pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]);
}

void Image::generate_mips() {
    if (format != PixelFormat::Rgba8 || width == 0 || height == 0) return;
    // Halving down to one texel takes as many levels as the longer side has bits: 5 gives 3, with
    // sides 5, 2 and 1.
    mip_count = static_cast<std::uint32_t>(std::bit_width(std::max(width, height)));
    // Keeps the first level and makes room for the rest. It must come before the pointers below
    // are taken, as growing may move the buffer.
    pixels.resize(mip_offset(mip_count));

    const DecodeTable decode = decode_table(color_space);
    for (std::uint32_t level = 1; level < mip_count; ++level) {
        const std::uint8_t* source = pixels.data() + mip_offset(level - 1);
        std::uint8_t* out = pixels.data() + mip_offset(level);
        const UVec2 size = mip_size(level);
        for (std::uint32_t y = 0; y < size.y; ++y) {
            for (std::uint32_t x = 0; x < size.x; ++x) {
                const Vec4 mean = average_block(source, mip_size(level - 1), {x, y}, decode);
                // Mirrors the table: only an sRGB picture was decoded to linear light, so only its
                // mean is converted back.
                const Color stored =
                    color_space == ColorSpace::Srgb ? Color::linear(mean) : Color{mean.x, mean.y, mean.z, mean.w};
                out = std::ranges::copy(stored.to_srgb8(), out).out;
            }
        }
    }
}

} // namespace veldra
