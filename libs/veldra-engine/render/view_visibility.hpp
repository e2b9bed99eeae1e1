#pragma once

#include "veldra-engine/ecs/query.hpp"
#include "veldra-engine/ecs/system.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/render/mesh_instance.hpp"

namespace veldra {

/// Whether a camera with these layers and this frustum sees the entity.
inline bool is_in_view(const Drawable& drawable, RenderLayers layers, const Frustum& frustum) {
    return (drawable.layers & layers.mask) != 0 &&
           (!drawable.is_cullable || frustum.intersects_box(drawable.center, drawable.half_extents));
}

/// System parameter: tells which meshes the cameras saw at the end of the last frame, also when drawing is off.
struct ViewVisibility {
    using Meshes = Query<const Drawable>;
    using Cameras = Query<const Camera, const Frustum, const InheritedVisibility>;
    using Params = SystemParams<Meshes, Cameras>;

    /// Whether the entity is shown, and inside the view of an active camera.
    bool contains(Entity mesh) const;

    Meshes meshes;
    Cameras cameras;
};

} // namespace veldra
