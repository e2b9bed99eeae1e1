/*
 * Builds the meshes of liquids, both for terrain chunks and for buildings. Each source supplies
 * two callbacks to `grid_mesh`: one tells which cells are wet, the other gives a corner's position
 * and depth. Depth goes into the vertex colours. For terrain it is measured against the chunk's
 * ground, while buildings use one fixed depth. Positions are worked out in the file's axes and
 * converted last.
 */
#include "veldra-render/scenery/liquid_surface.hpp"

#include "veldra-base/coordinates.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-formats/adt/terrain.hpp"
#include "veldra-formats/wmo/group.hpp"
#include "veldra-render/scenery/terrain_grid.hpp"

namespace veldra::render {
namespace {

using formats::terrain_cell_size;

// All in world units.
constexpr float texture_period = 8.333333f;
/// The depths at which water has its far colour, and its full opacity.
constexpr float deep_colour_depth = 30.0f;
constexpr float opaque_depth = 3.0f;
/// Buildings do not say how deep their pools are.
constexpr float pool_depth = 2.5f;
/// Keeps a vertex on a chunk's border inside that chunk.
constexpr float border_inset = 0.01f;

struct GridVertex {
    Vec3 position;
    float depth = 0.0f;
};

/// `is_wet(cell)` takes a cell's number, row by row; `vertex_at(column, row)` gives a `GridVertex`.
template <class IsWet, class VertexAt>
std::optional<Mesh> grid_mesh(std::uint32_t columns, std::uint32_t rows, IsWet is_wet, VertexAt vertex_at) {
    Mesh mesh;
    for (std::uint32_t cell = 0; cell < columns * rows; ++cell) {
        if (!is_wet(cell)) continue;
        // A row has one more vertex than it has cells, so the row's number is added to the cell's.
        // With 8 columns, cell 9 is the second of the second row; its corner is vertex 10 and the
        // one below it 19.
        const std::uint32_t corner = cell + cell / columns;
        const std::uint32_t below = corner + columns + 1;
        mesh.indices.insert(mesh.indices.end(), {corner, below, corner + 1, corner + 1, below, below + 1});
    }
    // Leaves before any vertex is made. Otherwise all corners of the grid are written, those of
    // dry cells too, because the indices count on the full grid.
    if (mesh.indices.empty()) return std::nullopt;

    for (std::uint32_t row = 0; row <= rows; ++row) {
        for (std::uint32_t column = 0; column <= columns; ++column) {
            const auto [position, depth] = vertex_at(column, row);
            mesh.positions.push_back(position);
            mesh.uv0.push_back(xz(position) / texture_period);
            // Red is the progress to the far colour, alpha the opacity. A depth of 2.5 gives a red
            // of about 0.08 and an alpha of about 0.83.
            mesh.colors.emplace_back(clamp01(depth / deep_colour_depth), 1.0f, 1.0f, clamp01(depth / opaque_depth));
        }
    }
    return mesh;
}

/// `surface` is in the file's axes.
float depth_below(const formats::McnkChunk& chunk, Vec3 surface) {
    const Vec2 corner(chunk.position);
    // The chunk's position is its corner with the largest x and y, so the chunk extends from there
    // towards smaller values.
    const Vec2 inside =
        glm::clamp(Vec2(surface), corner - formats::terrain_chunk_size + border_inset, corner - border_inset);
    const std::optional<float> ground = chunk.height_at(inside.x, inside.y);
    // Ground above the surface counts as depth 0. Where the chunk has no height to give, the
    // liquid is taken to be deep.
    return ground ? max_num(surface.z - *ground, 0.0f) : deep_colour_depth;
}

} // namespace

std::optional<Mesh> liquid_instance_mesh(const formats::LiquidInstance& liquid, const formats::McnkChunk& chunk,
                                         std::uint32_t vertex_format) {
    const std::vector<float> heights = liquid.heights(vertex_format);
    // Cells past the end of `exists` are dry.
    const auto is_wet = [&](std::size_t cell) { return cell < liquid.exists.size() && liquid.exists[cell]; };
    return grid_mesh(liquid.width, liquid.height, is_wet, [&](std::size_t column, std::size_t row) {
        // Rows run along the file's x and columns along its y. The layer may cover part of the
        // chunk, so its own offset is added to both.
        const Vec2 ground(terrain_grid_line(chunk.position.x, static_cast<float>(row + liquid.y)),
                          terrain_grid_line(chunk.position.y, static_cast<float>(column + liquid.x)));
        // The heights lie row by row, one for each corner, hence `width + 1` to a row.
        const Vec3 surface(ground, heights[row * (liquid.width + 1u) + column]);
        return GridVertex{wow_to_engine(surface), depth_below(chunk, surface)};
    });
}

std::optional<Mesh> wmo_liquid_mesh(const formats::WmoLiquid& liquid) {
    constexpr std::uint8_t dry = formats::WmoLiquid::dry_tile;
    const auto is_wet = [&](std::size_t tile) {
        // A tile is dry only if all the bits of `dry_tile` are set, so the masked flags are
        // compared with the whole value and not with zero.
        return tile < liquid.tile_flags.size() && (liquid.tile_flags[tile] & dry) != dry;
    };
    return grid_mesh(liquid.tiles_x, liquid.tiles_y, is_wet, [&](std::size_t column, std::size_t row) {
        return GridVertex{wmo_liquid_vertex(liquid, column, row), pool_depth};
    });
}

Vec3 wmo_liquid_vertex(const formats::WmoLiquid& liquid, std::size_t column, std::size_t row) {
    const std::size_t vertex = row * liquid.verts_x + column;
    // A corner whose height is absent, infinite or not a number lies at the height of the liquid's
    // own corner, which keeps such values out of the mesh.
    const bool has_height = vertex < liquid.heights.size() && std::isfinite(liquid.heights[vertex]);
    const Vec2 ground = Vec2(liquid.corner) + Vec2(column, row) * terrain_cell_size;
    return wow_to_engine(Vec3(ground, has_height ? liquid.heights[vertex] : liquid.corner.z));
}

} // namespace veldra::render
