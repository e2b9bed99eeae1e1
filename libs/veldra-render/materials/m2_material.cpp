/*
 * Packs an M2 batch's parameters into uniforms and shader constants. `alpha_use` reduces the blend
 * mode to one of four treatments of alpha, and `describe` passes that on beside the shader
 * numbers.
 */
#include "veldra-render/materials/m2_material.hpp"

#include <utility>

namespace veldra::render {
namespace {

/// Mirrors `Params` in m2_params.glsl.
struct M2Uniforms {
    Vec4 mesh_color;
    Vec4 tex_weights;
    Mat4 tex_matrix1;
    Mat4 tex_matrix2;
    Vec4 alpha_test;
};

/// What a blend mode does with the combiner's alpha. Mirrors the constants in m2_params.glsl.
enum class AlphaUse : std::uint8_t { Ignored, Tested, TestedAndBlended, Blended };

AlphaUse alpha_use(std::uint32_t blend_mode) {
    switch (blend_mode) {
    case 0: return AlphaUse::Ignored;
    case 1: return AlphaUse::Tested;
    case 5:
    case 6: return AlphaUse::TestedAndBlended;
    // Modes 2, 3, 4 and 7 end here, as does any number outside the known range.
    default: return AlphaUse::Blended;
    }
}

} // namespace

MaterialDescription M2Material::describe() const {
    const M2Uniforms uniforms{params.mesh_color, params.tex_weights, params.tex_matrix1, params.tex_matrix2,
                              Vec4(params.alpha_test)};
    // The cut needs both the flag and a bound list: `see_through` 1 with an empty `see` still
    // leaves it out. A white `mesh_color` with `tinted` unset makes the last constant false.
    return {.base = base,
            .vertex_shader = Shader(embedded::render_files(), "m2.vert"),
            .fragment_shader = Shader(embedded::render_files(), "m2.frag"),
            .uniforms = uniform_bytes(uniforms),
            .textures = {textures.begin(), textures.end()},
            .buffers = {bones, see},
            .constants = {params.vertex_shader, params.pixel_shader, std::to_underlying(alpha_use(params.blend_mode)),
                          params.see_through == 1 && see, params.tinted || params.mesh_color != Vec4(1.0f)}};
}

} // namespace veldra::render
