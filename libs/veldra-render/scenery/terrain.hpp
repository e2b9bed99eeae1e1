#pragma once

#include "veldra-base/math.hpp"
#include "veldra-engine/ecs/entity.hpp"

#include <cstdint>
#include <string>

namespace veldra {
class App;
}

namespace veldra::render {

/// Component: asks for one terrain tile below this entity. It is answered with `TerrainSpawned`, or with `ModelFailed`
/// and another attempt. Changing it has no effect: another tile needs another entity.
struct TerrainRequest {
    /// The map's folder below `world/maps`.
    std::string map;
    /// Column and row, 0 to 63.
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    /// Whether the tile's decoration and buildings are spawned too.
    bool objects = true;
};

/// Component of a requester whose ground is drawn, and entered in `TerrainHeights` and `WaterLevels`.
struct TerrainSpawned {
    /// Its child, which carries the chunks, liquids, decoration and buildings.
    Entity root;
    /// The mean of the chunks' centres.
    Vec3 centre{0.0f};
};

/// Component: on the entity of a `TerrainRequest` whose tile is no longer wanted. The tile is hidden at once and goes
/// a few entities a frame; nothing more of it is handed over.
struct ReleasedTile {};

/// The column and row of the tile under an engine point. Off the map they lie outside 0 to 63.
IVec2 tile_at(Vec3 point);

/// Serves `TerrainRequest`.
struct TerrainPlugin {
    void build(App& app);
};

} // namespace veldra::render
