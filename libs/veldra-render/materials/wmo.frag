#version 460
#define MATERIAL_TEXTURE_COUNT 3
#include "veldra-engine/render/shaders/fragment_stage.glsl"

#include "veldra-render/materials/reflection.glsl"
#include "veldra-render/materials/see_through.glsl"

MATERIAL_UNIFORMS Params { float alpha_test; } params;

MATERIAL_CONSTANT(0, vertex_shader);
MATERIAL_CONSTANT(1, pixel_shader);
MATERIAL_CONSTANT(2, blend_mode);
MATERIAL_CONSTANT(3, see_through);

const uint blend_alpha_key = 1u;

/// Per world unit, for a layer that tiles over the ground plane.
const float ground_repeats = 0.24;

vec2 second_coordinates(vec3 reflection) {
    switch (vertex_shader) {
    case 1u: return reflection.xy;
    case 2u: return sphere_map(reflection);
    case 6u: return world_position.zx * ground_repeats;
    default: return uv1;
    }
}

vec2 third_coordinates(vec3 reflection) {
    switch (vertex_shader) {
    case 2u: return uv1;
    case 5u: return reflection.xy;
    default: return uv0;
    }
}

struct Combined {
    vec3 diffuse;
    vec3 emissive;
    float opacity;
};

/// `blend` is the share of the first layer.
Combined combine(vec4 t1, vec4 t2, vec4 t3, float blend) {
    const vec3 dark = vec3(0.0);
    vec3 c1 = t1.rgb, c2 = t2.rgb, c3 = t3.rgb;
    vec3 mod2x = 2.0 * c1 * c2;
    vec3 decal = mix(c1, c2, t2.a);
    vec3 metal = c1 * t1.a * c2;
    vec4 blended = mix(t2, t1, blend);
    float mask = clamp(t3.a * blend, 0.0, 1.0);

    switch (pixel_shader) {
    case 3u: return Combined(c1, c2 * t1.a, 1.0);                                       // Env
    case 4u: return Combined(c1, dark, 1.0);                                            // Opaque
    case 5u: return Combined(c1, metal, 1.0);                                           // EnvMetal
    case 6u: return Combined(mix(decal, c1, blend), dark, t1.a);                        // TwoLayerDiffuse
    case 7u: return Combined(blended.rgb, blended.rgb * blended.a * c3, t1.a);          // TwoLayerEnvMetal
    case 8u: return Combined(blended.rgb, dark, t1.a);                                  // TwoLayerTerrain
    case 9u: return Combined(c1, c2 * t2.a * blend, t1.a);                              // DiffuseEmissive
    case 10u: return Combined(mix(mix(mod2x, c3, mask), c1, t1.a), dark, t1.a);         // MaskedEnvMetal
    case 11u: return Combined(c1, metal + c3 * t3.a * blend, t1.a);                     // EnvMetalEmissive
    case 12u: return Combined(blended.rgb, dark, 1.0);                                  // TwoLayerDiffuseOpaque
    case 13u:                                                                           // TwoLayerDiffuseEmissive
        return Combined(mix(c2 * (1.0 - t2.a), c1, blend), c2 * t2.a * (1.0 - blend), t1.a);
    case 14u: return Combined(mix(mod2x + c3 * mask, c1, t1.a), dark, 1.0);             // AdditiveMaskedEnvMetal
    case 15u: return Combined(mix(decal, c1, blend) * c3 * 2.0, dark, t1.a);            // TwoLayerDiffuseMod2x
    case 16u: return Combined(mix(c1, mod2x, blend), dark, t1.a);                       // TwoLayerDiffuseMod2xNA
    case 17u: return Combined(mix(decal, c1, t3.a) * c3 * 2.0, dark, t1.a);             // TwoLayerDiffuseAlpha
    case 99u: return Combined(c1 * c2, dark, t1.a);                                     // windows
    default: return Combined(c1, dark, t1.a);
    }
}

void main() {
    Surface surface = standard_surface();
    vec3 reflection = view_reflection(surface);
    vec4 first = material_texture(0, uv0);
    Combined combined = combine(first, material_texture(1, second_coordinates(reflection)),
                                material_texture(2, third_coordinates(reflection)), vertex_color.a);

    if (see_through != 0u) {
        if (hides_a_figure()) discard;
    }
    if (blend_mode == blend_alpha_key) {
        if (first.a < params.alpha_test) discard;
    }

    surface.base_color = vec4(combined.diffuse * vertex_color.rgb, blend_mode <= blend_alpha_key ? 1.0 : combined.opacity);
    vec4 color = light(surface);
    // Interiors ignore the sun, but a lamp brightens a wall as much as the figure beside it.
    if (material_is_unlit) color.rgb += combined.diffuse * point_light_diffuse(world_position, surface.normal);
    out_color = finish(color + vec4(combined.emissive, 0.0));
}
