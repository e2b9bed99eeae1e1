#pragma once

#include "veldra-base/math.hpp"
#include "veldra-engine/render/material.hpp"

#include <array>
#include <cstdint>

namespace veldra::render {

/// Each vector holds one value per layer.
struct TerrainParams {
    /// How often the layer's texture repeats across the chunk.
    Vec4 repeats{8.0f};
    /// A layer's height is its height texture's alpha times the scale, plus the offset.
    Vec4 height_scale{0.0f};
    Vec4 height_offset{1.0f};
    /// Up to 4.
    std::uint32_t layer_count = 1;
    /// Lets the higher layer win where two meet, in place of a soft cross-fade.
    bool height_blend = false;
};

/// The material of one terrain chunk: up to four tiled layers, blended by an alpha map. An empty image is white.
struct TerrainMaterial {
    StandardMaterial base{.roughness = 1.0f, .reflectance = 0.1f};
    TerrainParams params{};
    /// They should repeat, as should the heights.
    std::array<Handle<Image>, 4> layers{};
    /// Red, green and blue are the opacities of layers 1 to 3: `ColorSpace::Linear`, clamped to its edges.
    Handle<Image> alpha{};
    /// `alpha` is an array image of the maps of several chunks, each of which gives its layer as the first uv1
    /// coordinate of its mesh, so that the chunks share this material.
    bool alpha_in_array = false;
    std::array<Handle<Image>, 4> heights{};
    /// Layers whose own image holds their height in its alpha, one sample serving both; their `heights` are unused.
    std::array<bool, 4> height_in_alpha{};

    MaterialDescription describe() const;
};

} // namespace veldra::render
