// What a pipeline was specialised for. A branch on any of these costs nothing: the driver removes the dead side.
// The bits mirror `ShaderFeature` in gpu/shader_interface.hpp.
#ifndef VELDRA_VARIANT_GLSL
#define VELDRA_VARIANT_GLSL

layout(constant_id = 0) const uint variant_features = 0u;
layout(constant_id = 1) const uint variant_textures = 0u;

/// Declares entry `index` (0 to 7) of `MaterialDescription::constants` as a constant called `name`.
#define MATERIAL_CONSTANT(index, name) layout(constant_id = 2 + index) const uint name = 0u

const bool mesh_has_normals = (variant_features & 0x1u) != 0u;
const bool mesh_has_uv0 = (variant_features & 0x2u) != 0u;
const bool mesh_has_uv1 = (variant_features & 0x4u) != 0u;
const bool mesh_has_colors = (variant_features & 0x8u) != 0u;
const bool mesh_is_skinned = (variant_features & 0x10u) != 0u;

const bool material_is_unlit = (variant_features & 0x20u) != 0u;
const bool material_is_double_sided = (variant_features & 0x40u) != 0u;
const bool material_has_specular = (variant_features & 0x80u) != 0u;

const bool is_shadow_pass = (variant_features & 0x100u) != 0u;
const bool applies_fog = (variant_features & 0x200u) != 0u;
const bool fog_is_thin = (variant_features & 0x2000000u) != 0u; // else the fog colour's alpha is 1
const bool receives_shadows = (variant_features & 0x400u) != 0u;
const bool has_point_lights = (variant_features & 0x800u) != 0u;
const bool applies_tone_mapping = (variant_features & 0x1000u) != 0u;
const bool applies_dither = (variant_features & 0x2000u) != 0u;
// Off for the many materials whose emission is black: a software device reads each uniform for every pixel apart.
const bool material_is_emissive = (variant_features & 0x4000u) != 0u;
// Likewise off where a shining material is no metal at all, and (glossy) where its roughness is 1, the roughest.
const bool material_is_metallic = (variant_features & 0x80000u) != 0u;
const bool material_is_glossy = (variant_features & 0x800000u) != 0u;
// Only where the material reads the copy of the scene: the view has one, and it holds sRGB bytes (`ViewUniforms`).
const bool view_copies_scene = (variant_features & 0x8000u) != 0u;
const bool scene_copy_is_encoded = (variant_features & 0x1000000u) != 0u;

const uint directional_light_count = (variant_features >> 16) & 7u;
const uint alpha_mode = (variant_features >> 20) & 7u;

const uint alpha_opaque = 0u;
const uint alpha_mask = 1u;
const uint alpha_blend = 2u;
const uint alpha_premultiplied = 3u;
const uint alpha_add = 4u;
const uint alpha_multiply = 5u;

#endif
