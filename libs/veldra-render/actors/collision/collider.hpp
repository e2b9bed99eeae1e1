#pragma once

#include "veldra-base/hash_map.hpp"
#include "veldra-engine/scene/transform.hpp"
#include "veldra-render/actors/collision/triangle.hpp"
#include "veldra-render/actors/collision/world_collision.hpp"

#include <memory>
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

/// Resource: colliders placed on a loading thread for the global transform that their entities are to have, by entity.
/// A loader that hands a `Collider` over in this frame may leave it here placed, so that the main thread does not
/// place it again. An entity that arrives with that very list of triangles and matrix is entered with it, one that
/// does not is placed as it stands, and at the end of the frame's registration the rest are dropped.
struct CollidersPlacedAhead {
    struct Placing {
        std::shared_ptr<const std::vector<Triangle>> triangles;
        Mat4 to_world;
        WorldCollision::Placed placed;
    };
    HashMap<Entity, Placing> colliders;
};

/// Keeps `WorldCollision` in step with the colliders.
struct CollisionPlugin {
    void build(App& app);
};

} // namespace veldra::render
