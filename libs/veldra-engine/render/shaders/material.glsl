// The bindings of a material. Define MATERIAL_TEXTURE_COUNT before including this if the material brings textures.
#ifndef VELDRA_MATERIAL_GLSL
#define VELDRA_MATERIAL_GLSL

#include "veldra-engine/render/shaders/variant.glsl"

layout(set = 1, binding = 0, std140) uniform StandardMaterial {
    vec4 base_color;
    vec3 emissive;
    float alpha_cutoff;
    vec3 specular; // reflectivity of a non-metal seen head-on
    float roughness;
    float metallic;
} standard;

/// `MATERIAL_UNIFORMS Params { ... } params;` declares the block that `MaterialDescription::uniforms` fills.
#define MATERIAL_UNIFORMS layout(set = 1, binding = 1, std140) uniform

/// `MATERIAL_BUFFER(0) Bones { mat4 bones[]; };` declares an entry (0 or 1) of `MaterialDescription::buffers`.
#define MATERIAL_BUFFER(index) layout(set = 1, binding = 2 + index, std430) readonly buffer

layout(set = 1, binding = 4) uniform sampler2D base_color_texture;

#ifdef MATERIAL_TEXTURE_COUNT
layout(set = 1, binding = 5) uniform sampler2D material_textures[MATERIAL_TEXTURE_COUNT];
#endif

// Slot 0 is the base colour texture, slot 1 + i the material's own texture i.
#define SLOT_IS_BOUND(slot) ((variant_textures & (1u << (slot))) != 0u)
#define SLOT_NEEDS_DECODING(slot) ((variant_textures & (0x10000u << (slot))) != 0u)
#define SAMPLE_SLOT(slot, source, uv) \
    (SLOT_IS_BOUND(slot) ? decode_texel(texture(source, uv), SLOT_NEEDS_DECODING(slot)) : vec4(1.0))

/// The sRGB curve, closely enough for 8-bit values.
vec3 srgb_to_linear(vec3 c) {
    return c * (c * (c * 0.305306011 + 0.682171111) + 0.012522878);
}

/// Software devices filter plain bytes much faster than sRGB texels, so there the curve is applied after filtering.
vec4 decode_texel(vec4 texel, bool is_encoded) {
    if (!is_encoded) return texel;
    return vec4(srgb_to_linear(texel.rgb), texel.a);
}

/// Entry `index` (a literal) of `MaterialDescription::textures`, in linear light. An absent one is white, for free.
#define material_texture(index, uv) SAMPLE_SLOT(1 + (index), material_textures[index], uv)
#define base_texture(uv) SAMPLE_SLOT(0, base_color_texture, uv)

#endif
