/*
 * Answers requests for buildings in stages that are marked by components on the requester. A
 * background task loads the files and places the collider, and a later run on the main thread
 * spawns the root with its surfaces, decoration and liquids. Once transforms have been propagated,
 * the building's water is filed under the requester, and it is taken out again when the building
 * goes. The steps registered at the end keep these stages in order.
 */
#include "veldra-render/scenery/wmo.hpp"

#include "veldra-base/coordinates.hpp"
#include "veldra-base/log.hpp"
#include "veldra-engine/render/mesh_instance.hpp"
#include "veldra-engine/scene/scene_plugin.hpp"
#include "veldra-render/actors/collision/collider.hpp"
#include "veldra-render/materials/materials_plugin.hpp"
#include "veldra-render/materials/wmo_material.hpp"
#include "veldra-render/models/model_request.hpp"
#include "veldra-render/scenery/water_levels.hpp"
#include "veldra-render/scenery/wmo_loader.hpp"
#include "veldra-render/steps.hpp"

namespace veldra::render {
namespace {

constexpr Logger logger{"veldra_render::wmo"};

/// Once a frame's buildings have this many solid triangles, the others wait: all of them are filed for collision and
/// sight in the same frame.
constexpr std::size_t triangles_per_frame = 8'000;

/// A building loaded, and its collider placed for the global transform that its root was to have when the load began.
struct PlacedWmo {
    PreparedWmo wmo;
    // Handed on together with the collider, as the transform for which the collider was placed.
    Mat4 to_world;
    WorldCollision::Placed collider;
};

// Stays on the requester from the start of the load until its result is taken, and so keeps a
// second load from starting.
struct WmoTask {
    Task<Loaded<PlacedWmo>> task;
};

// Spawns one child for each surface and moves the textures and meshes out of `wmo`, so it can run
// only once for a building.
void spawn_surfaces(EntityCommands root, PreparedWmo& wmo, const SceneryAssets& assets,
                    Assets<WmoMaterial>& materials) {
    const ImagesByFile images = assets.images_of(std::move(wmo.textures));
    const std::vector<formats::WmoMaterial>& records = wmo.data.root.materials;
    HashMap<std::pair<std::uint16_t, bool>, Handle<WmoMaterial>> made;
    for (WmoSurface& surface : wmo.surfaces) {
        // A handle that is still empty marks a pair not met before. Three surfaces with material
        // 5, all interior, thus make three meshes but share one material.
        Handle<WmoMaterial>& material = made[{surface.material, surface.interior}];
        if (!material) {
            // A surface may name a material beyond the root's list; it is still drawn, with a
            // material made from a null record.
            const auto* record = surface.material < records.size() ? &records[surface.material] : nullptr;
            material = materials.add(wmo_material(record, surface.interior, images));
        }
        surface.mesh.releases_vertices = true;
        root.spawn_child(MeshInstance{assets.meshes.add(std::move(surface.mesh))}, MeshMaterial{material},
                         Name{fmt::format("material {}", surface.material)});
    }
}

void spawn_doodad_set(EntityCommands root, const formats::WmoRoot& wmo, std::size_t number) {
    if (number >= wmo.doodad_sets.size()) return;
    const formats::WmoDoodadSet& set = wmo.doodad_sets[number];
    // The sum is taken in std::size_t so that it does not wrap in a narrower type and pass the
    // check. A set that reaches beyond the list is left out whole.
    if (std::size_t{set.first} + set.count > wmo.doodads.size()) return;
    for (const formats::WmoDoodad& doodad : std::span(wmo.doodads).subspan(set.first, set.count)) {
        if (doodad.file_id == 0) continue;
        // The transform is relative to the building, which the child inherits from its root. The
        // model itself is only requested here and loads on its own.
        root.spawn_child(ModelRequest::m2(doodad.file_id),
                         Transform{wow_to_engine(doodad.position), wow_to_engine(doodad.rotation), Vec3(doodad.scale)});
    }
}

void spawn_doodads(EntityCommands root, const formats::WmoRoot& wmo, std::span<const std::size_t> further_sets) {
    spawn_doodad_set(root, wmo, 0);
    for (const std::size_t set : further_sets) {
        // Set 0 has been spawned already; a request that lists it as well would otherwise get its
        // decoration twice.
        if (set != 0) spawn_doodad_set(root, wmo, set);
    }
}

/// The root of a building is an untransformed child of its request.
const Transform building_root{};

Loaded<PlacedWmo> load_placed_wmo(const Install& install, std::uint32_t fdid, const Mat4& to_world) {
    Loaded<PreparedWmo> wmo = load_wmo(install, fdid);
    if (!wmo) return std::unexpected(std::move(wmo).error());
    // Tens of thousands of triangles for a large building, which the main thread would otherwise place in the frame
    // that hands it over.
    WorldCollision::Placed collider = WorldCollision::place(wmo->collision, to_world);
    // The building is moved from only now, after its collision triangles have been read for the
    // placing.
    return PlacedWmo{*std::move(wmo), to_world, std::move(collider)};
}

// A failed request has neither WmoTask nor WmoSpawned, so it is picked up here again for another
// attempt.
void start_wmo_loads(Query<Entity, const WmoRequest, Without<WmoTask, WmoSpawned>> requests,
                     Query<const ChildOf> parents, Query<const Transform> transforms, const Install& install,
                     Commands commands) {
    for (auto [entity, request] : requests) {
        // Worked out from the chain of parents, because a request made during this frame has not
        // been through transform propagation, which comes in PostUpdate.
        const Mat4 to_world = (propagated_transform(entity, parents, transforms) * building_root).matrix();
        // The closure owns copies of all it needs, since it may still run when the request has
        // changed or is gone.
        commands.entity(entity).insert(WmoTask{
            spawn_task([install, fdid = request.fdid, to_world] { return load_placed_wmo(install, fdid, to_world); })});
    }
}

void build_loaded_wmos(Query<Entity, const WmoRequest, WmoTask> loads, const Install& install, SceneryAssets assets,
                       Assets<WmoMaterial>& materials, CollidersPlacedAhead* placed_ahead, Commands commands) {
    std::size_t triangles = 0;
    for (auto [entity, request, load] : loads) {
        // Checked before the poll, so that a building which has to wait keeps its result in its
        // task. The building that crosses the limit is still spawned whole: after one of 7,000
        // triangles another of 50,000 follows in the same frame, and the third waits.
        if (triangles >= triangles_per_frame) return;
        std::optional<Loaded<PlacedWmo>> result = load.task.poll();
        // The outer optional is empty while the load runs; the inner result tells success from
        // failure.
        if (!result) continue;
        const EntityCommands requester = commands.entity(entity).remove<WmoTask>();
        if (!*result) {
            logger.error("WMO {}: {}", request.fdid, result->error().text());
            requester.insert(ModelFailed{result->error().text()});
            continue;
        }

        PreparedWmo& wmo = (*result)->wmo;
        logger.info("WMO {} ready: {} groups, {} doodads", wmo.data.name.value_or("?"), wmo.data.groups.size(),
                    wmo.data.root.doodads.size());
        // Counted before the next line moves the triangles away.
        triangles += wmo.collision.size();
        const auto solid = std::make_shared<const std::vector<Triangle>>(std::move(wmo.collision));
        const EntityCommands root =
            requester.spawn_child(building_root, Visibility{}, Name{wmo.display_name}, Collider{solid});
        // The entry shares its triangle list with the root's Collider, and the transform goes with
        // it because the collider holds for that placing alone.
        if (placed_ahead) placed_ahead->add({root.id(), solid, (*result)->to_world}, std::move((*result)->collider));
        spawn_surfaces(root, wmo, assets, materials);
        spawn_doodads(root, wmo.data.root, request.doodad_sets);
        assets.spawn_liquids(root, std::move(wmo.liquids), install);
        // Comes last because it moves the data away, which the surfaces and the decoration above
        // still read.
        requester.insert(WmoSpawned{root, std::make_shared<const WmoData>(std::move(wmo.data))});
    }
}

void register_wmo_water(Query<Entity, const WmoSpawned, const GlobalTransform, Without<WaterRegistered>> buildings,
                        Mut<WaterLevels> water, Commands commands) {
    for (auto [entity, building, place] : buildings) {
        // Set even for a building without liquid, so that its groups are looked through only once.
        commands.entity(entity).insert(WaterRegistered{});
        for (const std::optional<formats::WmoGroup>& group : building.data->groups) {
            // The requester's transform serves for the root too, whose own is the identity.
            if (group && group->liquid) insert_wmo_water(water.edit(), entity, *group->liquid, place.matrix());
        }
    }
}

void forget_wmo_water(Removed<WmoSpawned> removed, Mut<WaterLevels> water, Commands commands) {
    for (const Entity building : removed.read()) {
        water.edit().remove(building);
        // Lets the same entity register its water again if another building is spawned for it.
        commands.entity(building).remove<WaterRegistered>();
    }
}

} // namespace

void WmoPlugin::build(App& app) {
    app.add_plugin<MaterialsPlugin>().init_resource<WaterLevels, SharedModelAssets>();
    app.add(Update, group(forget_wmo_water).in_set(RenderStep::ForgetTerrain));
    // Both systems take the Install resource, so neither may run before it exists.
    app.add(Update,
            chain(start_wmo_loads, build_loaded_wmos).in_set(RenderStep::BuildWmos).run_if(resource_exists<Install>()));
    app.add(PostUpdate, group(register_wmo_water).in_set(RenderStep::AfterPropagation));
}

} // namespace veldra::render
