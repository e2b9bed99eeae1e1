#version 460
// Textures 0 to 3 are the layers, 4 is the alpha map, and 5 to 8 hold the layers' heights in their alpha.
#define MATERIAL_TEXTURE_COUNT 9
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

#define layer_color(layer) material_texture(layer, uv0 * params.repeats[layer]).rgb
#define layer_height(layer) material_texture(5 + layer, uv0 * params.repeats[layer]).a

vec3 cross_faded(vec3 opacities) {
    vec3 color = layer_color(0);
    if (layer_count > 1u) color = mix(color, layer_color(1), opacities.r);
    if (layer_count > 2u) color = mix(color, layer_color(2), opacities.g);
    if (layer_count > 3u) color = mix(color, layer_color(3), opacities.b);
    return color;
}

/// Layers clearly lower than the highest fade out, so that stones show between the grass.
vec3 blended_by_height(vec3 opacities) {
    vec3 upper = mix(vec3(0.0), opacities, greaterThan(uvec3(layer_count), uvec3(1u, 2u, 3u)));
    vec4 heights = vec4(layer_height(0), layer_height(1), layer_height(2), layer_height(3));
    vec4 weights = vec4(1.0 - clamp(upper.r + upper.g + upper.b, 0.0, 1.0), upper) *
                   (heights * params.height_scale + params.height_offset);

    float top = max(max(weights.x, weights.y), max(weights.z, weights.w));
    vec4 kept = weights * (1.0 - clamp(top - weights, 0.0, 1.0));
    vec3 sum = layer_color(0) * kept.x + layer_color(1) * kept.y + layer_color(2) * kept.z + layer_color(3) * kept.w;
    return sum / max(kept.x + kept.y + kept.z + kept.w, 0.00001);
}

void main() {
    Surface surface = standard_surface();
    if (matt_dielectric != 0u) {
        surface.roughness = 1.0;
        surface.metallic = 0.0;
    }
    vec3 opacities = material_texture(4, uv0).rgb;
    surface.base_color = vec4(height_blend != 0u ? blended_by_height(opacities) : cross_faded(opacities), 1.0);
    out_color = finish(light(surface));
}
