#pragma once

#include "veldra-engine/engine.hpp"
#include "veldra-formats/adt/wdt.hpp"
#include "veldra-render/actors/collision/collider.hpp"
#include "veldra-render/models/model_request.hpp"
#include "veldra-render/scenery/load_cache.hpp"
#include "veldra-render/scenery/terrain.hpp"
#include "veldra-render/scenery/wmo.hpp"

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>

namespace veldra::render {

/// Component: keeps a square of terrain tiles loaded around this entity, or around its focus if it is an orbit camera.
/// A tile is let go only once it lies two tiles outside, so that moving along a border loads nothing twice.
struct StreamTerrain {
    using Requires = Required<Transform>;

    /// An `objects_radius` that loads bare ground only.
    static constexpr std::uint32_t no_objects = std::numeric_limits<std::uint32_t>::max();

    /// The map's folder below `world/maps`.
    std::string map;
    /// Half the square's width in tiles, the middle one not counted.
    std::uint32_t radius = 1;
    /// The same for the tiles that come with their decoration and buildings.
    std::uint32_t objects_radius = 1;
};

/// One tile of one map.
struct TileKey {
    std::string map;
    int x = 0;
    int y = 0;

    auto operator<=>(const TileKey&) const = default;
};

/// Resource: the maps that have been looked at, and the tiles that are asked for.
struct TerrainStreamer {
    struct Tile {
        /// It has the `TerrainRequest`.
        Entity entity;
        bool objects = false;
    };

    /// Nothing for a map whose table of tiles could not be read.
    LoadCache<std::string, std::optional<formats::Wdt>> maps;
    std::map<TileKey, Tile> loaded;
};

/// System parameter: how far the streaming has come.
struct SceneryProgress {
    using Requests = Query<Entity, WithAny<TerrainRequest, WmoRequest, ModelRequest>,
                           Without<TerrainSpawned, WmoSpawned, ModelSpawned, ModelFailed>>;
    using Colliders = Query<Entity, With<Collider>, Without<ColliderRegistered>>;
    using Params = SystemParams<const TerrainStreamer&, Requests, Colliders, Query<const ChildOf>>;

    const TerrainStreamer& streamer;
    Requests unanswered;
    Colliders unregistered;
    Query<const ChildOf> parents;

    /// Whether ground and collision under `area` (engine x and z) are final: each tile under it has loaded or failed
    /// once, so have its buildings and models, and their colliders are in `WorldCollision`. Tiles beyond the area
    /// are not waited for. False for as long as no `StreamTerrain` asks for those tiles; true on a map that cannot be
    /// read.
    bool is_settled(const std::string& map, const Rect& area) const;
};

/// Serves `StreamTerrain`.
struct StreamingPlugin {
    void build(App& app);
};

} // namespace veldra::render
