#pragma once

#include "veldra-base/math.hpp"
#include "veldra-engine/ecs/entity.hpp"
#include "veldra-engine/render/mesh_pieces.hpp"
#include "veldra-engine/tasks/task.hpp"
#include "veldra-render/models/prepared_model.hpp"

#include <compare>
#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <vector>

namespace veldra {
class App;
}

namespace veldra::render {

/// Component of a model's root whose batches have joined groups.
struct Batched {};

/// Component of the entity that draws a group. It is hidden while the camera is farther than `distance` from `box`.
struct StaticGroup {
    Aabb box;
    float distance = 0.0f;
};

/// One mesh with a copy of a batch's geometry at each of its placements, each copy a piece culled on its own.
struct MergedBatch {
    Mesh mesh;
    MeshPieces pieces;
};

/// Resource: the copies of still scenery batches that are drawn as one mesh.
struct StaticBatches {
    /// What the members of a group have in common. The material implies the geometry.
    struct Key {
        AssetId material;
        std::int32_t cell_x = 0;
        std::int32_t cell_z = 0;
        bool casts_shadow = true;
        std::uint8_t distance_class = 0;

        auto operator<=>(const Key&) const = default;
    };

    struct Member {
        Mat4 world_from_model;
        Entity batch;
        Entity model;
        float draw_distance = 0.0f;
        float radius = 0.0f;
    };

    struct Group {
        Handle<M2Material> material;
        std::shared_ptr<const StaticGeometry> geometry;
        /// The merged vertices count from here, which keeps them precise far out in the world.
        Vec3 origin;
        std::vector<Member> members{};
        Task<MergedBatch> merge{};
        /// The batch entities that the running merge replaces.
        std::vector<Entity> pending_batches{};
        /// Draws the group from its first merge on.
        Entity entity{};
        /// Game seconds at which the members last changed, until a merge takes that in.
        std::optional<float> changed_at{};
    };

    std::map<Key, Group> groups;
    /// The groups with a merge running or a change not yet merged: the only ones that a frame has to look at.
    std::set<Key> busy;
};

/// The placements count from `origin`, where the mesh is to be drawn; the pieces' boxes are in world space.
MergedBatch merge_static_batch(const StaticGeometry& geometry, std::span<const Mat4> placements, Vec3 origin);

/// Merges the baked models that have a `Cullable`.
struct StaticBatchingPlugin {
    void build(App& app);
};

} // namespace veldra::render
