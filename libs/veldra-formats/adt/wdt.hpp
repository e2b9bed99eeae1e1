#pragma once

#include <cstdint>
#include <vector>

#include "veldra-base/bytes.hpp"
#include "veldra-formats/format_error.hpp"

namespace veldra::formats {

/// The FileDataIDs of one tile's files. A `root_id` of 0 means that the tile has no terrain.
struct WdtTile {
    std::uint32_t root_id = 0;
    std::uint32_t obj0_id = 0;
    std::uint32_t tex0_id = 0;
};

/// The table of a map's terrain tiles.
struct Wdt {
    static constexpr std::uint32_t big_alpha_flag = 0x4;
    static constexpr std::uint32_t height_textured_flag = 0x80;

    /// Entry `y * 64 + x`; shorter or empty in a map that does not list its tiles.
    std::vector<WdtTile> tiles;
    std::uint32_t flags = 0;

    static Parsed<Wdt> parse(ByteView bytes);

    /// Whether the tiles' uncompressed alpha maps have 8 bits a texel.
    [[nodiscard]] bool big_alpha() const { return (flags & (big_alpha_flag | height_textured_flag)) != 0; }
    /// Whether the tiles' layers are weighed by height textures.
    [[nodiscard]] bool height_textured() const { return (flags & height_textured_flag) != 0; }
};

} // namespace veldra::formats
