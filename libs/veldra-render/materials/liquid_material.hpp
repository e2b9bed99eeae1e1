#pragma once

#include "veldra-engine/render/color.hpp"
#include "veldra-engine/render/material.hpp"

namespace veldra::render {

/// The colours of water under one sky.
struct WaterLook {
    /// Of the water itself, near the shore and far from it.
    Color close = Color::srgb(0.08f, 0.22f, 0.26f);
    Color far = Color::srgb(0.05f, 0.16f, 0.26f);
    /// What it mirrors.
    Color sky_top = Color::srgb(0.25f, 0.45f, 0.75f);
    Color sky_middle = Color::srgb(0.45f, 0.6f, 0.8f);
    Color sky_horizon = Color::srgb(0.7f, 0.75f, 0.8f);
    Color sun = Color::srgb(1.0f, 0.95f, 0.85f);
    /// Opacities.
    float shallow = 0.5f;
    float deep = 1.0f;

    bool operator==(const WaterLook&) const = default;
};

struct LiquidParams {
    WaterLook look{};
    float sparkle_strength = 0.0f;
    /// Magma and slime are opaque, and show nothing but their texture.
    bool molten = false;
};

/// The material of a liquid's surface. In the mesh's colours, red leads from the close colour to the far one, and
/// alpha from the shallow opacity to the deep one.
struct LiquidMaterial {
    LiquidParams params{};
    /// The current frame: the picture of magma and slime, or the light that glitters on water.
    Handle<Image> sparkle{};

    MaterialDescription describe() const;
};

} // namespace veldra::render
