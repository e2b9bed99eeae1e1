#pragma once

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
    /// The opacities of the upper layers, if there are any.
    std::optional<Image> alpha{};
};

/// All that is drawn of a tile.
struct TileGeometry {
    /// Without those that lie too deep under water to be seen.
    std::vector<ChunkSurface> chunks;
    std::vector<LiquidSurface> liquids;
    /// The mean of the centres of all chunks.
    Vec3 centre{0.0f};
};

/// Takes some milliseconds: call it in the tile's load task.
TileGeometry tile_geometry(const TileData& tile);

/// The chunk over which a liquid lies; null if the tile lacks it.
const formats::McnkChunk* chunk_under(const formats::AdtRoot& root, const formats::LiquidInstance& liquid);

} // namespace veldra::render
