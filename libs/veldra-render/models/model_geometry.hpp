#pragma once

#include "veldra-base/math.hpp"
#include "veldra-engine/render/mesh.hpp"
#include "veldra-render/actors/collision/triangle.hpp"
#include "veldra-render/models/m2_model.hpp"
#include "veldra-render/models/skinned_pieces.hpp"

#include <cstddef>
#include <memory>
#include <vector>

namespace veldra::render {

struct M2Data;

/// The posed vertices of a baked batch, without bones and weights.
using StaticGeometry = Mesh;

/// What a prepared model is made of that needs no engine: its meshes, baked poses and solid triangles. The loading
/// task makes it, so that the main thread only hands it over.
struct ModelGeometry {
    struct Batch {
        /// In the skin profile.
        std::size_t index = 0;
        Mesh mesh;
        /// Null for a skinned batch.
        std::shared_ptr<const StaticGeometry> static_geometry;
        /// Null for a baked batch, and for one whose weights bound nothing.
        std::shared_ptr<const SkinnedRuns> skinned_runs;
        BatchTracks tracks;
    };

    /// Around every vertex and every animation, in model space.
    Aabb bounds;
    /// One per bone.
    std::vector<Mat4> inverse_binds;
    /// Those that are drawn, in the order of the skin profile.
    std::vector<Batch> batches;
    /// Empty for a model that nothing collides with.
    std::vector<Triangle> collider;
    /// The skeleton never moves, so its pose is baked into the meshes.
    bool is_static = false;
};

/// Safe from any thread.
ModelGeometry model_geometry(const M2Data& model);

} // namespace veldra::render
