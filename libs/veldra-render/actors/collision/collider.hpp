#pragma once

#include "veldra-engine/scene/transform.hpp"
#include "veldra-render/actors/collision/triangle.hpp"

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

/// Keeps `WorldCollision` in step with the colliders.
struct CollisionPlugin {
    void build(App& app);
};

} // namespace veldra::render
