#pragma once

#include "veldra-engine/assets/handle.hpp"
#include "veldra-engine/ecs/entity.hpp"
#include "veldra-engine/gpu/shader_interface.hpp"
#include "veldra-engine/render/frustum.hpp"

#include <vector>

namespace veldra {
class World;
}

namespace veldra::gpu {

/// Texels along one side of a cascade's shadow map.
inline constexpr std::uint32_t shadow_map_side = 2048;

/// The box that one cascade's shadow map shows.
struct ShadowView {
    Mat4 clip_from_world;
    /// Open towards the light.
    Frustum casters;
};

/// What one camera's draws share in one frame, worked out on the processor alone.
struct View {
    /// `camera` must have a `Camera`.
    View(World& world, Entity camera);

    /// Which entries of `uniforms.point_lights` reach into a box.
    PointLightMask lights_touching(Vec3 center, Vec3 half_extents) const;
    PointLightMask all_point_lights() const;

    Entity camera;
    /// The camera's image, or none for the window.
    AssetId target;
    RenderLayers layers;
    Frustum frustum;
    ViewUniforms uniforms;
    /// The `ShaderFeature` bits that the camera and its lights decide.
    std::uint32_t features = 0;
    std::uint32_t point_light_count = 0;
    /// Copies of the picture for the draws that read it (`ScreenTransmission::steps`).
    std::uint32_t scene_copies = 0;
    std::vector<ShadowView> shadow_views;
};

} // namespace veldra::gpu
