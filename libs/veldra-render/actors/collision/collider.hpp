#pragma once

#include "veldra-base/hash_map.hpp"
#include "veldra-engine/ecs/entity.hpp"
#include "veldra-engine/scene/transform.hpp"
#include "veldra-engine/tasks/task.hpp"
#include "veldra-render/actors/collision/triangle.hpp"
#include "veldra-render/actors/collision/world_collision.hpp"

#include <memory>
#include <optional>
#include <vector>

namespace veldra {
class App;
}

namespace veldra::render {

/// Component: the entity's solid geometry, in its own space. It enters `WorldCollision` once, at the end of the frame,
/// unless the entity or its parent is a `Unit` or has `NoCollision`.
struct Collider {
    using Requires = Required<Transform>;

    std::shared_ptr<const std::vector<Triangle>> triangles;
};

/// Component: the `Collider` has been dealt with. Remove both to take the triangles out of the world.
struct ColliderRegistered {
    /// Where the collider stood then, or when it last moved its triangles.
    GlobalTransform pose{};
};

// Each of these counts on the collider's entity and on its direct parent.

/// Component: the triangles follow the entity, and take the units that stand on them along.
struct MovingCollider {};
/// Component: a moving collider slips away under those who stand on it.
struct NoCarry {};
/// Component: a `Collider` that arrives here is not entered.
struct NoCollision {};

/// Resource: colliders placed on loading threads for the global transforms that their entities are to have, by entity.
/// A loader that hands `Collider`s over in this frame may have them placed here, so that the main thread does not
/// place them again. An entity that arrives with that very list of triangles and matrix is entered with what was
/// placed for it, if it is done by then; any other is placed as it stands. The rest is dropped at the end of the
/// frame's registration.
class CollidersPlacedAhead {
public:
    /// A collider that an entity is to be given in this frame.
    struct Shape {
        Entity entity;
        std::shared_ptr<const std::vector<Triangle>> triangles;
        Mat4 to_world;
    };

    /// Begins placing them all on one loading thread.
    void begin(std::vector<Shape> shapes);
    /// One placed before.
    void add(Shape shape, WorldCollision::Placed placed);
    /// The collider placed for the entity from these triangles by this matrix, once: nothing if there is none or it
    /// is not done.
    std::optional<WorldCollision::Placed>
    take(Entity entity, const std::shared_ptr<const std::vector<Triangle>>& triangles, const Mat4& to_world);
    void clear() { shapes_.clear(); }

private:
    struct Batch {
        Task<std::vector<WorldCollision::Placed>> task;
        std::optional<std::vector<WorldCollision::Placed>> placed;
    };
    struct Placing {
        Shape shape;
        std::shared_ptr<Batch> batch;
        std::size_t index = 0;
    };
    HashMap<Entity, Placing> shapes_;
};

/// Keeps `WorldCollision` in step with the colliders.
struct CollisionPlugin {
    void build(App& app);
};

} // namespace veldra::render
