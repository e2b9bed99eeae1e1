/*
 * Samples the terrain's functions at the vertices of one chunk and works out the ground between
 * them. The constructor first fixes the chunk's corner in whole cells from the map's centre,
 * because `place`, which it calls for every vertex, adds to that corner. Later queries read only
 * the stored vertices.
 */
#include "standin/writers/terrain_chunk.hpp"

#include "veldra-base/fatal.hpp"

#include <algorithm>

namespace standin {

using namespace veldra;
using namespace veldra::formats;

namespace {

/// Rounding the width first would open cracks far from the map's centre.
constexpr double exact_cell_size = 25.0 / 6.0;

// Whole numbers keep this exact. The tile at half of tiles_per_map_side starts at 0, and its
// second chunk at cells_per_chunk_side.
double cells_from_centre(std::uint32_t tile, std::size_t chunk) {
    constexpr std::size_t centre = tiles_per_map_side / 2 * chunks_per_tile_side * cells_per_chunk_side;
    return static_cast<double>((tile * chunks_per_tile_side + chunk) * cells_per_chunk_side) - double{centre};
}

GroundPoint sample_ground(const Terrain& terrain, Vec2 at) {
    constexpr float step = terrain_cell_size / 2.0f;
    // The normal comes from heights half a cell to either side, even beyond the chunk, so
    // neighbours get equal normals along their shared edge.
    const auto rise = [&](Vec2 offset) { return terrain.height(at + offset) - terrain.height(at - offset); };
    const GroundPoint point{Vec3(at, terrain.height(at)),
                            normalize(Vec3(-rise({step, 0.0f}), -rise({0.0f, step}), 2.0f * step))};
    ensure(is_finite(point.position) && is_finite(point.normal), "a terrain height is not a number");
    return point;
}

GroundPoint mix(const GroundPoint& a, const GroundPoint& b, float t) {
    return {lerp(a.position, b.position, t), lerp(a.normal, b.normal, t)};
}

} // namespace

TerrainChunk::TerrainChunk(const Terrain& terrain, TileId tile, std::size_t number)
    : first_row_(cells_from_centre(tile.y, number / chunks_per_tile_side)),
      first_column_(cells_from_centre(tile.x, number % chunks_per_tile_side)) {
    for (std::size_t index = 0; index < vertices.size(); ++index) {
        const std::size_t row = index / chunk_row_stride;
        const std::size_t in_row = index % chunk_row_stride;
        // Each row of corners is followed by a row of cell centres. The first centre has remainder
        // 0 below, and the inset moves it to the middle of the first cell.
        const double inset = in_row < chunk_corners_per_row ? 0.0 : 0.5;
        vertices[index] = sample_ground(terrain, place(static_cast<double>(row) + inset,
                                                       static_cast<double>(in_row % chunk_corners_per_row) + inset));
    }
}

Vec2 TerrainChunk::place(double row, double column) const {
    // The sum is a whole or half number of cells, which a double holds exactly. The last row of
    // one chunk and the first of the next thus give the same product. The signs turn south and
    // east into falling x and y.
    return {-(first_row_ + row) * exact_cell_size, -(first_column_ + column) * exact_cell_size};
}

float TerrainChunk::lowest_in_cell(std::size_t row, std::size_t column) const {
    const GroundPoint& centre = vertices[row * chunk_row_stride + chunk_corners_per_row + column];
    return std::min({centre.position.z, corner(row, column).position.z, corner(row, column + 1).position.z,
                     corner(row + 1, column).position.z, corner(row + 1, column + 1).position.z});
}

GroundPoint TerrainChunk::interpolate(float row, float column) const {
    // A row of exactly cells_per_chunk_side falls in the last cell with a fraction of 1, so no
    // corner past the last is read. Negative values are not allowed, as the cast is to an unsigned
    // type.
    const std::size_t top = std::min(static_cast<std::size_t>(row), cells_per_chunk_side - 1);
    const std::size_t left = std::min(static_cast<std::size_t>(column), cells_per_chunk_side - 1);
    const float across = column - static_cast<float>(left);
    const GroundPoint point =
        mix(mix(corner(top, left), corner(top, left + 1), across),
            mix(corner(top + 1, left), corner(top + 1, left + 1), across), row - static_cast<float>(top));
    return {point.position, normalize(point.normal)};
}

} // namespace standin
