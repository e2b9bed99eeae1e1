/*
 * Turns a liquid's parameters into the description of its pipeline, uniforms and texture. The
 * `molten` flag alone decides between an opaque, unlit surface that does not read the scene and a
 * lit, blended one that does.
 */
#include "veldra-render/materials/liquid_material.hpp"

#include <array>

namespace veldra::render {

MaterialDescription LiquidMaterial::describe() const {
    const WaterLook& look = params.look;
    // Handed over as bytes, so the order is the layout the shaders see. The array deduces a single
    // element type, hence the scalars travel together in a Vec4.
    const std::array uniforms{look.close.to_linear(),
                              look.far.to_linear(),
                              look.sky_top.to_linear(),
                              look.sky_middle.to_linear(),
                              look.sky_horizon.to_linear(),
                              look.sun.to_linear(),
                              Vec4(look.shallow, look.deep, params.sparkle_strength, 0.0f)};
    return {.base = {.unlit = params.molten,
                     .double_sided = !params.molten,
                     .cull_mode = CullMode::None,
                     .alpha_mode = params.molten ? AlphaMode::Opaque : AlphaMode::Blend},
            .vertex_shader = Shader(embedded::render_files(), "liquid.vert"),
            .fragment_shader = Shader(embedded::render_files(), "liquid.frag"),
            .uniforms = uniform_bytes(uniforms),
            .textures = {sparkle},
            .constants = {params.molten},
            .reads_scene = !params.molten};
}

} // namespace veldra::render
