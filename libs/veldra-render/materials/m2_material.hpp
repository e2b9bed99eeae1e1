#pragma once

#include "veldra-base/math.hpp"
#include "veldra-engine/render/material.hpp"

#include <array>
#include <cstdint>

namespace veldra::render {

/// How an M2 batch combines its textures. The colours and matrices may change every frame; each combination of the
/// shader numbers and the blend mode is a pipeline of its own.
struct M2Params {
    /// The batch's colour, and its alpha times its transparency.
    Vec4 mesh_color{1.0f};
    /// One per texture, for the weighted and cross-fading combiners.
    Vec4 tex_weights{1.0f};
    /// For the first and the second set of texture coordinates.
    Mat4 tex_matrix1{1.0f};
    Mat4 tex_matrix2{1.0f};
    /// Chooses the texture coordinates, 0 to 18.
    std::uint32_t vertex_shader = 0;
    /// Chooses the combiner, 0 to 36.
    std::uint32_t pixel_shader = 0;
    /// 0 opaque, 1 alpha key, 2 alpha, 3 add without alpha, 4 add, 5 mod, 6 mod2x, 7 blend add. It only shapes the
    /// alpha; the blending itself is the base material's.
    std::uint32_t blend_mode = 0;
    /// The cut-off of blend modes 1, 5 and 6.
    float alpha_test = 128.0f / 255.0f;
    /// 1 is cut away where it hides a figure (see `SeeThrough`); 0 is a figure itself.
    std::uint32_t see_through = 0;
    /// Whether `mesh_color` may change from white, as a batch's colour and transparency tracks may. The shaders read
    /// the colour only where it is not white or this is set, so that a track passing through white chooses no other
    /// pipeline.
    bool tinted = false;

    bool operator==(const M2Params&) const = default;
};

/// The material of an M2 batch, as an asset. A mesh with bones and weights is skinned by the palette slot that its
/// `MeshTag` names.
struct M2Material {
    /// Lighting, blending and culling. Its colour and texture only cut the shadow of a masked batch.
    StandardMaterial base;
    M2Params params{};
    /// An empty one is opaque white.
    std::array<Handle<Image>, 4> textures{};
    /// `BonePalette::buffer`.
    Handle<StorageBuffer> bones{};
    /// Leave it empty: `SeeThrough` fills it in once there is something to keep in sight.
    Handle<StorageBuffer> see{};

    MaterialDescription describe() const;
};

} // namespace veldra::render
