#pragma once

#include "veldra-engine/assets/handle.hpp"
#include "veldra-engine/render/material.hpp"

#include <cstdint>

namespace veldra {
class App;
}

namespace veldra::render {

enum class CelestialKind : std::uint8_t { SunDisc, SunGlow, MoonDisc, MoonGlow };

/// Component: one of the four quads that show sun and moon.
struct CelestialSprite {
    /// Its own: the base colour carries tint and opacity.
    Handle<StandardMaterial> material;
    CelestialKind kind = CelestialKind::SunDisc;
    /// A glow's strength, which lags behind the coming and going of whatever hides it.
    float fade = 0.0f;
};

/// Moves sun and moon across the sky of the lit orbit camera.
struct SkyBodiesPlugin {
    void build(App& app);
};

} // namespace veldra::render
