#pragma once

#include "veldra-base/math.hpp"
#include "veldra-engine/render/material.hpp"

#include <array>
#include <cstdint>

namespace veldra::render {

/// One element of the see-through list.
struct SeeItem {
    Vec4 values{0.0f};
};

/// What the M2 shaders know of a batch.
struct M2Params {
    /// The colour track, and its alpha times the first texture's weight.
    Vec4 mesh_color{1.0f};
    Vec4 tex_weights{1.0f};
    Mat4 tex_matrix1{1.0f};
    Mat4 tex_matrix2{1.0f};
    /// The texture-coordinate program, 0 to 18.
    std::uint32_t vertex_shader = 0;
    /// The combiner, 0 to 36.
    std::uint32_t pixel_shader = 0;
    /// As the model file numbers them.
    std::uint32_t blend_mode = 0;
    float alpha_test = 128.0f / 255.0f;
    /// 1 for scenery, which is cut away where it hides a figure.
    std::uint32_t see_through = 0;

    bool operator==(const M2Params&) const = default;
};

/// The material of every batch of an M2 model.
struct M2Material {
    StandardMaterial base;
    M2Params params;
    /// An empty one is opaque white.
    std::array<Handle<Image>, 4> textures;
    /// The buffers of `BonePalette` and `GpuArena<SeeItem>`.
    Handle<StorageBuffer> bones;
    Handle<StorageBuffer> see;

    MaterialDescription describe() const;
};

} // namespace veldra::render
