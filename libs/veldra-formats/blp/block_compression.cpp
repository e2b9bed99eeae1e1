/*
 * Computes how many bytes a texture level takes and expands BC1, BC2 and BC3 blocks to RGBA8.
 * `decode_bc` pads short input, then walks the level in 4x4 blocks, left to right and top to
 * bottom. `decode_block` splits each block into 64-bit halves; colours are decoded first and alpha
 * is then written over them. The padding relies on `level_byte_size` counting the same blocks as
 * the loop takes.
 */
#include "veldra-formats/blp/block_compression.hpp"

#include "veldra-base/numbers.hpp"
#include "veldra-formats/record.hpp"

#include <algorithm>
#include <array>

namespace veldra::formats {
namespace {

constexpr std::size_t block_side = 4;
constexpr std::size_t pixel_size = 4;
/// A block is a colour half, after an alpha half in BC2 and BC3.
constexpr std::size_t half_size = 8;

using Pixel = std::array<std::uint8_t, pixel_size>;
using BlockPixels = std::array<Pixel, block_side * block_side>;

bool is_block_format(BlpGpuFormat format) {
    return format == BlpGpuFormat::Bc1 || format == BlpGpuFormat::Bc2 || format == BlpGpuFormat::Bc3;
}

std::size_t block_size(BlpGpuFormat format) {
    return format == BlpGpuFormat::Bc1 ? half_size : 2 * half_size;
}

// The top bits are repeated at the bottom so that the full range is reached: red 31 becomes 248 |
// 7 = 255, while 0 stays 0.
Pixel expand_565(std::uint16_t color) {
    const unsigned red = color >> 11;
    const unsigned green = color >> 5 & 0x3F;
    const unsigned blue = color & 0x1F;
    return {static_cast<std::uint8_t>(red << 3 | red >> 2), static_cast<std::uint8_t>(green << 2 | green >> 4),
            static_cast<std::uint8_t>(blue << 3 | blue >> 2), 255};
}

/// The value `step` of `steps` of the way from `a` to `b`.
std::uint8_t between(unsigned a, unsigned b, unsigned step, unsigned steps) {
    return static_cast<std::uint8_t>((a * (steps - step) + b * step) / steps);
}

Pixel between(Pixel a, Pixel b, unsigned step, unsigned steps) {
    return {between(a[0], b[0], step, steps), between(a[1], b[1], step, steps), between(a[2], b[2], step, steps), 255};
}

/// Only in BC1 does the order of the end points select a palette with a transparent entry.
BlockPixels decode_colors(std::uint64_t half, bool may_be_transparent) {
    const auto first = static_cast<std::uint16_t>(half);
    const auto second = static_cast<std::uint16_t>(half >> 16);
    const Pixel a = expand_565(first);
    const Pixel b = expand_565(second);
    // Compares the packed values, not the expanded colours. Equal end points take the transparent
    // palette, yet an all-zero BC1 block is opaque black, because its indices all pick entry 0.
    const auto palette = may_be_transparent && first <= second
                             ? std::array{a, b, between(a, b, 1, 2), Pixel{}}
                             : std::array{a, b, between(a, b, 1, 3), between(a, b, 2, 3)};
    BlockPixels pixels;
    // Each pixel has two index bits, from bit 32 up; pixel 5 takes bits 42 and 43.
    for (std::size_t index = 0; index < pixels.size(); ++index)
        pixels[index] = palette[half >> (32 + 2 * index) & 3];
    return pixels;
}

// Four bits a pixel, lowest first. The factor 17 spreads 0 to 15 over 0 to 255, as 15 * 17 = 255.
void apply_explicit_alpha(std::uint64_t half, BlockPixels& pixels) {
    for (std::size_t index = 0; index < pixels.size(); ++index)
        pixels[index][3] = static_cast<std::uint8_t>((half >> (4 * index) & 0xF) * 17);
}

void apply_interpolated_alpha(std::uint64_t half, BlockPixels& pixels) {
    const auto a = static_cast<std::uint8_t>(half);
    const auto b = static_cast<std::uint8_t>(half >> 8);
    // With five steps the last two entries stay fully transparent and fully opaque.
    std::array<std::uint8_t, 8> palette{a, b, 0, 0, 0, 0, 0, 255};
    const unsigned steps = a > b ? 7 : 5;
    // Seven steps fill entries 2 to 7 and replace the 255; five steps stop at entry 5. With a =
    // 200 and b = 60, entry 2 is (200 * 6 + 60) / 7 = 180.
    for (unsigned step = 1; step < steps; ++step)
        palette[step + 1] = between(a, b, step, steps);
    for (std::size_t index = 0; index < pixels.size(); ++index)
        pixels[index][3] = palette[half >> (16 + 3 * index) & 7];
}

BlockPixels decode_block(BlpGpuFormat format, Record block) {
    const auto first_half = block.get<std::uint64_t>(0);
    if (format == BlpGpuFormat::Bc1) return decode_colors(first_half, true);
    BlockPixels pixels = decode_colors(block.get<std::uint64_t>(half_size), false);
    if (format == BlpGpuFormat::Bc2) {
        apply_explicit_alpha(first_half, pixels);
    } else {
        apply_interpolated_alpha(first_half, pixels);
    }
    return pixels;
}

} // namespace

// Sides are rounded up to whole blocks: a 5x3 level in BC1 takes 2 * 1 * 8 = 16 bytes.
std::size_t level_byte_size(BlpGpuFormat format, std::uint32_t width, std::uint32_t height) {
    if (!is_block_format(format)) return std::size_t{width} * height * pixel_size;
    return div_ceil<std::size_t>(width, block_side) * div_ceil<std::size_t>(height, block_side) * block_size(format);
}

Bytes decode_bc(BlpGpuFormat format, std::uint32_t width, std::uint32_t height, ByteView blocks) {
    if (!is_block_format(format)) return to_bytes(blocks);

    // Owns the lengthened copy that `blocks` then points into, so it has to live until the loop
    // ends.
    Bytes padded;
    if (const std::size_t needed = level_byte_size(format, width, height); blocks.size() < needed) {
        padded = to_bytes(blocks);
        padded.resize(needed);
        blocks = padded;
    }

    Bytes rgba(level_byte_size(BlpGpuFormat::Rgba8, width, height));
    for (std::size_t top = 0; top < height; top += block_side) {
        for (std::size_t left = 0; left < width; left += block_side) {
            const BlockPixels pixels = decode_block(format, Record(blocks));
            blocks = blocks.subspan(block_size(format));
            // Blocks may overhang the right and bottom edges, and only the pixels inside are
            // copied. In a level 6 wide, the second block gives 2 pixels a row.
            const std::size_t row_size = std::min(block_side, width - left) * pixel_size;
            for (std::size_t row = 0; row < std::min(block_side, height - top); ++row)
                std::memcpy(&rgba[((top + row) * width + left) * pixel_size], &pixels[row * block_side], row_size);
        }
    }
    return rgba;
}

} // namespace veldra::formats
