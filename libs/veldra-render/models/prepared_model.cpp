/*
 * Turns a loaded model into the handles and shared data that all its instances use, once per
 * model. `prepared_model` looks the model up by address and calls `prepare` only on a miss.
 * `prepare` takes the geometry and textures out of the model, registers the images, and lets
 * `hand_over_batches` move the meshes and materials into the engine's assets.
 */
#include "veldra-render/models/prepared_model.hpp"

#include "veldra-render/models/batch_material.hpp"
#include "veldra-render/models/model_assets.hpp"
#include "veldra-render/models/model_data.hpp"
#include "veldra-render/models/shared_image.hpp"

namespace veldra::render {
namespace {

void hand_over_batches(const ModelAssets& assets, const M2Data& model, ModelGeometry& geometry,
                       PreparedModel& prepared) {
    for (ModelGeometry::Batch& made : geometry.batches) {
        PreparedBatch& batch = prepared.batches.emplace_back();
        batch.static_geometry = std::move(made.static_geometry);
        batch.skinned_runs = std::move(made.skinned_runs);
        // A baked mesh stands in its pose already; a skinned one holds the vertices of the rest pose.
        batch.rest_bounds = made.mesh.bounds();
        // Batching merges from `static_geometry`; the mesh itself is only drawn.
        made.mesh.releases_vertices = true;
        // The mesh is moved away here, so its bounds have to be read before.
        batch.mesh = assets.meshes.add(std::move(made.mesh));

        M2Material material = batch_material(model, made.index, made.tracks, prepared.textures);
        material.bones = assets.palette.buffer();
        batch.casts_shadow =
            material.base.alpha_mode == AlphaMode::Opaque || material.base.alpha_mode == AlphaMode::Mask;
        // This moves the material away, so the shadow flag is taken from its alpha mode first.
        batch.description = {made.tracks, assets.materials.add(std::move(material)), made.index,
                             model.skin.submeshes[model.skin.batches[made.index].submesh_index].id};
    }
}

PreparedModel prepare(const ModelAssets& assets, const M2Data& model) {
    // A model that did not come through a loading task is measured out here.
    const std::unique_ptr<ModelGeometry> made = model.geometry.take();
    ModelGeometry geometry = made ? std::move(*made) : model_geometry(model);
    PreparedModel prepared{.bounds = geometry.bounds,
                           .inverse_binds = std::make_shared<std::vector<Mat4>>(std::move(geometry.inverse_binds)),
                           .is_static = geometry.is_static};
    std::vector<Image> unused;
    for (std::optional<TextureImage>& texture : model.textures.take()) {
        // A slot without a texture still gets an empty handle, so that positions in the list keep
        // matching the model's texture slots.
        prepared.textures.push_back(texture ? shared_image(assets.shared, assets.images, *std::move(texture), &unused)
                                            : Handle<Image>{});
    }
    let_go_of(std::move(unused));
    // The textures have to be registered by now, because `batch_material` is given their handles.
    hand_over_batches(assets, model, geometry, prepared);
    // An empty list is not stored, since users of the prepared model tell by a null collider that
    // nothing collides.
    if (!geometry.collider.empty()) {
        prepared.collider = std::make_shared<std::vector<Triangle>>(std::move(geometry.collider));
    }
    return prepared;
}

} // namespace

// Searches by index in the skin profile, not by position, because batches that are not drawn are
// missing from the list. If only 0 and 2 are drawn, 2 is found in second place and 1 gives null.
std::shared_ptr<const StaticGeometry> PreparedModel::static_geometry_for(std::size_t batch_index) const {
    const auto batch =
        std::ranges::find(batches, batch_index, [](const PreparedBatch& each) { return each.description.batch_index; });
    return batch == batches.end() ? nullptr : batch->static_geometry;
}

std::shared_ptr<const PreparedModel> prepared_model(const ModelAssets& assets,
                                                    const std::shared_ptr<const M2Data>& model) {
    // A first request inserts an empty entry, which is filled below. The reference is held while
    // `prepare` runs, so `prepare` must not add to `models`; it only adds to the shared images.
    SharedModelAssets::Entry& entry = assets.shared.models[model.get()];
    if (!entry.prepared) entry = {model, std::make_shared<PreparedModel>(prepare(assets, *model))};
    return entry.prepared;
}

} // namespace veldra::render
