/*
 * Keeps chosen figures in sight by handing the shaders a list of targets and the point they are
 * seen from. In each run the list is written to `SeeArena`, then the uncut copies catch up with
 * their sources, and last the materials still without the list are given its buffer. Batches below
 * a `KeepWhole` root are switched to such a copy, which batches of the same source share through
 * `WholeMaterials`.
 */
#include "veldra-render/materials/see_through.hpp"

#include "veldra-engine/engine.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/render/mesh_instance.hpp"
#include "veldra-render/materials/m2_material.hpp"
#include "veldra-render/materials/wmo_material.hpp"
#include "veldra-render/models/m2_model.hpp"
#include "veldra-render/steps.hpp"

#include <algorithm>
#include <utility>

namespace veldra::render {
namespace {

using Cameras = Query<const Camera, const GlobalTransform>;

// A chosen camera counts even when it is inactive. If it has no transform, the search goes on as
// if none were chosen.
std::optional<Vec3> find_apex(std::optional<Entity> chosen, Cameras cameras) {
    if (const auto* place = chosen ? cameras.get<GlobalTransform>(*chosen) : nullptr) return place->translation();

    std::optional<Vec3> apex;
    int lowest_order = 0;
    for (auto [camera, place] : cameras.in_spawn_order()) {
        // On equal orders the camera spawned earlier stays: orders 2, 0, 0 give the second.
        if (!camera.is_active || !camera.draws_meshes || (apex && camera.order >= lowest_order)) continue;
        apex = place.translation();
        lowest_order = camera.order;
    }
    return apex;
}

void see_through_upload(const SeeThrough& see_through, Cameras cameras, SeeArena& arena) {
    const std::span<SeeItem> items = arena.edit(0, see_item_count);
    const std::optional<Vec3> apex = find_apex(see_through.camera, cameras);
    // One item is the header, so 20 targets in 16 items leave 15. Without an apex the count is 0,
    // and targets left from earlier frames no longer count.
    const std::size_t count = apex ? std::min(see_through.targets.size(), items.size() - 1) : 0;
    items[0].value = Vec4(apex.value_or(Vec3(0.0f)), static_cast<float>(count));
    for (std::size_t i = 0; i < count; ++i)
        items[i + 1].value = see_through.targets[i];
}

/// From the first target on, and for good: a change of shader makes a mesh wait for its new pipeline.
template <class Material>
void bind_target_list(const SeeThrough& see_through, const SeeArena& arena, Mut<Assets<Material>> materials,
                      Local<bool> in_use) {
    *in_use = *in_use || !see_through.targets.empty();
    if (!*in_use) return;
    for (const AssetId id : materials->ids()) {
        // Looks before it edits, so that a material that already has the list is not touched again
        // in every frame.
        if (!materials->get(id)->see) materials.edit().edit(id)->see = arena.buffer();
    }
}

M2Material whole_copy(M2Material material) {
    material.params.see_through = 0;
    return material;
}

void keep_whole_system(Query<Entity, Added<KeepWhole>> new_roots, Query<Entity, With<KeepWhole>> roots,
                       Query<Entity, Added<M2Batch>> new_batches, Query<const ChildOf> parents,
                       Query<const Children> children, Query<const M2Batch, MeshMaterial<M2Material>> batches,
                       Assets<M2Material>& materials, WholeMaterials& whole) {
    if (roots.empty()) return;

    const auto make_whole = [&](Entity entity) {
        auto row = batches.get(entity);
        if (!row) return;
        auto [batch, drawn_with] = *row;
        const M2Material* source = materials.get(batch.material);
        if (!source || source->params.see_through == 0) return;
        // An empty handle means a source met for the first time; later batches find its copy here.
        // `batch.material` keeps naming the source, so a second visit changes nothing.
        Handle<M2Material>& copy = whole.copies[batch.material.id()];
        if (!copy) copy = materials.add(whole_copy(*source));
        drawn_with.material = copy;
    };
    const auto is_root = [&](Entity entity) { return roots.contains(entity); };

    // A batch may arrive below a root already marked, or be there before the mark. This loop
    // climbs from new batches, and the next one descends from new roots.
    for (const Entity batch : new_batches.entities()) {
        if (std::ranges::any_of(ancestors(parents, batch), is_root)) make_whole(batch);
    }
    for (const Entity root : new_roots.entities())
        std::ranges::for_each(descendants(children, root), make_whole);
}

/// A batch's colour and texture tracks are played on its own material.
void update_whole_copies(WholeMaterials& whole, Mut<Assets<M2Material>> materials) {
    // Has to come first: the loop below dereferences every source that is left.
    erase_if(whole.copies, [&](const auto& entry) { return !materials->contains(entry.first); });
    for (const auto& [source, copy] : whole.copies) {
        M2Material current = whole_copy(*materials->get(source));
        if (materials->get(copy)->params != current.params) *materials.edit().edit(copy) = std::move(current);
    }
}

} // namespace

void see_through_setup(App& app) {
    // The block is as large as the arena, so it starts at 0, where `see_through_upload` writes.
    app.world().edit_resource<SeeArena>().alloc_block(see_item_count);
    app.init_resource<SeeThrough, WholeMaterials>();
    app.add(Update, group(keep_whole_system).after(RenderStep::RequestModels));
    app.add(PostUpdate,
            chain(see_through_upload, update_whole_copies, bind_target_list<M2Material>, bind_target_list<WmoMaterial>)
                .in_set(RenderStep::AfterPropagation));
}

} // namespace veldra::render
