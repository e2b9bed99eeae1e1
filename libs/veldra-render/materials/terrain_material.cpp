#include "veldra-render/materials/terrain_material.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <utility>

namespace veldra::render {
namespace {

// The places of the textures in terrain.frag.
constexpr std::size_t alpha_slot = 4;
constexpr std::size_t first_height_slot = 5;
constexpr std::size_t texture_count = 9;

/// The bits of each channel of the standard uniforms' `specular` for `base`.
std::array<std::uint32_t, 3> specular_bits(const StandardMaterial& base) {
    const Vec3 specular = base.specular();
    return {std::bit_cast<std::uint32_t>(specular.x), std::bit_cast<std::uint32_t>(specular.y),
            std::bit_cast<std::uint32_t>(specular.z)};
}

} // namespace

MaterialDescription TerrainMaterial::describe() const {
    const std::uint32_t layer_count = std::clamp(params.layer_count, 1u, 4u);

    // What cannot show stays unbound: it costs no sample, and chunks that differ only in it share a pipeline.
    std::vector<Handle<Image>> textures(texture_count);
    std::uint32_t heights_in_alpha = 0;
    if (layer_count > 1) textures[alpha_slot] = alpha;
    for (std::uint32_t layer = 0; layer < layer_count; ++layer) {
        textures[layer] = layers[layer];
        const bool height_counts = params.height_blend && params.height_scale[static_cast<int>(layer)] != 0.0f;
        if (!height_counts) continue;
        if (height_in_alpha[layer] && layers[layer]) {
            heights_in_alpha |= 1u << layer;
        } else {
            textures[first_height_slot + layer] = heights[layer];
        }
    }

    // Matt and not metal, as ground is: the shader then takes the reflectivity from constants, not uniforms.
    const bool matt_dielectric = base.roughness == 1.0f && base.metallic == 0.0f;
    const auto specular = matt_dielectric ? specular_bits(base) : std::array<std::uint32_t, 3>{};
    return {.base = base,
            .vertex_shader = Shader(embedded::render_files(), "terrain.vert"),
            .fragment_shader = Shader(embedded::render_files(), "terrain.frag"),
            .uniforms = uniform_bytes(std::array{params.repeats, params.height_scale, params.height_offset}),
            .textures = std::move(textures),
            .constants = {layer_count, params.height_blend, matt_dielectric, heights_in_alpha,
                          layer_count > 1 && alpha_in_array, specular[0], specular[1], specular[2]}};
}

} // namespace veldra::render
