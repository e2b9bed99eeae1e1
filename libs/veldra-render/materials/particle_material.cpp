#include "veldra-render/materials/particle_material.hpp"

#include "veldra-base/math.hpp"

#include <algorithm>
#include <cmath>

namespace veldra::render {
namespace {

constexpr float gamma = 2.2f;

} // namespace

MaterialDescription ParticleMaterial::describe() const {
    // A power of a product is the product of the powers, so only the scale has to leave gamma space.
    const float linear_scale = std::pow(std::max(params.color_scale, 0.0f), gamma);
    return {.base = {.unlit = true, .fog_enabled = false, .cull_mode = CullMode::None, .alpha_mode = alpha_mode},
            .vertex_shader = Shader(embedded::render_files(), "particle.vert"),
            .fragment_shader = Shader(embedded::render_files(), "particle.frag"),
            .uniforms = uniform_bytes(Vec4(linear_scale, params.alpha_test, 0.0f, 0.0f)),
            .textures = {base_texture, layer2_texture, layer3_texture},
            .buffers = {quads},
            .constants = {params.three_colors}};
}

} // namespace veldra::render
