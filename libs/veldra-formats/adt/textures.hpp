#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "veldra-base/bytes.hpp"
#include "veldra-formats/adt/grid.hpp"
#include "veldra-formats/format_error.hpp"

namespace veldra::formats {

/// One of the textures blended on a terrain chunk.
struct TextureLayer {
    static constexpr std::uint32_t has_alpha = 0x100;
    static constexpr std::uint32_t alpha_compressed = 0x200;

    /// Index into the tile's lists; it has not been checked.
    std::uint32_t texture = 0;
    std::uint32_t flags = 0;
    /// Exactly `alpha_map_size` values, row by row. A chunk's first layer never has any.
    std::optional<Bytes> alpha;
};

/// How a height texture weighs its layer: `height * scale + offset`.
struct TextureHeightParams {
    float scale = 0;
    float offset = 1;
};

/// The "_tex0" file of a terrain tile.
struct AdtTextures {
    std::vector<std::uint32_t> diffuse_ids;
    /// Each step doubles the size at which the texture is drawn.
    std::vector<std::uint32_t> texture_scales;
    std::vector<std::uint32_t> height_ids;
    std::vector<TextureHeightParams> height_params;
    /// The layers of each chunk, in the order of the root file's chunks.
    std::vector<std::vector<TextureLayer>> chunks;

    /// `big_alpha` comes from the map (`Wdt::big_alpha`): uncompressed alpha maps have 8 bits a texel, not 4.
    static Parsed<AdtTextures> parse(ByteView bytes, bool big_alpha);
};

} // namespace veldra::formats
