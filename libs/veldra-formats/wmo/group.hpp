#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "veldra-base/bytes.hpp"
#include "veldra-formats/format_error.hpp"

namespace veldra::formats {

/// A run of a group's indices drawn with one of the root's materials.
struct WmoBatch {
    std::uint32_t first_index = 0;
    std::uint32_t index_count = 0;
    std::uint16_t material = 0;
};

struct WmoTriangleMaterial {
    std::uint8_t flags = 0;
    std::uint8_t material = 0;
};

/// A grid of liquid inside a group. Both lists run row by row, x fastest. Only the products of the counts have been
/// checked, so beside a count of 0 the other may be anything.
struct WmoLiquid {
    /// A tile is dry when all of these bits are set.
    static constexpr std::uint8_t dry_tile = 0x0F;

    std::uint32_t verts_x = 0;
    std::uint32_t verts_y = 0;
    std::uint32_t tiles_x = 0;
    std::uint32_t tiles_y = 0;
    glm::vec3 corner{0};
    std::vector<float> heights;
    std::vector<std::uint8_t> tile_flags;
};

/// The geometry of one part of a building. The lists may differ in length and no index has been checked.
struct WmoGroup {
    static constexpr std::uint32_t has_colors = 0x4;
    static constexpr std::uint32_t water_is_ocean = 0x80000;
    static constexpr std::uint32_t has_second_colors = 0x1000000;

    /// Blue, green, red, alpha.
    using Color = std::array<std::uint8_t, 4>;

    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec2> uvs2;
    std::vector<Color> colors;
    std::vector<Color> colors2;
    std::vector<std::uint16_t> indices;
    std::vector<WmoBatch> batches;
    std::vector<WmoTriangleMaterial> triangle_materials;
    std::optional<WmoLiquid> liquid;
    std::uint32_t flags = 0;
    /// As stored; `wmo_liquid_type` makes a table id of it.
    std::uint32_t liquid_type = 0;

    static Parsed<WmoGroup> parse(ByteView bytes);
};

/// The LiquidType id of a group's liquid. `root_flags` tells how the building numbers its liquids.
std::uint32_t wmo_liquid_type(std::uint32_t root_flags, const WmoGroup& group);

} // namespace veldra::formats
