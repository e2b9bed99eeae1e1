#version 460
// Textures 0 to 3 are the layers, 4 is the alpha map, and 5 to 8 hold the layers' heights in their alpha.
#define MATERIAL_TEXTURE_COUNT 9
#include "veldra-render/materials/terrain.glsl"

TERRAIN_INPUTS(in);
#define world_position (ground_position_u.xyz)
#define world_normal (ground_normal_v.xyz)
#define uv0 vec2(ground_position_u.w, ground_normal_v.w)
#define uv1 vec2(VIEW_VALUES_OWN, 0.0)
#define vertex_color vec4(1.0)
#include "veldra-engine/render/shaders/fragment_stage.glsl"

MATERIAL_UNIFORMS Params {
    vec4 repeats;
    vec4 height_scale;
    vec4 height_offset;
} params;

MATERIAL_CONSTANT(0, layer_count);
MATERIAL_CONSTANT(1, height_blend);
// Ground is matt and not metal: with these as constants the lighting loses the terms that depend on them.
MATERIAL_CONSTANT(2, matt_dielectric);
// Bit k: layer k's own texture holds its height in alpha, so that one sample serves both.
MATERIAL_CONSTANT(3, heights_in_alpha);
// The alpha map is an array that holds the maps of many chunks, and a chunk's layer is its first uv1 coordinate.
MATERIAL_CONSTANT(4, alpha_in_array);
// With `matt_dielectric`: the bits of the standard uniforms' `specular`, which every chunk shares. A software device
// reads a uniform again for every pixel, and with the reflectivity known the lighting's terms of it fold away.
MATERIAL_CONSTANT(5, specular_red);
MATERIAL_CONSTANT(6, specular_green);
MATERIAL_CONSTANT(7, specular_blue);

// The same binding as `material_textures`, for the textures that are arrays.
layout(set = 1, binding = 5) uniform sampler2DArray material_texture_arrays[MATERIAL_TEXTURE_COUNT];

#define layer_texel(layer) material_texture(layer, uv0 * params.repeats[layer])
#define layer_height(layer, texel) \
    ((heights_in_alpha & (1u << (layer))) != 0u ? (texel).a \
                                                : material_texture(5 + (layer), uv0 * params.repeats[layer]).a)

vec3 cross_faded(vec3 opacities) {
    vec3 color = layer_texel(0).rgb;
    if (layer_count > 1u) color = mix(color, layer_texel(1).rgb, opacities.r);
    if (layer_count > 2u) color = mix(color, layer_texel(2).rgb, opacities.g);
    if (layer_count > 3u) color = mix(color, layer_texel(3).rgb, opacities.b);
    return color;
}

/// Layers clearly lower than the highest fade out, so that stones show between the grass.
vec3 blended_by_height(vec3 opacities) {
    vec4 t0 = layer_texel(0), t1 = layer_texel(1), t2 = layer_texel(2), t3 = layer_texel(3);
    vec3 upper = mix(vec3(0.0), opacities, greaterThan(uvec3(layer_count), uvec3(1u, 2u, 3u)));
    vec4 heights = vec4(layer_height(0, t0), layer_height(1, t1), layer_height(2, t2), layer_height(3, t3));
    vec4 weights = vec4(1.0 - clamp(upper.r + upper.g + upper.b, 0.0, 1.0), upper) *
                   (heights * params.height_scale + params.height_offset);

    float top = max(max(weights.x, weights.y), max(weights.z, weights.w));
    vec4 kept = weights * (1.0 - clamp(top - weights, 0.0, 1.0));
    vec3 sum = t0.rgb * kept.x + t1.rgb * kept.y + t2.rgb * kept.z + t3.rgb * kept.w;
    return sum / max(kept.x + kept.y + kept.z + kept.w, 0.00001);
}

void main() {
    Surface surface = standard_surface();
    if (matt_dielectric != 0u) {
        surface.roughness = 1.0;
        surface.metallic = 0.0;
        surface.specular = uintBitsToFloat(uvec3(specular_red, specular_green, specular_blue));
    }
    vec3 opacities = alpha_in_array != 0u ? SAMPLE_SLOT(5, material_texture_arrays[4], vec3(uv0, uv1.x)).rgb
                                          : material_texture(4, uv0).rgb;
    surface.base_color = vec4(height_blend != 0u ? blended_by_height(opacities) : cross_faded(opacities), 1.0);
    out_color = finish(light(surface));
}
