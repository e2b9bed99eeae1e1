#include "veldra-render/scenery/terrain.hpp"

#include "veldra-base/hash_map.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/try.hpp"
#include "veldra-engine/render/mesh_instance.hpp"
#include "veldra-render/cell_rect.hpp"
#include "veldra-render/materials/materials_plugin.hpp"
#include "veldra-render/models/model_request.hpp"
#include "veldra-render/scenery/scenery_assets.hpp"
#include "veldra-render/scenery/tile_geometry.hpp"
#include "veldra-render/scenery/water_levels.hpp"
#include "veldra-render/scenery/wmo.hpp"
#include "veldra-render/steps.hpp"
#include "veldra-render/view_covered.hpp"

#include <algorithm>

namespace veldra::render {
namespace {

constexpr Logger logger{"veldra_render::terrain"};

using LayerImages = HashMap<LayerFiles, Handle<Image>>;

/// A tile with all its costly work done, so that the main thread has only to hand the pieces over.
struct PreparedTile {
    TileData data;
    TileGeometry geometry;
    std::vector<ChunkColours> colours;
    /// Those of `data.images` and `data.layer_textures`, which are then emptied.
    TextureImagesByFile images;
    HashMap<LayerFiles, TextureImage> layer_images;
};

/// Resource: the images of the layers whose colour and height are one texture, shared by all tiles that use them as
/// `SharedModelAssets` shares the others.
struct SharedLayerImages {
    LayerImages images;
};

struct TerrainTask {
    Task<Loaded<PreparedTile>> task;
};

/// Drawn chunks of a tile counted off in one frame, of all tiles together, each group of them coming with its first.
/// Handing a whole tile of 256 over at once held a frame for a few milliseconds. Only the drawing waits for them:
/// ground, water, decoration and buildings are handed over with the first.
constexpr std::size_t chunks_per_frame = 64;

/// Component, on the entity of a `TerrainRequest`: the groups of drawn chunks of its tile that are still to be handed
/// over, below `root`. Chunks are counted off in their order, and a group comes with the first of its chunks.
struct PendingChunks {
    Entity root;
    std::size_t chunk_count = 0;
    std::size_t chunks_handed = 0;
    std::vector<ChunkGroup> groups;
    std::size_t groups_handed = 0;
    /// Those that the chunks name.
    ImagesByFile images;
    LayerImages layer_images;
};

/// The last error told of each tile that has not loaded since, by the tile's name. A tile that fails is asked for
/// again in every frame; the log hears of it once, and again only when the cause changes.
using TileFaults = HashMap<std::string, std::string>;

Loaded<PreparedTile> prepare_tile(const Install& install, const TerrainRequest& request) {
    PreparedTile tile;
    VELDRA_TRY(tile.data, load_tile(install, request));
    tile.geometry = tile_geometry(tile.data);
    group_chunks(tile.geometry);
    tile.colours = chunk_colour_maps(tile.data.root, tile.data.textures, tile.data.colours);
    tile.data.textures = {};
    tile.images = texture_images(std::exchange(tile.data.images, {}));
    for (const auto& [files, texture] : std::exchange(tile.data.layer_textures, {}))
        tile.layer_images.emplace(files, texture_image(texture));
    return tile;
}

std::string tile_name(const TerrainRequest& request) {
    return fmt::format("terrain {}_{}_{}", request.map, request.x, request.y);
}

void enter_water(WaterLevels& levels, Entity owner, const TileData& tile) {
    for (const formats::LiquidInstance& liquid : tile.root.liquids) {
        if (const formats::McnkChunk* chunk = chunk_under(tile.root, liquid)) {
            insert_terrain_water(levels, owner, *chunk, liquid, tile.liquid_formats.at(liquid.liquid_object));
        }
    }
}

/// The material of a group, which takes its alpha maps.
TerrainMaterial group_material(PendingChunks& pending, ChunkGroup& group, const SceneryAssets& assets) {
    const auto image_of = [&](std::uint32_t file) { return pending.images[file]; };
    TerrainMaterial material{.params = group.params};
    for (std::size_t layer = 0; layer < group.layers.size(); ++layer) {
        const auto joined = pending.layer_images.find(LayerFiles{group.layers[layer], group.heights[layer]});
        material.height_in_alpha[layer] = joined != pending.layer_images.end();
        material.layers[layer] = material.height_in_alpha[layer] ? joined->second : image_of(group.layers[layer]);
        if (!material.height_in_alpha[layer]) material.heights[layer] = image_of(group.heights[layer]);
    }
    if (group.alpha) {
        material.alpha = assets.images.edit().add(*std::move(group.alpha));
        material.alpha_in_array = true;
    }
    return material;
}

/// Counts off up to `budget` more chunks, hands over the groups that they begin, and returns how many went.
std::size_t spawn_chunks(EntityCommands root, PendingChunks& pending, std::size_t budget, const SceneryAssets& assets,
                         Assets<TerrainMaterial>& materials) {
    const std::size_t counted = std::min(budget, pending.chunk_count - pending.chunks_handed);
    pending.chunks_handed += counted;
    for (; pending.groups_handed < pending.groups.size(); ++pending.groups_handed) {
        ChunkGroup& group = pending.groups[pending.groups_handed];
        if (group.first_chunk >= pending.chunks_handed) break;
        // Collision and heights come from the tile's data; the mesh is only drawn.
        group.mesh.releases_vertices = true;
        root.spawn_child(MeshInstance{assets.meshes.add(std::move(group.mesh))},
                         MeshMaterial{materials.add(group_material(pending, group, assets))}, std::move(group.pieces));
    }
    return counted;
}

void spawn_objects(EntityCommands root, const TileData& tile) {
    for (const Placement& doodad : tile.doodads)
        root.spawn_child(ModelRequest::m2(doodad.file), doodad.transform);
    for (const Placement& wmo : tile.wmos)
        root.spawn_child(WmoRequest{wmo.file, {wmo.doodad_set}}, wmo.transform);
}

void start_tile_loads(Query<Entity, const TerrainRequest, Without<TerrainTask, TerrainSpawned>> requests,
                      const Install& install, Commands commands) {
    for (auto [entity, request] : requests.in_spawn_order()) {
        commands.entity(entity).insert(
            TerrainTask{spawn_task([install, wanted = request] { return prepare_tile(install, wanted); })});
    }
}

/// Hands over the chunks that earlier frames left, oldest tile first, within the frame's budget; returns what is left
/// of it.
std::size_t hand_over_chunks(Query<Entity, Mut<PendingChunks>, Without<ReleasedTile>> tiles,
                             const SceneryAssets& assets, Assets<TerrainMaterial>& materials,
                             const ViewCovered* covered, Commands commands) {
    std::size_t budget = hand_over_budget(chunks_per_frame, covered);
    for (auto [entity, pending] : tiles.in_spawn_order()) {
        if (budget == 0) break;
        budget -= spawn_chunks(commands.entity(pending->root), pending.edit(), budget, assets, materials);
        if (pending->chunks_handed == pending->chunk_count) commands.entity(entity).remove<PendingChunks>();
    }
    return budget;
}

LayerImages share_layer_images(SharedLayerImages& shared, HashMap<LayerFiles, TextureImage> images,
                               const SceneryAssets& assets) {
    LayerImages handles;
    for (auto& [files, texture] : images) {
        Handle<Image>& image = shared.images[files];
        if (!image) {
            texture.image.releases_pixels = true;
            image = assets.images.edit().add(std::move(texture.image));
        }
        handles.emplace(files, image);
    }
    return handles;
}

/// Tiles built in one frame: each hands its ground, water and objects over at once, a few milliseconds.
constexpr std::size_t tiles_per_frame = 1;

/// Builds the loaded tiles, oldest first, a few a frame. A failure does not use a turn up, or a few broken tiles would
/// starve the sound ones.
void build_loaded_tiles(Query<Entity, const TerrainRequest, TerrainTask> loads,
                        Query<Entity, Mut<PendingChunks>, Without<ReleasedTile>> pending, const Install& install,
                        Mut<TerrainHeights> heights, Mut<WaterLevels> water, SceneryAssets assets,
                        Assets<TerrainMaterial>& materials, SharedLayerImages& layer_images, const ViewCovered* covered,
                        Local<TileFaults> faults, Commands commands) {
    // Those that no tile uses any more go.
    erase_if(layer_images.images, [](const auto& entry) { return entry.second.use_count() == 1; });
    std::size_t budget = hand_over_chunks(pending, assets, materials, covered, commands);
    std::size_t turns = hand_over_budget(tiles_per_frame, covered);
    for (auto [entity, request, load] : loads.in_spawn_order()) {
        std::optional<Loaded<PreparedTile>> result = load.task.poll();
        if (!result) continue;
        const EntityCommands requester = commands.entity(entity).remove<TerrainTask>();
        if (!*result) {
            std::string cause = result->error().text();
            std::string& told = (*faults)[tile_name(request)];
            if (told != cause) logger.error("{}: {}", tile_name(request), cause);
            told = cause;
            requester.insert(ModelFailed{std::move(cause)});
            continue;
        }

        faults->erase(tile_name(request));
        PreparedTile& tile = **result;
        logger.info("{} ready: {} doodads, {} WMOs", tile_name(request), tile.data.doodads.size(),
                    tile.data.wmos.size());
        enter_water(water.edit(), entity, tile.data);
        heights.edit().insert(entity, std::move(tile.data.root.chunks), std::move(tile.colours));

        const EntityCommands root = requester.spawn_child(Transform{}, Visibility{}, Name{tile_name(request)});
        PendingChunks chunks{.root = root.id(),
                             .chunk_count = tile.geometry.chunks.size(),
                             .groups = std::move(tile.geometry.groups),
                             .images = assets.images_of(std::move(tile.images)),
                             .layer_images = share_layer_images(layer_images, std::move(tile.layer_images), assets)};
        budget -= spawn_chunks(root, chunks, budget, assets, materials);
        if (chunks.chunks_handed < chunks.chunk_count) requester.insert(std::move(chunks));
        if (request.objects) spawn_objects(root, tile.data);
        assets.spawn_liquids(root, std::move(tile.geometry.liquids), install);
        requester.insert(TerrainSpawned{root, tile.geometry.centre});
        if (--turns == 0) return;
    }
}

void forget_tiles(Removed<TerrainSpawned> removed, Mut<TerrainHeights> heights, Mut<WaterLevels> water) {
    std::vector<std::shared_ptr<const void>> going;
    for (const Entity tile : removed.read()) {
        going.push_back(heights.edit().remove(tile));
        water.edit().remove(tile);
    }
    // A tile's ground is a few megabytes in thousands of blocks: freeing them held a frame.
    if (std::ranges::any_of(going, [](const auto& tile) { return tile != nullptr; }))
        spawn_task([going = std::move(going)] { (void)going; }).detach();
}

} // namespace

IVec2 tile_at(Vec3 point) {
    return cell_of(xz(point) / formats::terrain_tile_size + static_cast<float>(formats::tiles_per_map_side) / 2.0f,
                   1.0f);
}

void TerrainPlugin::build(App& app) {
    app.add_plugin<MaterialsPlugin>()
        .init_resource<TerrainHeights, WaterLevels, SharedModelAssets, SharedLayerImages>();
    app.add(Update, group(forget_tiles).in_set(RenderStep::ForgetTerrain));
    app.add(Update, chain(start_tile_loads, build_loaded_tiles)
                        .in_set(RenderStep::BuildTerrain)
                        .run_if(resource_exists<Install>()));
}

} // namespace veldra::render
