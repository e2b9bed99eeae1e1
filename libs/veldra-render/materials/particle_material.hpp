#pragma once

#include "veldra-engine/render/material.hpp"

namespace veldra::render {

struct ParticleParams {
    /// Factor on the product of the textures in gamma space: 2 makes one mid-grey layer neutral, 4 makes two.
    float color_scale = 2.0f;
    /// The third texture's colour joins the product. Its alpha always does.
    bool three_colors = false;
    /// Fragments with less alpha are discarded.
    float alpha_test = 1.0f / 255.0f;
};

/// Draws a block of quads (see quads.hpp) with up to three textures multiplied, without light or fog.
struct ParticleMaterial {
    ParticleParams params;
    /// An empty one is opaque white.
    Handle<Image> base_texture{};
    Handle<Image> layer2_texture{};
    Handle<Image> layer3_texture{};
    /// `QuadArena::buffer`.
    Handle<StorageBuffer> quads;
    AlphaMode alpha_mode = AlphaMode::Blend;

    MaterialDescription describe() const;
};

} // namespace veldra::render
