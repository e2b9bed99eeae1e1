#pragma once

#include "veldra-base/hash_map.hpp"
#include "veldra-base/math.hpp"
#include "veldra-base/snapshot_map.hpp"
#include "veldra-engine/ecs/entity.hpp"
#include "veldra-formats/adt/terrain.hpp"
#include "veldra-formats/adt/textures.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace veldra::render {

using Rgb8 = std::array<std::uint8_t, 3>;
/// The average colour of each terrain texture, by FileDataID.
using AverageColours = HashMap<std::uint32_t, Rgb8>;

/// What the ground of one chunk looks like, coarsely.
struct ChunkColours {
    static constexpr std::size_t side = 32;

    /// The layer that shows most in each cell, row by row.
    std::array<std::uint8_t, side * side> dominant{};
    std::array<Rgb8, side * side> rgb{};
    /// The layers' diffuse FileDataIDs; 0 where there is none.
    std::array<std::uint32_t, 4> textures{};
};

ChunkColours blend_chunk_colour_map(std::span<const formats::TextureLayer> layers,
                                    std::span<const std::uint32_t> diffuse_ids, const AverageColours& averages);

/// One map for each chunk of a tile. Takes some milliseconds: call it in the tile's load task.
std::vector<ChunkColours> chunk_colour_maps(const formats::AdtRoot& root, const formats::AdtTextures& textures,
                                            const AverageColours& averages);

/// Resource: the ground of the loaded terrain. A copy is a cheap snapshot that a task may read.
class TerrainHeights {
public:
    /// The key of the chunk under the engine point (x, z).
    static IVec2 key_at(float x, float z);

    /// Enters a tile in place of what `tile` had before. `colours` has one map for each chunk, or is empty.
    void insert(Entity tile, std::vector<formats::McnkChunk> chunks, std::vector<ChunkColours> colours = {});
    /// Returns what the map held of the tile: its chunks and colours are thousands of blocks, and whoever drops the
    /// last hold of them pays for freeing them.
    std::shared_ptr<const void> remove(Entity tile);

    /// Null where no tile is loaded.
    const formats::McnkChunk* chunk_at(IVec2 key) const;
    const ChunkColours* colours_at(IVec2 key) const;

    /// Rises with every tile entered or removed.
    std::uint64_t generation() const { return generation_; }
    /// The generation in which a chunk last came or went there; 0 for never.
    std::uint64_t changed_at(IVec2 key) const;

private:
    struct Tile {
        std::vector<formats::McnkChunk> chunks;
        std::vector<ChunkColours> colours;
    };
    /// Outlives its chunk, to remember when that went.
    struct Slot {
        /// Kept alive by `tiles_`.
        const Tile* tile = nullptr;
        std::size_t position = 0;
        std::uint64_t changed = 0;
    };

    SnapshotMap<Entity, std::shared_ptr<const Tile>> tiles_;
    SnapshotMap<IVec2, Slot, NeighbourhoodHash> slots_;
    std::uint64_t generation_ = 0;
};

/// The engine y of the terrain at (x, z); nothing over a hole or where no tile is loaded.
std::optional<float> terrain_ground_height(const TerrainHeights& heights, float x, float z);

/// A number that grows whenever terrain comes or goes within the engine (x, z) area.
std::uint64_t terrain_area_stamp(const TerrainHeights& heights, const Rect& area);

} // namespace veldra::render
