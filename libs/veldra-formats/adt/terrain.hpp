#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "veldra-base/bytes.hpp"
#include "veldra-formats/adt/grid.hpp"
#include "veldra-formats/format_error.hpp"

namespace veldra::formats {

/// The ground of one terrain chunk, in the file's world coordinates (z up).
struct McnkChunk {
    /// Flag: the file holds one hole bit per cell, not one per four cells.
    static constexpr std::uint32_t high_resolution_holes = 0x10000;

    /// Relative to `position.z`; 145 in a sound file.
    std::vector<float> heights;
    std::vector<glm::vec3> normals;
    /// Bit `row * 8 + column` is set for a cell without ground.
    std::uint64_t holes = 0;
    std::uint32_t index_x = 0;
    std::uint32_t index_y = 0;
    std::uint32_t flags = 0;
    /// The corner with the largest x and y, and the base height.
    glm::vec3 position{0};
    std::uint32_t area_id = 0;

    /// Four triangles around the centre of every cell that is not a hole.
    [[nodiscard]] std::vector<std::uint32_t> triangle_indices() const;

    /// The height of those triangles at a point; nothing outside the chunk or in a hole.
    [[nodiscard]] std::optional<float> height_at(float x, float y) const;
};

/// One layer of liquid over a rectangle of one chunk's cells.
struct LiquidInstance {
    /// The chunk's number, `index_y * 16 + index_x`.
    std::size_t chunk = 0;
    std::uint16_t liquid_type = 0;
    /// A LiquidObject id or, when small, a vertex format.
    std::uint16_t liquid_object = 0;
    float min_height = 0;
    float max_height = 0;
    /// The rectangle's first column and row, and its size; always inside the chunk.
    std::uint8_t x = 0;
    std::uint8_t y = 0;
    std::uint8_t width = 0;
    std::uint8_t height = 0;
    /// Which cells of the rectangle hold liquid, row by row.
    std::vector<bool> exists;
    /// Only meaningful for some vertex formats: use `heights`.
    std::optional<std::vector<float>> vertex_heights;

    /// The surface at the rectangle's cell corners, row by row; flat where the stored heights cannot be trusted.
    [[nodiscard]] std::vector<float> heights(std::uint32_t vertex_format) const;
};

/// The root file of a terrain tile.
struct AdtRoot {
    std::vector<McnkChunk> chunks;
    std::vector<LiquidInstance> liquids;

    static Parsed<AdtRoot> parse(ByteView bytes);
};

} // namespace veldra::formats
