/*
 * Turns a building's material record into a render material, and that into the description from
 * which the renderer draws. `wmo_material` translates the stored shader number, flags and blend
 * mode once; `describe` then passes the results to the fragment shader as constants, uniforms and
 * textures.
 */
#include "veldra-render/materials/wmo_material.hpp"

#include "veldra-base/math.hpp"
#include "veldra-formats/wmo/root.hpp"

#include <algorithm>
#include <array>

namespace veldra::render {
namespace {

constexpr std::uint32_t unlit_flag = 0x1;
constexpr std::uint32_t two_sided_flag = 0x4;
constexpr float alpha_key = 128.0f / 255.0f;
/// All blend modes from this one up keep the combiner's opacity.
constexpr std::uint32_t first_translucent_mode = 2;

// Which coordinates the layers use, and how they are combined.
struct ShaderPair {
    std::uint32_t vertex = 0;
    std::uint32_t pixel = 0;
};

// Stored 9, for example, becomes {4, 9}. Numbers past the table fall back to {0, 0}.
ShaderPair wmo_shader(std::uint32_t stored) {
    static constexpr std::array<ShaderPair, 23> pairs{{
        {0, 0},  {3, 1},  {3, 2},  {1, 3},  {0, 4}, {1, 5},  {4, 6},  {0, 7},  {6, 8},  {4, 9},  {0, 99}, {2, 10},
        {2, 11}, {4, 12}, {0, 99}, {4, 13}, {0, 0}, {2, 14}, {7, 15}, {4, 16}, {7, 17}, {0, 18}, {8, 19},
    }};
    return stored < pairs.size() ? pairs[stored] : ShaderPair{};
}

// Mode 2 and all modes without a case of their own blend.
AlphaMode alpha_mode_of(std::uint32_t blend_mode) {
    switch (blend_mode) {
    case 0: return AlphaMode::Opaque;
    case 1: return AlphaMode::Mask;
    case 3: return AlphaMode::Add;
    default: return AlphaMode::Blend;
    }
}

} // namespace

// Modes above 2 are passed as 2, so they share the same constants. `see` must stay second among
// the buffers, and the last constant tells whether it is set.
MaterialDescription WmoMaterial::describe() const {
    return {.base = base,
            .fragment_shader = Shader(embedded::render_files(), "wmo.frag"),
            .uniforms = uniform_bytes(Vec4(params.alpha_test)),
            .textures = {texture1, texture2, texture3},
            .buffers = {Handle<StorageBuffer>{}, see},
            .constants = {params.vertex_shader, params.pixel_shader,
                          std::min(params.blend_mode, first_translucent_mode), static_cast<bool>(see)}};
}

// A null record gives the default material, and a texture that is not in `images` an empty handle.
// Interiors are unlit whatever their flags say.
WmoMaterial wmo_material(const formats::WmoMaterial* record, bool interior,
                         const HashMap<std::uint32_t, Handle<Image>>& images) {
    if (!record) return {};

    const auto image = [&](std::uint32_t file) {
        const auto found = images.find(file);
        return found != images.end() ? found->second : Handle<Image>{};
    };
    const auto [vertex_shader, pixel_shader] = wmo_shader(record->shader);
    // Double-sided lighting and culling are switched together, so that back faces are both drawn
    // and lit.
    const bool two_sided = (record->flags & two_sided_flag) != 0;
    return {.base = {.base_color_texture = image(record->texture1),
                     .roughness = 1.0f,
                     .reflectance = 0.1f,
                     .unlit = interior || (record->flags & unlit_flag) != 0,
                     .double_sided = two_sided,
                     .cull_mode = two_sided ? CullMode::None : CullMode::Back,
                     .alpha_mode = alpha_mode_of(record->blend_mode),
                     .alpha_cutoff = alpha_key},
            .params = {vertex_shader, pixel_shader, record->blend_mode, alpha_key},
            .texture1 = image(record->texture1),
            .texture2 = image(record->texture2),
            .texture3 = image(record->texture3)};
}

} // namespace veldra::render
