#pragma once

#include "veldra-engine/ecs/hierarchy.hpp"
#include "veldra-engine/ecs/query.hpp"
#include "veldra-engine/scene/transform.hpp"

namespace veldra {

class App;

/// Passes transforms, visibility and render layers down the hierarchy, also through entities that have none.
/// Only what lies below a change is visited. Part of every `App`.
struct ScenePlugin {
    void build(App& app);
};

/// The global transform that propagation gives `entity` once the transforms of it and its ancestors stand as they do
/// now: the same products in the same order, so that it comes out the same to the bit. Work begun on another thread
/// before an entity is placed can so be done for the place it will have.
GlobalTransform propagated_transform(Entity entity, const Query<const ChildOf>& parents,
                                     const Query<const Transform>& transforms);

} // namespace veldra
