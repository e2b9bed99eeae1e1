/*
 * Tells whether some active camera that draws meshes has an entity in view; the first such camera
 * settles it, and an entity without a `Drawable` counts as unseen.
 */
#include "veldra-engine/render/view_visibility.hpp"

namespace veldra {

bool ViewVisibility::contains(Entity mesh) const {
    const Drawable* drawable = meshes.get(mesh);
    if (!drawable) return false;
    for (auto [camera, frustum, inherited] : cameras) {
        if (camera.is_active && camera.draws_meshes && is_in_view(*drawable, inherited.layers, frustum)) return true;
    }
    return false;
}

} // namespace veldra
