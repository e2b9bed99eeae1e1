#include "veldra-render/scenery/streaming.hpp"

#include "veldra-base/log.hpp"
#include "veldra-casc/casc.hpp"
#include "veldra-render/actors/camera/orbit_camera.hpp"
#include "veldra-render/cell_rect.hpp"
#include "veldra-render/scenery/tile_loader.hpp"
#include "veldra-render/steps.hpp"

#include <algorithm>
#include <limits>
#include <set>
#include <utility>
#include <vector>

namespace veldra::render {
namespace {

constexpr Logger logger{"veldra_render::streaming"};

/// Entities of let-go tiles despawned in one frame. What their going sets off (colliders taken out, meshes, images and
/// memory given back) grows with them, and a whole site at once held a frame for a tenth of a second.
constexpr std::size_t released_entities_per_frame = 256;

/// What the streaming points ask of one tile that at least one of them keeps.
struct TileWish {
    bool wanted = false;
    bool wants_objects = false;
    bool keeps_objects = false;
    /// The nearest ring of a point that wants it: 0 for the tile under the point.
    std::int64_t ring = std::numeric_limits<std::int64_t>::max();

    bool is_met_by(const TerrainStreamer::Tile& tile) const {
        if (!wanted) return true;
        return tile.objects ? keeps_objects : !wants_objects;
    }
};

using TileWishes = std::map<TileKey, TileWish>;

std::optional<formats::Wdt> load_map_wdt(const Install& install, const std::string& map) {
    const auto give_up = [&](std::string_view error) {
        logger.warn("terrain streaming: map '{}': {}", map, error);
        return std::nullopt;
    };
    const auto bytes = install.storage().read_path(map_path_stem(map) + ".wdt");
    if (!bytes) return give_up(bytes.error().message());
    auto wdt = formats::Wdt::parse(*bytes);
    if (!wdt) return give_up(wdt.error().text());
    return *std::move(wdt);
}

/// Calls `visit(tile, ring)` for the tiles that the map has within `rings` of the one under `point`.
template <class Visit>
void for_tiles_around(const formats::Wdt& wdt, Vec3 point, std::int64_t rings, Visit visit) {
    const glm::i64vec2 centre = tile_at(point);
    const auto on_map = [](glm::i64vec2 tile, std::int64_t low, std::int64_t high) {
        return IVec2(glm::clamp(tile, low, high));
    };
    constexpr std::int64_t side = formats::tiles_per_map_side;
    CellRect{on_map(centre - rings, 0, side), on_map(centre + rings, -1, side - 1)}.for_each([&](IVec2 tile) {
        const auto number = static_cast<std::size_t>(tile.y * side + tile.x);
        if (number >= wdt.tiles.size() || wdt.tiles[number].root_id == 0) return;
        visit(tile, std::max(std::abs(tile.x - centre.x), std::abs(tile.y - centre.y)));
    });
}

/// Calls `visit(tile)` for the tiles that the map has under `area`, a rectangle of engine x and z.
template <class Visit>
void for_tiles_under(const formats::Wdt& wdt, const Rect& area, Visit visit) {
    constexpr std::int64_t side = formats::tiles_per_map_side;
    const IVec2 low = glm::clamp(tile_at(Vec3(area.min.x, 0.0f, area.min.y)), IVec2(0), IVec2(side));
    const IVec2 high = glm::clamp(tile_at(Vec3(area.max.x, 0.0f, area.max.y)), IVec2(-1), IVec2(side - 1));
    CellRect{low, high}.for_each([&](IVec2 tile) {
        const auto number = static_cast<std::size_t>(tile.y * side + tile.x);
        if (number < wdt.tiles.size() && wdt.tiles[number].root_id != 0) visit(tile);
    });
}

void add_wishes(TileWishes& wishes, const StreamTerrain& stream, const formats::Wdt& wdt, Vec3 point) {
    const bool has_objects = stream.objects_radius != StreamTerrain::no_objects;
    for_tiles_around(wdt, point, std::int64_t{stream.radius} + 1, [&](IVec2 tile, std::int64_t ring) {
        TileWish& wish = wishes[{stream.map, tile.x, tile.y}];
        const bool wanted = ring <= stream.radius;
        wish.wanted |= wanted;
        if (wanted) wish.ring = std::min(wish.ring, ring);
        wish.wants_objects |= wanted && has_objects && ring <= stream.objects_radius;
        wish.keeps_objects |= has_objects && ring - 1 <= stream.objects_radius;
    });
}

void release_tiles(TerrainStreamer& streamer, const TileWishes& wishes, Commands commands) {
    std::erase_if(streamer.loaded, [&](const auto& entry) {
        const auto& [key, tile] = entry;
        const TileWish* wish = find_value(wishes, key);
        if (wish && wish->is_met_by(tile)) return false;
        logger.info("terrain streaming: {}_{}_{} released{}", key.map, key.x, key.y, wish ? " (loaded anew)" : "");
        commands.entity(tile.entity).insert(ReleasedTile{}, Visibility::Hidden);
        return true;
    });
}

/// The wanted tiles not yet asked for, nearest ring first. Tiles are loaded and built in the order in which they are
/// asked for, a few a frame, and the place that a point stands on is the one that a start waits for: its ground,
/// collision and models.
std::vector<std::pair<TileKey, TileWish>> tiles_to_request(const TerrainStreamer& streamer, const TileWishes& wishes) {
    std::vector<std::pair<TileKey, TileWish>> missing;
    for (const auto& [key, wish] : wishes) {
        if (wish.wanted && !streamer.loaded.contains(key)) missing.emplace_back(key, wish);
    }
    std::ranges::stable_sort(missing, {}, [](const auto& entry) { return entry.second.ring; });
    return missing;
}

void request_tiles(TerrainStreamer& streamer, const TileWishes& wishes, Commands commands) {
    for (const auto& [key, wish] : tiles_to_request(streamer, wishes)) {
        logger.info("terrain streaming: {}_{}_{} requested{}", key.map, key.x, key.y,
                    wish.wants_objects ? " with objects" : "");
        const UVec2 tile(key.x, key.y);
        streamer.loaded[key] = {commands.spawn(TerrainRequest{key.map, tile.x, tile.y, wish.wants_objects}),
                                wish.wants_objects};
    }
}

void stream_terrain(
    Query<const StreamTerrain, const Transform, const GlobalTransform, Has<ChildOf>, const OrbitCamera*> points,
    const Install& install, TerrainStreamer& streamer, Commands commands) {
    TileWishes wishes;
    for (auto [stream, local, global, has_parent, orbit] : points) {
        const auto* wdt = streamer.maps.fetch(stream.map, install, load_map_wdt);
        if (!wdt || !*wdt) continue;
        // A new entity's global transform still stands at the origin, where the map may well have tiles.
        const Vec3 place = has_parent ? global.translation() : local.translation;
        add_wishes(wishes, stream, **wdt, orbit ? orbit->focus : place);
    }
    release_tiles(streamer, wishes, commands);
    request_tiles(streamer, wishes, commands);
}

/// `root` and those below it, counted up to one more than `most`.
std::size_t count_up_to(const World& world, Entity root, std::size_t most) {
    std::size_t count = 1;
    std::vector<Entity> open{root};
    while (!open.empty() && count <= most) {
        const Children* children = world.get<Children>(open.back());
        open.pop_back();
        if (!children) continue;
        count += children->size();
        open.insert(open.end(), children->begin(), children->end());
    }
    return std::min(count, most + 1);
}

/// Despawns what lies below `root`, last child first, and then `root`, but no more than `budget` entities. Returns how
/// many went.
std::size_t despawn_within(World& world, Entity root, std::size_t budget) {
    std::size_t spent = 0;
    while (spent < budget) {
        const Children* children = world.get<Children>(root);
        if (!children || children->empty()) {
            world.despawn(root);
            return spent + 1;
        }
        const Entity last = (*children)[children->size() - 1];
        const std::size_t size = count_up_to(world, last, budget - spent);
        if (size > budget - spent) return spent + despawn_within(world, last, budget - spent);
        world.despawn(last);
        spent += size;
    }
    return spent;
}

void let_tiles_go(World& world) {
    std::size_t budget = released_entities_per_frame;
    for (const Entity tile : world.query<Entity, With<ReleasedTile>>().entities()) {
        if (budget == 0) return;
        budget -= despawn_within(world, tile, budget);
    }
}

} // namespace

bool SceneryProgress::is_settled(const std::string& map, const Rect& area) const {
    const auto* wdt = streamer.maps.find(map);
    if (!wdt) return false;
    if (!*wdt) return true;

    std::set<Entity> tiles;
    bool all_requested = true;
    for_tiles_under(**wdt, area, [&](IVec2 place) {
        const TerrainStreamer::Tile* tile = find_value(streamer.loaded, TileKey{map, place.x, place.y});
        if (tile) tiles.insert(tile->entity);
        all_requested &= tile != nullptr;
    });

    const auto any_in_tiles = [&](auto query) {
        for (auto [entity] : query) {
            Entity top = entity;
            while (const ChildOf* link = parents.get(top))
                top = link->parent;
            if (tiles.contains(top)) return true;
        }
        return false;
    };
    return all_requested && !any_in_tiles(unanswered) && !any_in_tiles(unregistered);
}

void StreamingPlugin::build(App& app) {
    app.add_plugin<TerrainPlugin>().init_resource<TerrainStreamer>();
    app.add(Update, group(stream_terrain).in_set(RenderStep::StreamTerrain).run_if(resource_exists<Install>()));
    app.add(Update, group(let_tiles_go).before(RenderStep::StreamTerrain));
}

} // namespace veldra::render
