#pragma once

#include "veldra-engine/render/mesh_pieces.hpp"
#include "veldra-render/materials/terrain_material.hpp"
#include "veldra-render/scenery/liquid_surface.hpp"
#include "veldra-render/scenery/tile_loader.hpp"

namespace veldra::render {

/// The drawn ground of one chunk.
struct ChunkSurface {
    /// In world space.
    Mesh mesh;
    TerrainParams params;
    /// FileDataIDs; 0 for none.
    std::array<std::uint32_t, 4> layers{};
    std::array<std::uint32_t, 4> heights{};
    /// The opacities of the upper layers, if there are any. `group_chunks` moves them and the mesh into the group.
    std::optional<Image> alpha{};
    /// Its entry in `TileGeometry::groups`, once `group_chunks` has made them.
    std::uint32_t group = 0;
};

/// Chunks of one tile that are drawn with one material: they have the same layers, heights and params, and alpha maps
/// of one format, which are the layers of one array image.
struct ChunkGroup {
    TerrainParams params;
    std::array<std::uint32_t, 4> layers{};
    std::array<std::uint32_t, 4> heights{};
    /// The alpha maps of its chunks, if they have any. Each chunk's vertices name its layer as their first uv1
    /// coordinate.
    std::optional<Image> alpha{};
    /// The meshes of its chunks one after another, each a piece that is culled on its own.
    Mesh mesh{};
    MeshPieces pieces{};
    /// The position in `TileGeometry::chunks` of its first chunk.
    std::size_t first_chunk = 0;
};

/// All that is drawn of a tile.
struct TileGeometry {
    /// Without those that lie too deep under water to be seen.
    std::vector<ChunkSurface> chunks;
    std::vector<LiquidSurface> liquids;
    /// Empty until `group_chunks`.
    std::vector<ChunkGroup> groups;
    /// The mean of the centres of all chunks.
    Vec3 centre{0.0f};
};

/// Takes some milliseconds: call it in the tile's load task.
TileGeometry tile_geometry(const TileData& tile);

/// Gathers the chunks into groups that share a material and a mesh, in the order of each group's first chunk.
void group_chunks(TileGeometry& geometry);

/// The chunk over which a liquid lies; null if the tile lacks it.
const formats::McnkChunk* chunk_under(const formats::AdtRoot& root, const formats::LiquidInstance& liquid);

} // namespace veldra::render
