/*
 * Splits a picture into 4 by 4 pixel blocks, row by row, and packs each into one or two 64-bit
 * halves. The colour half comes from a line fitted through the block's colours: its ends are
 * rounded to 16 bits, then each pixel picks an entry between the rounded ends. BC2 and BC3 put an
 * alpha half before it. No state passes from one block to the next.
 */
#include "standin/writers/block_encoder.hpp"

#include "veldra-base/math.hpp"
#include "veldra-base/numbers.hpp"

#include <algorithm>
#include <array>

namespace standin {
namespace {

using namespace veldra;
using formats::BlpGpuFormat;

constexpr std::uint32_t block_side = 4;
constexpr int axis_refinements = 4;

/// Channels run from 0 to 255.
struct Block {
    std::array<Vec3, block_side * block_side> colors;
    std::array<std::uint8_t, block_side * block_side> alphas{};
};

/// A block that overhangs the picture repeats its edge.
Block block_at(const RgbaImage& image, std::uint32_t left, std::uint32_t top) {
    Block block;
    for (std::uint32_t index = 0; index < block.colors.size(); ++index) {
        // Holding x at the last column keeps the read inside the picture: at width 5, the block at
        // left 4 takes column 4 four times.
        const std::size_t x = std::min(left + index % block_side, image.width - 1);
        const std::size_t y = std::min(top + index / block_side, image.height - 1);
        const ByteView pixel = ByteView(image.pixels).subspan((y * image.width + x) * 4);
        block.colors[index] = Vec3(pixel[0], pixel[1], pixel[2]);
        block.alphas[index] = pixel[3];
    }
    return block;
}

/// The ends of the line along which the colours spread most, found by power iteration.
std::pair<Vec3, Vec3> fit_line(std::span<const Vec3> colors) {
    Vec3 mean(0.0f);
    for (const Vec3& color : colors)
        mean += color / static_cast<float>(colors.size());

    Mat3 covariance(0.0f);
    Vec3 axis(0.0f);
    for (const Vec3& color : colors) {
        covariance += outerProduct(color - mean, color - mean);
        if (length_squared(color - mean) > length_squared(axis)) axis = color - mean;
    }
    // The start is the colour farthest from the mean. In a block of one colour the axis stays
    // zero, so both ends are the mean.
    for (int step = 0; step < axis_refinements; ++step)
        axis = normalize_or_zero(covariance * axis);

    float low = 0.0f;
    float high = 0.0f;
    for (const Vec3& color : colors) {
        low = std::min(low, dot(color - mean, axis));
        high = std::max(high, dot(color - mean, axis));
    }
    return {mean + axis * low, mean + axis * high};
}

std::uint16_t to_565(Vec3 color) {
    // The added half rounds to the nearest level: a red of 128 becomes 16 of 31, which from_565
    // turns back into about 131.6.
    const UVec3 levels(glm::clamp(color / 255.0f, 0.0f, 1.0f) * Vec3(31, 63, 31) + 0.5f);
    return static_cast<std::uint16_t>(levels.r << 11 | levels.g << 5 | levels.b);
}

Vec3 from_565(std::uint16_t color) {
    return Vec3(color >> 11, color >> 5 & 63, color & 31) / Vec3(31, 63, 31) * 255.0f;
}

/// The palette entry that lies `fraction` of the way between the end points. Entries 0 and 1 are the ends themselves.
std::uint64_t palette_index(float fraction, unsigned steps) {
    // With 3 steps, a fraction of 0.4 gives step 1 and so entry 2. Rounded end points can leave a
    // pixel beyond either end, hence the limits.
    const unsigned step = std::min(saturate_cast<unsigned>(fraction * static_cast<float>(steps) + 0.5f), steps);
    if (step == steps) return 1;
    return step == 0 ? 0 : step + 1;
}

std::uint64_t encode_colors(const Block& block, bool may_cut_out) {
    constexpr std::uint64_t transparent_index = 3;
    const auto is_cut_out = [&](std::uint8_t alpha) { return may_cut_out && alpha < 128; };
    const bool cuts_out = std::ranges::any_of(block.alphas, is_cut_out);

    // The order of the end points tells the decoder whether the palette has a transparent entry.
    const auto [from, to] = fit_line(block.colors);
    std::uint16_t first = to_565(from);
    std::uint16_t second = to_565(to);
    if ((first < second) != cuts_out) std::swap(first, second);

    const Vec3 start = from_565(first);
    const Vec3 line = from_565(second) - start;
    std::uint64_t half = first | std::uint64_t{second} << 16;
    for (std::size_t index = 0; index < block.colors.size(); ++index) {
        // Equal ends leave no line to divide by. Entry 0 is then right, as it is the first end in
        // either kind of palette.
        const float fraction = first == second ? 0.0f : dot(block.colors[index] - start, line) / length_squared(line);
        const std::uint64_t entry =
            is_cut_out(block.alphas[index]) ? transparent_index : palette_index(fraction, cuts_out ? 2 : 3);
        half |= entry << (32 + 2 * index);
    }
    return half;
}

std::uint64_t encode_explicit_alpha(const Block& block) {
    std::uint64_t half = 0;
    // Adding 8 rounds to the nearest of 16 levels: 100 gives 108 / 17 = 6, which stands for 102.
    for (std::size_t index = 0; index < block.alphas.size(); ++index)
        half |= std::uint64_t{(block.alphas[index] + 8u) / 17} << (4 * index);
    return half;
}

std::uint64_t encode_interpolated_alpha(const Block& block) {
    const auto [low, high] = std::ranges::minmax(block.alphas);
    std::uint64_t half = high | std::uint64_t{low} << 8;
    // Equal ends would leave no range to divide by below; the zero bits already pick the first end
    // for each pixel.
    if (low == high) return half;
    // The higher end comes first, which selects the palette of eight values. Between 200 and 60,
    // an alpha of 100 is step 5 of 7, so entry 6.
    for (std::size_t index = 0; index < block.alphas.size(); ++index)
        half |= palette_index(inverse_lerp(high, low, block.alphas[index]), 7) << (16 + 3 * index);
    return half;
}

} // namespace

Bytes encode_blocks(const RgbaImage& image, BlpGpuFormat format) {
    ByteWriter out;
    for (std::uint32_t top = 0; top < image.height; top += block_side) {
        for (std::uint32_t left = 0; left < image.width; left += block_side) {
            const Block block = block_at(image, left, top);
            if (format == BlpGpuFormat::Bc2) out.u64(encode_explicit_alpha(block));
            if (format == BlpGpuFormat::Bc3) out.u64(encode_interpolated_alpha(block));
            out.u64(encode_colors(block, format == BlpGpuFormat::Bc1));
        }
    }
    return out.take();
}

} // namespace standin
