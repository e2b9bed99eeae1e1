/*
 * Registers the render assets and resources, and the systems that keep derived camera and mesh
 * data in step with their sources. Cameras take their target's size in `PostUpdate`, and frusta
 * and mesh pieces follow once transforms have spread. In `Last`, `measure_meshes` writes local
 * boxes and the systems after it turn them into world-space `Drawable` data. Changes are found
 * through `Changed` filters, and since a component that is gone can't match one, removals have
 * systems of their own.
 */
#include "veldra-engine/render/core_plugin.hpp"

#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/render/gizmos.hpp"
#include "veldra-engine/render/image.hpp"
#include "veldra-engine/render/light.hpp"
#include "veldra-engine/render/material_plugin.hpp"
#include "veldra-engine/render/mesh.hpp"
#include "veldra-engine/render/mesh_pieces.hpp"
#include "veldra-engine/render/status.hpp"
#include "veldra-engine/render/storage_buffer.hpp"
#include "veldra-engine/window/window.hpp"

#include "veldra-base/hash_map.hpp"

namespace veldra {
namespace {

void clear_gizmos(Gizmos& gizmos) {
    gizmos.clear();
}

void measure_camera_targets(Query<Mut<Camera>> cameras, const Window& window, const Assets<Image>& images) {
    for (auto [camera] : cameras) {
        const Image* image = images.get(camera->target);
        // With no image behind the handle, the camera takes the window's size and scale.
        const UVec2 size = image ? image->size() : window.size;
        const float scale_factor = image ? 1.0f : window.scale_factor;
        // `edit` is called only on a real difference. Otherwise each camera would count as changed
        // every frame and `update_frusta` would have no rest.
        if (size == camera->target_size && scale_factor == camera->scale_factor) continue;
        camera.edit().target_size = size;
        camera.edit().scale_factor = scale_factor;
    }
}

// A frustum follows from the place, the projection and the target's aspect ratio, so these two
// change filters cover all its inputs.
void update_frusta(Query<const Camera, const GlobalTransform, Frustum, Changed<Camera, GlobalTransform>> cameras) {
    for (auto [camera, place, frustum] : cameras)
        frustum = camera.frustum(place);
}

/// Pieces are read only by the device's culling, so a run that shows nothing leaves them where they were spawned.
void place_local_pieces(
    Query<const GlobalTransform, const LocalPieces, MeshPieces, Changed<GlobalTransform, LocalPieces>> meshes,
    const NothingShown* unseen) {
    if (unseen) return;
    for (auto [place, local, pieces] : meshes) {
        if (local.pieces) place_pieces(*local.pieces, place.matrix(), pieces);
    }
}

/// Spares measuring a mesh again for each of its instances.
class BoundsCache {
public:
    const Aabb& of(AssetId id, const Assets<Mesh>& meshes) {
        // A mesh that can't be found leaves a default box in the cache, which stays until `forget`
        // drops it. That is why `measure_meshes` handles asset events before it measures anything.
        const auto [entry, is_new] = boxes_.try_emplace(id);
        if (const Mesh* mesh = is_new ? meshes.get(id) : nullptr) entry->second = mesh->bounds();
        return entry->second;
    }

    /// Says whether the mesh had been measured.
    bool forget(AssetId id) { return boxes_.erase(id) > 0; }

private:
    HashMap<AssetId, Aabb> boxes_;
};

template <class... Filters>
using Measured = Query<const MeshInstance, Mut<MeshBounds>, Has<NoFrustumCulling>, Filters...>;

void measure_meshes(Measured<Changed<MeshInstance, NoFrustumCulling>> changed, Measured<> all,
                    Removed<NoFrustumCulling> culled_again, MessageReader<AssetEvent<Mesh>> events,
                    const Assets<Mesh>& meshes, Local<BoundsCache> cache) {
    const auto measure = [&](const auto& row) {
        auto [instance, bounds, is_unculled] = row;
        // A fixed box is left alone. An unculled mesh gets an empty one without touching the
        // cache, and `refresh_drawable` tells it from a box that is merely unknown by the
        // `NoFrustumCulling` flag.
        if (!bounds->is_fixed) bounds.edit().box = is_unculled ? Aabb{} : cache->of(instance.mesh.id(), meshes);
    };

    // Meshes that are rebuilt every frame are mostly unculled, so never measured, and must not cause a search.
    HashSet<AssetId> reshaped;
    for (const AssetEvent<Mesh>& event : events.read()) {
        // `forget` must stand first: the stale box has to go whatever the kind of event. Instances
        // are searched only when the mesh was modified and its box had been in use.
        if (cache->forget(event.id) && event.change == AssetChange::Modified) reshaped.insert(event.id);
    }
    if (!reshaped.empty()) {
        for (const auto& row : all) {
            if (auto [instance, bounds, is_unculled] = row; reshaped.contains(instance.mesh.id())) measure(row);
        }
    }
    for (const auto& row : changed)
        measure(row);
    // While unculled, these had their box emptied, so it has to be measured now. An entity that is
    // gone or has lost its mesh gives no row.
    for (const Entity entity : culled_again.read()) {
        if (const auto row = all.get(entity)) measure(*row);
    }
}

template <class... Filters>
using Drawn = Query<Drawable, const MeshInstance, const MeshBounds, const GlobalTransform, const InheritedVisibility,
                    const MeshTag*, Has<NoFrustumCulling>, Has<NotShadowCaster>, Has<NotShadowReceiver>, Filters...>;

// Rewrites every field from the current row, so it can be run again at will and doesn't need to
// know which component changed.
void refresh_drawable(const auto& row) {
    auto [drawable, instance, bounds, place, inherited, tag, is_unculled, casts_none, receives_none] = row;
    const bool has_box = !is_unculled && !bounds.box.empty();
    // Without a usable box the bounds shrink to a point at the entity's origin; `is_cullable` is
    // then false.
    const Aabb box = has_box ? bounds.box.transformed(place.matrix()) : Aabb{place.translation(), place.translation()};
    drawable.center = box.center();
    drawable.half_extents = box.half_extents();
    // A mask of 0 shares no layer with a camera. It hides invisible entities, and also culled
    // meshes whose box is still empty, such as those not loaded yet.
    drawable.layers = inherited.visible && (has_box || is_unculled) ? inherited.layers.mask : 0;
    drawable.is_cullable = has_box;
    drawable.casts_shadows = !casts_none;
    drawable.receives_shadows = !receives_none;
    // Scaling by (-1, 1, 1) gives a negative determinant and reverses the winding of triangles;
    // (-1, -1, 1) mirrors twice and gives a positive one.
    drawable.is_mirrored = determinant(Mat3(place.matrix())) < 0;
    drawable.tag = tag ? tag->value : 0;
    drawable.mesh = instance.mesh.id();
}

/// Drawables are what the device draws, so a run that shows nothing leaves them as they were spawned.
void refresh_drawables(Drawn<Changed<MeshInstance, MeshBounds, GlobalTransform, InheritedVisibility, MeshTag,
                                     NoFrustumCulling, NotShadowCaster, NotShadowReceiver>>
                           changed,
                       const NothingShown* unseen) {
    if (unseen) return;
    for (const auto& row : changed)
        refresh_drawable(row);
}

// Instantiated for each optional component that `refresh_drawable` reads. The row is fetched after
// the removal, so its flag or tag pointer already shows the component as absent.
template <class Component>
void refresh_after_removal(Removed<Component> removed, Drawn<> all, const NothingShown* unseen) {
    if (unseen) return;
    for (const Entity entity : removed.read()) {
        if (const auto row = all.get(entity)) refresh_drawable(*row);
    }
}

// An entity without a `MeshInstance` no longer matches `Drawn`, so no other system here would take
// it off the screen. The `Without` filter passes over one that has been given a new mesh in the
// meantime.
void hide_meshless(Removed<MeshInstance> removed, Query<Drawable, Without<MeshInstance>> meshless,
                   const NothingShown* unseen) {
    if (unseen) return;
    for (const Entity entity : removed.read()) {
        if (Drawable* drawable = meshless.get(entity)) drawable->layers = 0;
    }
}

} // namespace

void RenderCorePlugin::build(App& app) {
    app.add_plugin<AssetPlugin<Image>>().add_plugin<AssetPlugin<Mesh>>().add_plugin<AssetPlugin<StorageBuffer>>();
    app.add_plugin<MaterialPlugin<StandardMaterial>>();
    app.init_resource<AmbientLight, Gizmos, RenderStats>();

    // Clearing at the start of the frame, not the end, keeps the lines for whatever draws them
    // later in it.
    app.add(First, clear_gizmos);
    app.add(PostUpdate, group(measure_camera_targets).in_set(RenderSet::CameraTargets).before(Stage::UiPrepare));
    app.add(PostUpdate, group(update_frusta).in_set(RenderSet::Frusta).after(Stage::TransformPropagation));
    app.add(PostUpdate, group(place_local_pieces).after(Stage::TransformPropagation));
    // The order counts: the later systems read the boxes that `measure_meshes` writes. Running
    // after the asset events lets a mesh modified in this frame be measured and refreshed in the
    // same frame.
    app.add(Last, chain(measure_meshes, refresh_drawables, refresh_after_removal<MeshTag>,
                        refresh_after_removal<NoFrustumCulling>, refresh_after_removal<NotShadowCaster>,
                        refresh_after_removal<NotShadowReceiver>, hide_meshless)
                      .in_set(RenderSet::Drawables)
                      .after(Stage::AssetEvents));
}

} // namespace veldra
