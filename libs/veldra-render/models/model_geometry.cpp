/*
 * Works out what a model needs before any engine asset exists: its bounds, inverse bind matrices,
 * drawable batches and collision triangles. `model_geometry` first decides whether the model is
 * static, because the later steps depend on it. `add_batches` then either bakes the standing pose
 * into the meshes or cuts them into skinned runs, and `collision_triangles` may read those baked
 * meshes in turn. Positions are turned from the file's axes to the engine's wherever they are read
 * from the model here.
 */
#include "veldra-render/models/model_geometry.hpp"

#include "veldra-base/coordinates.hpp"
#include "veldra-render/models/batch_geometry.hpp"
#include "veldra-render/models/batch_tracks.hpp"
#include "veldra-render/models/model_data.hpp"
#include "veldra-render/models/pose.hpp"

#include <glm/gtc/matrix_transform.hpp>

namespace veldra::render {
namespace {

/// Indices of a skinned batch's run that is culled on its own: 64 triangles. A limb or a piece of clothing takes a few.
constexpr std::uint32_t skinned_run_indices = 3 * 64;

// Bones that hold still are not enough: a single particle or ribbon emitter also keeps the model
// skinned.
bool can_be_baked(const M2Data& model) {
    return !model.collection && model.particle_emitters.empty() && model.ribbon_emitters.empty() &&
           !model_is_animated(model);
}

std::vector<Mat4> inverse_binds_of(const M2Data& model) {
    std::vector<Mat4> matrices;
    matrices.reserve(model.bones.size());
    for (const formats::M2Bone& bone : model.bones) {
        // A translation is enough, because `compose_bones` expects points relative to the bone's
        // pivot and puts all rotation and scale into its own matrix.
        matrices.push_back(glm::translate(mat4_identity, -wow_to_engine(bone.pivot)));
    }
    return matrices;
}

std::vector<Mat4> bake_matrices(const M2Data& model, std::span<const Mat4> inverse_binds) {
    std::vector<Mat4> matrices = baked_bone_matrices(model);
    // Each product takes a rest vertex to its bone's pivot and from there into the posed model.
    // For an unmoved root bone with its pivot at (0, 2, 0), the moves by -2 and +2 cancel and the
    // vertex stays where it was.
    std::ranges::transform(matrices, inverse_binds, matrices.begin(), std::multiplies{});
    return matrices;
}

void add_batches(const M2Data& model, ModelGeometry& geometry) {
    const auto skinning = geometry.is_static ? bake_matrices(model, geometry.inverse_binds) : std::vector<Mat4>{};
    for (std::size_t index = 0; index < model.skin.batches.size(); ++index) {
        const formats::SkinBatch& record = model.skin.batches[index];
        std::optional<Mesh> mesh = batch_mesh(model, record);
        // A skipped batch leaves a gap, so a position in `geometry.batches` is not an index into
        // the skin profile; `index` keeps the latter.
        if (!mesh) continue;

        ModelGeometry::Batch& batch = geometry.batches.emplace_back();
        batch.index = index;
        if (geometry.is_static) {
            // Baking comes before the copy, so that the drawn mesh and `static_geometry` hold the
            // same posed vertices.
            bake_mesh(*mesh, skinning);
            batch.static_geometry = std::make_shared<StaticGeometry>(*mesh);
        } else {
            batch.skinned_runs = SkinnedRuns::of(*mesh, skinned_run_indices);
        }
        batch.mesh = *std::move(mesh);
        batch.tracks = describe_batch(model, record);
    }
}

/// Adds the triangles of an index list. `corner` gives an index's position, or nothing to drop the triangle.
template <class Index, class Corner>
void add_triangles(std::vector<Triangle>& triangles, const std::vector<Index>& indices, Corner corner) {
    // One or two indices left over at the end are ignored: a list of 8 gives the triangles that
    // start at 0 and 3.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const std::optional<Vec3> a = corner(indices[i]);
        const std::optional<Vec3> b = corner(indices[i + 1]);
        const std::optional<Vec3> c = corner(indices[i + 2]);
        if (a && b && c) triangles.push_back({*a, *b, *c});
    }
}

std::vector<Triangle> collision_triangles(const M2Data& model, const ModelGeometry& geometry) {
    const formats::M2File& m2 = model.m2;
    std::vector<Triangle> triangles;
    if (!model.solid) {
        add_triangles(triangles, m2.collision_indices, [&](std::size_t index) -> std::optional<Vec3> {
            if (index >= m2.collision_positions.size()) return std::nullopt;
            return wow_to_engine(m2.collision_positions[index]);
        });
    } else if (geometry.is_static) {
        for (const ModelGeometry::Batch& batch : geometry.batches) {
            const StaticGeometry& baked = *batch.static_geometry;
            add_triangles(triangles, baked.indices, [&](std::size_t index) { return baked.positions[index]; });
        }
    } else {
        const std::vector<std::uint16_t>& lookup = model.skin.vertex_lookup;
        add_triangles(triangles, model.skin.indices, [&](std::size_t index) -> std::optional<Vec3> {
            // An index passes through two tables, first the lookup and then the vertices. Either
            // step can be out of range, and then the whole triangle is dropped.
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
        // Each corner is added as a plain point, so it does not matter if the change of axes swaps
        // the smaller and the larger coordinate.
        box.extend(wow_to_engine(model.sequence(entry)->bounds_min));
        box.extend(wow_to_engine(model.sequence(entry)->bounds_max));
    }
    // With neither vertices nor sequences the box is still empty, and a point at the origin takes
    // its place.
    return box.empty() ? Aabb{Vec3(0.0f), Vec3(0.0f)} : box;
}

} // namespace

ModelGeometry model_geometry(const M2Data& model) {
    ModelGeometry geometry{
        .bounds = bounds_of(model), .inverse_binds = inverse_binds_of(model), .is_static = can_be_baked(model)};
    add_batches(model, geometry);
    // The batches have to be there already: the collider of a solid static model is read from
    // their baked copies.
    geometry.collider = collision_triangles(model, geometry);
    return geometry;
}

} // namespace veldra::render
