/*
 * Files water surfaces in a grid so that those over a point are found by looking in one block.
 * `insert` adds a surface to each block that its cells touch and notes the block under the owner,
 * which lets `remove` visit only those blocks. `insert_terrain_water` and `insert_wmo_water` split
 * a liquid into its wet cells and pass each to `insert` with the height of its highest corner.
 */
#include "veldra-render/scenery/water_levels.hpp"

#include "veldra-base/coordinates.hpp"
#include "veldra-formats/adt/terrain.hpp"
#include "veldra-formats/wmo/group.hpp"
#include "veldra-render/scenery/liquid_surface.hpp"

namespace veldra::render {
namespace {

using formats::terrain_cell_size;

/// Keeps an area that ends on a cell's border out of the next cell.
constexpr float far_edge_inset = 0.001f;
/// A sound surface is one liquid cell. A damaged one must not fill millions of ours.
constexpr float widest_surface = formats::terrain_tile_size;

/// Cells along one side of a block.
constexpr int block_side = 16;

// Rounds down, so cell -1 lies in block -1 and does not share block 0 with cell 1.
IVec2 block_of(IVec2 cell) {
    return {div_euclid(cell.x, block_side), div_euclid(cell.y, block_side)};
}

float terrain_cell_level(const formats::LiquidInstance& liquid, std::span<const float> heights, std::size_t column,
                         std::size_t row) {
    // Heights belong to corners, one more per row than cells. At a width of 8, column 2 of row 1
    // has corners 11, 12, 20 and 21. A liquid without heights is level at `max_height`.
    const std::size_t stride = liquid.width + 1u;
    const std::size_t first = row * stride + column;
    if (first >= heights.size()) return liquid.max_height;
    float level = heights[first];
    for (const std::size_t corner : {first + 1, first + stride, first + stride + 1}) {
        if (corner < heights.size()) level = max_num(level, heights[corner]);
    }
    return level;
}

} // namespace

void WaterLevels::insert(Entity owner, const Rect& area, float level) {
    // Written as a negation so that a NaN size is turned away too.
    if (!(area.width() <= widest_surface && area.height() <= widest_surface)) return;
    const CellRect cells = CellRect::covering({area.min, area.max - far_edge_inset}, cell_size);
    CellRect{block_of(cells.min), block_of(cells.max)}.for_each([&](IVec2 block) {
        std::vector<Surface>& surfaces = blocks_.edit(block);
        // When owners alternate within a block it may be noted twice for one of them. `remove`
        // copes, as its second visit finds nothing of that owner's.
        if (surfaces.empty() || surfaces.back().entry.owner != owner) by_entity_.edit(owner).push_back(block);
        surfaces.push_back({{owner, level}, cells});
    });
}

void WaterLevels::remove(Entity owner) {
    const std::vector<IVec2>* blocks = by_entity_.find(owner);
    if (!blocks) return;
    for (const IVec2& block : *blocks) {
        std::vector<Surface>& surfaces = blocks_.edit(block);
        std::erase_if(surfaces, [owner](const Surface& surface) { return surface.entry.owner == owner; });
        if (surfaces.empty()) blocks_.erase(block);
    }
    // Must come last, since `blocks` points into this entry.
    by_entity_.erase(owner);
}

std::vector<WaterLevels::Entry> WaterLevels::at(float x, float z) const {
    const IVec2 cell = cell_of({x, z}, cell_size);
    std::vector<Entry> entries;
    if (const std::vector<Surface>* surfaces = blocks_.find(block_of(cell))) {
        for (const Surface& surface : *surfaces) {
            // A surface may cover only some of the block's cells.
            if (surface.cells.contains(cell)) entries.push_back(surface.entry);
        }
    }
    return entries;
}

void insert_terrain_water(WaterLevels& levels, Entity tile, const formats::McnkChunk& chunk,
                          const formats::LiquidInstance& liquid, std::uint32_t vertex_format) {
    const std::vector<float> heights = liquid.heights(vertex_format);
    const Vec2 chunk_corner = xz(wow_to_engine(chunk.position));
    // Bounded by both sizes, as the flags may be fewer than the cells. A width of 0 gives no
    // cells, so the divisions below never see it.
    const std::size_t cells = std::min(liquid.exists.size(), std::size_t{liquid.width} * liquid.height);
    for (std::size_t cell = 0; cell < cells; ++cell) {
        if (!liquid.exists[cell]) continue;
        const std::size_t column = cell % liquid.width;
        const std::size_t row = cell / liquid.width;
        const Vec2 place(liquid.x + column, liquid.y + row);
        levels.insert(tile,
                      {chunk_corner + place * terrain_cell_size, chunk_corner + (place + 1.0f) * terrain_cell_size},
                      terrain_cell_level(liquid, heights, column, row));
    }
}

void insert_wmo_water(WaterLevels& levels, Entity building, const formats::WmoLiquid& liquid, const Mat4& to_world) {
    constexpr std::uint8_t dry = formats::WmoLiquid::dry_tile;
    const std::size_t tiles = std::min(liquid.tile_flags.size(), std::size_t{liquid.tiles_x} * liquid.tiles_y);
    for (std::size_t tile = 0; tile < tiles; ++tile) {
        // Dry only if all bits of the mask are set; a tile with just some of them is wet.
        if ((liquid.tile_flags[tile] & dry) == dry) continue;
        Aabb box;
        for (std::size_t corner = 0; corner < 4; ++corner) {
            const Vec3 vertex =
                wmo_liquid_vertex(liquid, tile % liquid.tiles_x + corner % 2, tile / liquid.tiles_x + corner / 2);
            box.extend(transform_point(to_world, vertex));
        }
        // For a turned building this is the upright box around the tile, which covers more ground
        // than the tile itself.
        levels.insert(building, {xz(box.min), xz(box.max)}, box.max.y);
    }
}

} // namespace veldra::render
