#pragma once

#include "veldra-engine/render/color.hpp"
#include "veldra-engine/scene/transform.hpp"
#include "veldra-engine/scene/visibility.hpp"

#include <cstdint>

namespace veldra {

/// The most lights that one camera uses. Beyond that, the point lights nearest to it win.
inline constexpr std::uint32_t max_directional_lights = 4;
inline constexpr std::uint32_t max_point_lights = 64;
inline constexpr std::uint32_t max_shadow_cascades = 4;

/// How the depth range of a camera is shared out among shadow maps.
struct ShadowCascades {
    std::uint32_t count = 4;
    float min_distance = 0.1f;
    /// Nothing farther from the camera receives a shadow.
    float max_distance = 150;
    /// Where the first cascade ends; the later bounds grow geometrically up to `max_distance`.
    float first_far_bound = 10;
    /// The share of each cascade's far bound over which it fades into the next.
    float overlap = 0.2f;

    bool operator==(const ShadowCascades&) const = default;
};

/// Component: parallel light that travels along the entity's forward axis (-z). It lights what the cameras that share
/// a render layer with it see. Of those with `shadows`, each camera takes the shadows of the first.
struct DirectionalLight {
    using Requires = Required<Transform, Visibility>;

    Color color = Color::white;
    /// In lux.
    float illuminance = 10000;
    bool shadows = false;
    /// World units that a point is moved towards the light. Too low gives stripes; too high lifts shadows off feet.
    float shadow_depth_bias = 0.02f;
    /// Shadow-map texels that a point is moved along its normal, with the same trade.
    float shadow_normal_bias = 1.8f;
    ShadowCascades cascades;

    bool operator==(const DirectionalLight&) const = default;
};

/// Component: light that spreads from the entity's position. It casts no shadows.
struct PointLight {
    using Requires = Required<Transform, Visibility>;

    Color color = Color::white;
    /// Luminous power in lumen.
    float intensity = 1'000'000;
    /// The distance at which the light has faded to nothing.
    float range = 20;

    bool operator==(const PointLight&) const = default;
};

/// Resource: the light that reaches every surface from all sides.
struct AmbientLight {
    Color color = Color::white;
    /// At the default exposure, 3800 shows a surface in its own colour.
    float brightness = 300;

    bool operator==(const AmbientLight&) const = default;
};

} // namespace veldra
