#pragma once

#include "veldra-base/math.hpp"
#include "veldra-base/snapshot_map.hpp"
#include "veldra-engine/ecs/entity.hpp"
#include "veldra-render/cell_rect.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace veldra::formats {
struct LiquidInstance;
struct McnkChunk;
struct WmoLiquid;
} // namespace veldra::formats

namespace veldra::render {

/// Resource: where water stands, and how high. A copy is a cheap snapshot that a task may read.
class WaterLevels {
public:
    static constexpr float cell_size = 2.0f;

    struct Entry {
        Entity owner;
        float level = 0.0f;

        bool operator==(const Entry&) const = default;
    };

    /// Adds a surface over an engine (x, z) area to what `owner` has.
    void insert(Entity owner, const Rect& area, float level);
    void remove(Entity owner);

    /// The surfaces in the cell of (x, z), in the order they were entered.
    std::vector<Entry> at(float x, float z) const;

private:
    struct Surface {
        Entry entry;
        CellRect cells;
    };

    /// Filed under square blocks of cells: a tile of open sea has 70,000 cells, too many to touch in one frame.
    SnapshotMap<IVec2, std::vector<Surface>, NeighbourhoodHash> blocks_;
    SnapshotMap<Entity, std::vector<IVec2>> by_entity_;
};

/// Component: the liquids of this building are in `WaterLevels`.
struct WaterRegistered {};

/// Enters every wet cell of one liquid layer of a terrain chunk.
void insert_terrain_water(WaterLevels& levels, Entity tile, const formats::McnkChunk& chunk,
                          const formats::LiquidInstance& liquid, std::uint32_t vertex_format);

/// Enters every wet tile of a building's liquid.
void insert_wmo_water(WaterLevels& levels, Entity building, const formats::WmoLiquid& liquid, const Mat4& to_world);

} // namespace veldra::render
