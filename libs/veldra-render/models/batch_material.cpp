/*
 * Builds the material that a batch starts out with. `shaders_for` turns the batch's shader id into
 * a pair of shader numbers, either by a table row or by the bit fields of the id. `batch_material`
 * joins that pair with the batch's textures, the blend state and flags of its material record, and
 * the uniforms sampled from its tracks. Bad indices and unknown ids fall back to defaults, so a
 * material always comes out.
 */
#include "veldra-render/models/batch_material.hpp"

#include "veldra-base/log.hpp"
#include "veldra-render/models/batch_tracks.hpp"

#include <array>

namespace veldra::render {
namespace {

constexpr Logger logger{"veldra_render::spawn"};

/// The fields of a shader id.
namespace shader_bits {
/// The other bits are a row of `listed_shaders`.
constexpr std::uint16_t listed = 0x8000;
// Looked at only when no texture that the id describes is a reflection.
constexpr std::uint16_t second_uv_set = 0x4000;
constexpr std::uint16_t first_is_reflection = 0x80;
// Only zero or not zero matters here: zero picks the opaque combiners, anything else the
// modulating ones.
constexpr std::uint16_t first_operation = 0x70;
constexpr std::uint16_t second_is_reflection = 0x8;
// Three bits give 0 to 7, which is why both combiner tables have eight entries.
constexpr std::uint16_t second_operation = 0x7;
} // namespace shader_bits

namespace render_flag {
constexpr std::uint16_t unlit = 0x1;
constexpr std::uint16_t two_sided = 0x4;
} // namespace render_flag

// Each row is a pixel shader, then a vertex shader, and its position is its id: 0x8003 is row 3,
// pixel shader 15 with vertex shader 6. Moving a row would change what the files' ids mean.
constexpr std::array<ShaderPair, 36> listed_shaders{{
    {12, 3},  {13, 3},  {14, 3},  {15, 6}, {16, 3},  {13, 7}, {16, 7},  {17, 3},  {18, 3},  {19, 6}, {20, 7}, {21, 3},
    {22, 3},  {23, 3},  {23, 7},  {20, 2}, {24, 3},  {25, 6}, {26, 0},  {33, 9},  {27, 11}, {6, 12}, {28, 2}, {29, 7},
    {25, 11}, {33, 13}, {30, 14}, {31, 2}, {32, 14}, {34, 7}, {35, 15}, {35, 16}, {0, 0},   {7, 12}, {1, 9},  {36, 12},
}};

/// Two-texture combiners by the second operation, over an opaque and over a modulating first texture.
constexpr std::array<std::uint32_t, 8> combiners_over_opaque{5, 2, 2, 13, 3, 2, 4, 13};
constexpr std::array<std::uint32_t, 8> combiners_over_modulated{6, 6, 6, 8, 7, 6, 9, 10};

// The defaults also serve a blend mode beyond the table: plain blending, with fog.
struct BlendState {
    AlphaMode alpha_mode = AlphaMode::Blend;
    /// Fog would tint what adds to the picture or multiplies it.
    bool fog = true;
};

/// By the file's blend mode.
constexpr std::array<BlendState, 8> blend_states{{
    {AlphaMode::Opaque},
    {AlphaMode::Mask},
    {AlphaMode::Blend},
    {AlphaMode::Add, false},
    {AlphaMode::Add, false},
    {AlphaMode::Multiply, false},
    {AlphaMode::Multiply, false},
    {AlphaMode::Premultiplied},
}};

// The reflection bit wins over the second texture coordinates. 0x4010 gives pixel shader 1 and
// vertex shader 10, while 0x4090 gives 1 and 1.
ShaderPair single_texture_shaders(std::uint16_t id) {
    const std::uint32_t combiner = id & shader_bits::first_operation ? 1 : 0;
    if (id & shader_bits::first_is_reflection) return {combiner, 1};
    return {combiner, id & shader_bits::second_uv_set ? 10u : 0u};
}

// The first operation picks the table and the second picks the entry in it. For 0x4013 that is
// entry 3 of the modulated table, pixel shader 8, with vertex shader 2 because the second
// coordinate set is asked for; 0x13 gives 8 and 7.
ShaderPair two_texture_shaders(std::uint16_t id) {
    const auto& combiners = id & shader_bits::first_operation ? combiners_over_modulated : combiners_over_opaque;
    const std::uint32_t combiner = combiners[id & shader_bits::second_operation];
    const bool second_reflects = id & shader_bits::second_is_reflection;
    if (id & shader_bits::first_is_reflection) return {combiner, second_reflects ? 5u : 4u};
    if (second_reflects) return {combiner, 3};
    return {combiner, id & shader_bits::second_uv_set ? 2u : 7u};
}

// The layer becomes the depth bias, so batches laid over the same surface differ in depth. A
// two-sided record turns culling off as well as lighting both sides.
StandardMaterial base_material(formats::M2Material record, std::uint16_t layer, const Handle<Image>& first_texture) {
    const BlendState blend = record.blend_mode < blend_states.size() ? blend_states[record.blend_mode] : BlendState{};
    const bool two_sided = record.flags & render_flag::two_sided;
    // The shadow pass cuts a masked batch by the base texture.
    return {.base_color_texture = blend.alpha_mode == AlphaMode::Mask ? first_texture : Handle<Image>{},
            .unlit = (record.flags & render_flag::unlit) != 0,
            .fog_enabled = blend.fog,
            .double_sided = two_sided,
            .cull_mode = two_sided ? CullMode::None : CullMode::Back,
            .alpha_mode = blend.alpha_mode,
            .depth_bias = static_cast<float>(layer)};
}

} // namespace

std::optional<ShaderPair> shaders_for(std::uint16_t shader_id, std::size_t texture_count) {
    if (shader_id & shader_bits::listed) {
        // The flag is known to be set here, so the exclusive or clears it and leaves the row
        // number.
        const std::size_t row = shader_id ^ shader_bits::listed;
        return row < listed_shaders.size() ? std::optional(listed_shaders[row]) : std::nullopt;
    }
    // Ids that are not listed describe two textures at most, so batches with three or four also
    // take the two-texture path.
    return texture_count == 1 ? single_texture_shaders(shader_id) : two_texture_shaders(shader_id);
}

// `batch_index` must be valid, as it is not checked, and `tracks` must come from `describe_batch`
// for the same batch and model.
M2Material batch_material(const M2Data& model, std::size_t batch_index, const BatchTracks& tracks,
                          std::span<const Handle<Image>> images) {
    const formats::M2File& m2 = model.m2;
    const formats::SkinBatch& batch = model.skin.batches[batch_index];
    const auto record =
        batch.material_index < m2.materials.size() ? m2.materials[batch.material_index] : formats::M2Material{};
    const std::optional<ShaderPair> shaders = shaders_for(batch.shader_id, texture_count(batch));
    // An unknown id is not fatal: the default pair, 0 and 0, is used further down.
    if (!shaders) logger.warn("batch {}: unknown shader id 0x{:04x}, using Opaque", batch_index, batch.shader_id);

    M2Material material;
    for (std::size_t i = 0; i < texture_count(batch); ++i) {
        // A batch's textures are consecutive lookup entries: combo index 10 with two textures
        // reads entries 10 and 11. An entry or slot that is out of range leaves that texture at
        // its default handle.
        const std::size_t entry = batch.texture_combo_index + i;
        if (entry < m2.texture_lookup.size() && m2.texture_lookup[entry] < images.size()) {
            material.textures[i] = images[m2.texture_lookup[entry]];
        }
    }
    // Has to follow the loop, because a masked batch takes its base texture from `textures[0]`.
    material.base = base_material(record, batch.material_layer, material.textures[0]);
    // This replaces the whole parameter block, so the fields below must be set after it or they
    // would be lost.
    material.params = batch_uniforms(model, tracks, {.global_loops = m2.global_loops});
    material.params.vertex_shader = shaders.value_or(ShaderPair{}).vertex_shader;
    material.params.pixel_shader = shaders.value_or(ShaderPair{}).pixel_shader;
    material.params.blend_mode = record.blend_mode;
    material.params.see_through = has_known_model_prefix(model) ? 0 : 1;
    return material;
}

} // namespace veldra::render
