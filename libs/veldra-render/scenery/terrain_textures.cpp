#include "veldra-render/scenery/terrain_textures.hpp"

#include <algorithm>
#include <cstring>

namespace veldra::render {
namespace {

using Half = std::array<std::uint8_t, 8>;

constexpr std::size_t rgba_size = 4;
/// BC2 and BC3 blocks are an alpha half followed by a colour half; a BC1 block is a colour half alone.
constexpr std::size_t half_size = 8;
constexpr std::uint32_t codes_per_half = 16;

bool has_alpha_half(TexelFormat format) {
    return format == TexelFormat::Bc2 || format == TexelFormat::Bc3;
}

bool is_block_format(TexelFormat format) {
    return format == TexelFormat::Bc1 || has_alpha_half(format);
}

std::uint16_t end_point(const std::uint8_t* half, std::size_t which) {
    return static_cast<std::uint16_t>(half[2 * which] | half[2 * which + 1] << 8);
}

/// A BC1 colour half as the colour half of a BC2 or BC3 block, which always has four colours. A BC1 block whose first
/// end point is not the greater has three colours and black; it is taken over where it uses only entries that the
/// four-colour palette of the same or of swapped end points holds exactly.
std::optional<Half> four_colour_half(const std::uint8_t* bc1) {
    Half half;
    std::memcpy(half.data(), bc1, half.size());
    const std::uint16_t first = end_point(bc1, 0);
    const std::uint16_t second = end_point(bc1, 1);
    if (first > second) return half;

    std::uint32_t codes = 0;
    std::memcpy(&codes, bc1 + 4, sizeof(codes));
    bool uses_middle = false;
    bool uses_black = false;
    for (std::uint32_t texel = 0; texel < codes_per_half; ++texel) {
        const std::uint32_t code = codes >> (2 * texel) & 3;
        uses_middle = uses_middle || code == 2;
        uses_black = uses_black || code == 3;
    }
    // With equal end points every entry of four colours is that colour, which is black only where the ends are.
    if (first == second) return !uses_black || first == 0 ? std::optional(half) : std::nullopt;
    if (uses_middle || uses_black) return std::nullopt;

    // Only the end points themselves: swapped, with each code pointing at the other end.
    std::memcpy(half.data(), bc1 + 2, 2);
    std::memcpy(half.data() + 2, bc1, 2);
    codes ^= 0x55555555u;
    std::memcpy(half.data() + 4, &codes, sizeof(codes));
    return half;
}

/// `height` is BC2 or BC3, whose alpha halves are kept as they are.
std::optional<Bytes> joined_blocks(TexelFormat colour_format, const Bytes& colour, const Bytes& height) {
    const std::size_t colour_block = colour_format == TexelFormat::Bc1 ? half_size : 2 * half_size;
    const std::size_t blocks = height.size() / (2 * half_size);
    if (height.size() != blocks * 2 * half_size || colour.size() != blocks * colour_block) return std::nullopt;

    Bytes joined(height.size());
    for (std::size_t block = 0; block < blocks; ++block) {
        const std::uint8_t* from = colour.data() + block * colour_block;
        std::uint8_t* to = joined.data() + block * 2 * half_size;
        std::memcpy(to, height.data() + block * 2 * half_size, half_size);
        if (colour_format == TexelFormat::Bc1) {
            const std::optional<Half> half = four_colour_half(from);
            if (!half) return std::nullopt;
            std::ranges::copy(*half, to + half_size);
        } else {
            std::memcpy(to + half_size, from + half_size, half_size);
        }
    }
    return joined;
}

std::optional<Bytes> joined_pixels(const Bytes& colour, const Bytes& height) {
    if (colour.size() != height.size() || colour.size() % rgba_size != 0) return std::nullopt;
    Bytes joined = colour;
    for (std::size_t alpha = rgba_size - 1; alpha < joined.size(); alpha += rgba_size)
        joined[alpha] = height[alpha];
    return joined;
}

} // namespace

std::optional<DecodedTexture> with_height_in_alpha(const DecodedTexture& colour, const DecodedTexture& height) {
    const bool both_plain = colour.format == TexelFormat::Rgba8 && height.format == TexelFormat::Rgba8;
    const bool both_blocks = is_block_format(colour.format) && has_alpha_half(height.format);
    if (!both_plain && !both_blocks) return std::nullopt;
    if (colour.width != height.width || colour.height != height.height || colour.levels.empty() ||
        colour.levels.size() != height.levels.size()) {
        return std::nullopt;
    }

    DecodedTexture joined{.file = 0,
                          .width = colour.width,
                          .height = colour.height,
                          .wrap_u = colour.wrap_u,
                          .wrap_v = colour.wrap_v,
                          .format = height.format};
    for (std::size_t level = 0; level < colour.levels.size(); ++level) {
        std::optional<Bytes> texels = both_plain
                                          ? joined_pixels(colour.levels[level], height.levels[level])
                                          : joined_blocks(colour.format, colour.levels[level], height.levels[level]);
        if (!texels) return std::nullopt;
        joined.levels.push_back(*std::move(texels));
    }
    return joined;
}

} // namespace veldra::render
