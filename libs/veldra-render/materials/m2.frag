#version 460
// Every choice below is made by a constant, so a pipeline keeps only the samples and terms of its own combiner.
#define MATERIAL_TEXTURE_COUNT 4
#define MATERIAL_OWN_INPUTS
#define VIEW_VALUES_LOCATION 4
#include "veldra-engine/render/shaders/material.glsl"

#include "veldra-render/materials/m2_params.glsl"

M2_INPUTS(in);
#define world_position (model_position_u.xyz)
#define world_normal (model_normal_v.xyz)
#define uv0 vec2(model_position_u.w, model_normal_v.w)
#define uv1 (model_uvs.xy)
#define plain_uv1 (model_uvs.zw)
// Read by `standard_surface` only for the base colour, which the combiner replaces.
#define vertex_color vec4(1.0)
#include "veldra-engine/render/shaders/fragment_stage.glsl"

#include "veldra-render/materials/reflection.glsl"
#include "veldra-render/materials/see_through.glsl"

const bool fades_at_edges = vertex_shader == 9u || vertex_shader == 12u || vertex_shader == 13u;
const bool cross_fades = pixel_shader >= 26u && pixel_shader <= 28u;

struct Coordinates {
    vec2 first;
    vec2 second;
    vec2 third;
};

Coordinates coordinates(Surface surface) {
    const vec2 none = vec2(0.0);
    // Read only in the cases that use them, so that a program without second coordinates leaves their input unread.
    vec2 t1 = uv0;
#define t2 uv1
    vec2 env = sphere_map(view_reflection(surface));
    switch (vertex_shader) {
    case 1u:
    case 13u: return Coordinates(env, none, none);
    case 2u:
    case 12u: return Coordinates(t1, t2, none);
    case 3u: return Coordinates(t1, env, none);
    case 4u: return Coordinates(env, t1, none);
    case 5u: return Coordinates(env, env, none);
    case 6u: return Coordinates(t1, env, t1);
    case 7u: return Coordinates(t1, t1, none);
    case 8u: return Coordinates(t1, t1, t1);
    case 10u: return Coordinates(t2, none, none);
    case 11u: return Coordinates(t1, env, t2);
    case 14u: return Coordinates(t1, t2, t1);
    case 15u: return Coordinates(t1, t2, plain_uv1);
    case 16u: return Coordinates(t2, none, plain_uv1);
    default: return Coordinates(t1, none, none);
    }
#undef t2
}

struct Combined {
    vec3 diffuse;
    vec3 specular; // added after lighting
    float alpha;
    bool may_cut;
};

Combined solid(vec3 diffuse, vec3 specular) {
    return Combined(diffuse, specular, 1.0, false);
}

Combined solid(vec3 diffuse) {
    return solid(diffuse, vec3(0.0));
}

Combined keyed(vec3 diffuse, float alpha, vec3 specular) {
    return Combined(diffuse, specular, alpha, true);
}

Combined keyed(vec3 diffuse, float alpha) {
    return keyed(diffuse, alpha, vec3(0.0));
}

Combined combine(vec4 s1, vec4 s2, vec4 s3, vec4 s4) {
    const vec3 luminance = vec3(0.3, 0.59, 0.11);
    vec3 c1 = s1.rgb, c2 = s2.rgb, c3 = s3.rgb;
    vec4 weight = params.tex_weights;
    vec3 mod2x = 2.0 * c1 * c2;
    vec3 masked_mod2x = mix(mod2x, c1, s1.a);
    vec3 decal = mix(c1, c2, s2.a);
    vec3 tinted = c1 * mix(vec3(1.0), c2, s2.a);
    vec3 sheen = c2 * s2.a;
    vec4 faded = mix(mix(s1, s2, clamp(weight.g, 0.0, 1.0)), s3, clamp(weight.b, 0.0, 1.0));
    float glow = clamp(s3.a * weight.b, 0.0, 1.0);

    switch (pixel_shader) {
    case 1u:
    case 33u: return keyed(c1, s1.a);
    case 2u: return keyed(c1 * c2, s2.a);
    case 3u: return keyed(mod2x, 2.0 * s2.a);
    case 4u: return solid(mod2x);
    case 5u: return solid(c1 * c2);
    case 6u:
    case 36u: return keyed(c1 * c2, s1.a * s2.a);
    case 7u: return keyed(mod2x, 2.0 * s1.a * s2.a);
    case 8u: return keyed(c1, s1.a + s2.a, c2);
    case 9u: return keyed(mod2x, s1.a);
    case 10u: return keyed(c1, s1.a, c2);
    case 11u: return keyed(c1 * c2, s1.a);
    case 12u: return solid(masked_mod2x);
    case 13u: return solid(c1, sheen);
    case 14u: return solid(c1, sheen * (1.0 - s1.a));
    case 15u: return solid(masked_mod2x, c3 * s3.a * weight.b);
    case 16u: return keyed(c1, s1.a, sheen);
    case 17u: return keyed(c1, s1.a + s2.a * dot(luminance, c2), sheen * (1.0 - s1.a));
    case 18u: return solid(mix(decal, c1, s1.a));
    case 19u: return solid(mix(mod2x, c3, s3.a));
    case 20u: return solid(c1, sheen * weight.g);
    case 21u: return keyed(c1, s1.a + s2.a, c2 * (1.0 - s1.a));
    case 22u: return solid(mix(c1 * c2, c1, s1.a));
    case 23u: return keyed(c1, s1.a, sheen * weight.g);
    case 24u: return solid(decal, c1 * s1.a * weight.r);
    case 25u: return solid(masked_mod2x * (1.0 - glow), c3 * glow);
    case 26u: return keyed(faded.rgb, faded.a);
    case 27u: return solid(mix(mix(mod2x, c3, s3.a), c1, s1.a));
    case 28u: return keyed(faded.rgb, faded.a * s4.a);
    case 29u: return solid(decal);
    case 30u: return keyed(mix(tinted, c3, s3.a), s1.a);
    case 31u: return keyed(tinted, s1.a);
    case 32u: return solid(mix(tinted, c3, s3.a));
    case 34u: return keyed(vec3(0.0), s1.a);
    case 35u: return keyed(c1 * c2 * c3, s1.a * s2.a * s3.a);
    default: return solid(c1);
    }
}

void main() {
    Surface surface = standard_surface();
    Coordinates at = coordinates(surface);
    if (cross_fades) at = Coordinates(at.first, at.first, at.first);
    Combined combined = combine(material_texture(0, at.first), material_texture(1, at.second),
                                material_texture(2, at.third), material_texture(3, at.second));

    // All samples are taken before any discard, which would leave their derivatives undefined.
    if (see_through != 0u) {
        if (hides_a_figure()) discard;
    }
    float opacity = batch_color.a;
    if (fades_at_edges) {
        float facing = dot(surface.normal, surface.to_eye);
        opacity *= min(facing * facing, 1.0);
        if (opacity < least_opacity) discard;
    }
    if (alpha_use == alpha_tested || alpha_use == alpha_tested_and_blended) {
        // The alpha test travels with the view's values, read once for a block of pixels.
        if (combined.may_cut && combined.alpha < VIEW_VALUES_OWN) discard;
    }
    if (alpha_use != alpha_ignored && alpha_use != alpha_tested) opacity *= combined.alpha;

    // The combiner's test stands in for the base material's mask.
    surface.base_color = vec4(batch_color.rgb * combined.diffuse, alpha_mode == alpha_mask ? 1.0 : opacity);
    out_color = finish(light(surface) + vec4(combined.specular, 0.0));
}
