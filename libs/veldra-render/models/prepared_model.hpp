#pragma once

#include "veldra-base/hash_map.hpp"
#include "veldra-base/math.hpp"
#include "veldra-engine/assets/handle.hpp"
#include "veldra-engine/render/mesh.hpp"
#include "veldra-render/actors/collision/triangle.hpp"
#include "veldra-render/models/m2_model.hpp"
#include "veldra-render/models/model_geometry.hpp"

#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

namespace veldra {
struct Image;
}

namespace veldra::render {

struct PreparedBatch {
    /// What each instance's batch entity gets.
    M2Batch description;
    Handle<Mesh> mesh;
    /// Null for a skinned batch.
    std::shared_ptr<const StaticGeometry> static_geometry;
    /// As `ModelGeometry::Batch::skinned_runs`.
    std::shared_ptr<const SkinnedRuns> skinned_runs;
    /// As `RestBounds`.
    Aabb rest_bounds;
    bool casts_shadow = true;
};

/// All that the instances of one model share, made at its first spawn.
struct PreparedModel {
    /// Around every vertex and every animation, in model space.
    Aabb bounds;
    /// One per bone.
    std::shared_ptr<const std::vector<Mat4>> inverse_binds;
    /// Null for a model that nothing collides with.
    std::shared_ptr<const std::vector<Triangle>> collider;
    /// One per texture slot of the model; empty where it has no texture.
    std::vector<Handle<Image>> textures;
    /// Those that are drawn, in the order of the skin profile.
    std::vector<PreparedBatch> batches;
    /// The skeleton never moves, so its pose is baked into the meshes.
    bool is_static = false;

    /// Null unless that batch of the skin profile is drawn and baked.
    std::shared_ptr<const StaticGeometry> static_geometry_for(std::size_t batch_index) const;
};

/// Resource: the prepared models, and the images that several of them may share.
struct SharedModelAssets {
    struct Entry {
        /// Keeps the key's address taken.
        std::shared_ptr<const M2Data> model;
        std::shared_ptr<const PreparedModel> prepared;
    };
    /// FileDataID, and whether it repeats along u and v.
    using ImageKey = std::tuple<std::uint32_t, bool, bool>;

    HashMap<const M2Data*, Entry> models;
    HashMap<ImageKey, Handle<Image>> images;
};

} // namespace veldra::render
