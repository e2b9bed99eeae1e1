#include "veldra-render/models/prepared_model.hpp"

#include "veldra-base/coordinates.hpp"
#include "veldra-render/models/batch_geometry.hpp"
#include "veldra-render/models/batch_material.hpp"
#include "veldra-render/models/batch_tracks.hpp"
#include "veldra-render/models/model_assets.hpp"
#include "veldra-render/models/pose.hpp"
#include "veldra-render/models/shared_image.hpp"

#include <glm/gtc/matrix_transform.hpp>

namespace veldra::render {
namespace {

bool can_be_baked(const M2Data& model) {
    return !model.collection && model.particle_emitters.empty() && model.ribbon_emitters.empty() &&
           !model_is_animated(model);
}

std::vector<Mat4> inverse_binds_of(const M2Data& model) {
    std::vector<Mat4> matrices;
    matrices.reserve(model.bones.size());
    for (const formats::M2Bone& bone : model.bones) {
        matrices.push_back(glm::translate(mat4_identity, -wow_to_engine(bone.pivot)));
    }
    return matrices;
}

std::vector<Mat4> bake_matrices(const M2Data& model, std::span<const Mat4> inverse_binds) {
    std::vector<Mat4> matrices = baked_bone_matrices(model);
    std::ranges::transform(matrices, inverse_binds, matrices.begin(), std::multiplies{});
    return matrices;
}

void prepare_batches(const ModelAssets& assets, const M2Data& model, PreparedModel& prepared) {
    const auto skinning = prepared.is_static ? bake_matrices(model, *prepared.inverse_binds) : std::vector<Mat4>{};
    for (std::size_t index = 0; index < model.skin.batches.size(); ++index) {
        const formats::SkinBatch& record = model.skin.batches[index];
        std::optional<Mesh> mesh = batch_mesh(model, record);
        if (!mesh) continue;

        PreparedBatch& batch = prepared.batches.emplace_back();
        if (prepared.is_static) {
            bake_mesh(*mesh, skinning);
            batch.static_geometry = std::make_shared<StaticGeometry>(*mesh);
        }
        batch.mesh = assets.meshes.add(*std::move(mesh));

        const BatchTracks tracks = describe_batch(model, record);
        M2Material material = batch_material(model, index, tracks, prepared.textures);
        material.bones = assets.palette.buffer();
        batch.casts_shadow =
            material.base.alpha_mode == AlphaMode::Opaque || material.base.alpha_mode == AlphaMode::Mask;
        batch.description = {tracks, assets.materials.add(std::move(material)), index,
                             model.skin.submeshes[record.submesh_index].id};
    }
}

/// Adds the triangles of an index list. `corner` gives an index's position, or nothing to drop the triangle.
template <class Index, class Corner>
void add_triangles(std::vector<Triangle>& triangles, const std::vector<Index>& indices, Corner corner) {
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const std::optional<Vec3> a = corner(indices[i]);
        const std::optional<Vec3> b = corner(indices[i + 1]);
        const std::optional<Vec3> c = corner(indices[i + 2]);
        if (a && b && c) triangles.push_back({*a, *b, *c});
    }
}

std::vector<Triangle> collision_triangles(const M2Data& model, const PreparedModel& prepared) {
    const formats::M2File& m2 = model.m2;
    std::vector<Triangle> triangles;
    if (!model.solid) {
        add_triangles(triangles, m2.collision_indices, [&](std::size_t index) -> std::optional<Vec3> {
            if (index >= m2.collision_positions.size()) return std::nullopt;
            return wow_to_engine(m2.collision_positions[index]);
        });
    } else if (prepared.is_static) {
        for (const PreparedBatch& batch : prepared.batches) {
            const StaticGeometry& baked = *batch.static_geometry;
            add_triangles(triangles, baked.indices, [&](std::size_t index) { return baked.positions[index]; });
        }
    } else {
        const std::vector<std::uint16_t>& lookup = model.skin.vertex_lookup;
        add_triangles(triangles, model.skin.indices, [&](std::size_t index) -> std::optional<Vec3> {
            if (index >= lookup.size() || lookup[index] >= m2.vertices.size()) return std::nullopt;
            return wow_to_engine(m2.vertices[lookup[index]].position);
        });
    }
    return triangles;
}

Aabb bounds_of(const M2Data& model) {
    Aabb box;
    for (const formats::M2Vertex& vertex : model.m2.vertices) {
        box.extend(wow_to_engine(vertex.position));
    }
    for (std::size_t entry = 0; entry < model.entries.size(); ++entry) {
        box.extend(wow_to_engine(model.sequence(entry)->bounds_min));
        box.extend(wow_to_engine(model.sequence(entry)->bounds_max));
    }
    return box.empty() ? Aabb{Vec3(0.0f), Vec3(0.0f)} : box;
}

PreparedModel prepare(const ModelAssets& assets, const M2Data& model) {
    PreparedModel prepared{.bounds = bounds_of(model),
                           .inverse_binds = std::make_shared<std::vector<Mat4>>(inverse_binds_of(model)),
                           .is_static = can_be_baked(model)};
    for (const std::optional<DecodedTexture>& texture : model.textures.take()) {
        prepared.textures.push_back(texture ? shared_image(assets.shared, assets.images, *texture) : Handle<Image>{});
    }
    prepare_batches(assets, model, prepared);
    if (std::vector<Triangle> triangles = collision_triangles(model, prepared); !triangles.empty()) {
        prepared.collider = std::make_shared<std::vector<Triangle>>(std::move(triangles));
    }
    return prepared;
}

} // namespace

std::shared_ptr<const StaticGeometry> PreparedModel::static_geometry_for(std::size_t batch_index) const {
    const auto batch =
        std::ranges::find(batches, batch_index, [](const PreparedBatch& each) { return each.description.batch_index; });
    return batch == batches.end() ? nullptr : batch->static_geometry;
}

std::shared_ptr<const PreparedModel> prepared_model(const ModelAssets& assets,
                                                    const std::shared_ptr<const M2Data>& model) {
    SharedModelAssets::Entry& entry = assets.shared.models[model.get()];
    if (!entry.prepared) entry = {model, std::make_shared<PreparedModel>(prepare(assets, *model))};
    return entry.prepared;
}

} // namespace veldra::render
