#version 460
#define MATERIAL_TEXTURE_COUNT 1
#define MATERIAL_OWN_INPUTS
#include "veldra-engine/render/shaders/material.glsl"

#include "veldra-render/materials/liquid.glsl"

LIQUID_SURFACE_VALUES(in);
#define world_position (surface_position_far.xyz)
#define uv0 (surface_uv_deep.xy)
#define vertex_color vec4(surface_position_far.w, 1.0, 1.0, surface_uv_deep.z)
// Read only by the standard surface, which water has not.
#define world_normal vec3(0.0, 1.0, 0.0)
#define uv1 uv0
#include "veldra-engine/render/shaders/fragment_stage.glsl"

LIQUID_DRAW_VALUES(in);

#define shallow_opacity (draw_close.a)
#define deep_opacity (draw_far.a)
#define sparkle_strength (draw_sky_top.a)
#define view_time (draw_sky_middle.a)
#define draw_eye (vec3(draw_eye_x, draw_eye_y, draw_eye_z))

/// cos(2 pi turns) to within 1e-4, at a third of a software device's price for `cos`.
float cos_of_turns(float turns) {
    float x = abs(fract(turns) * 4.0 - 2.0) - 1.0;
    float xx = x * x;
    return x * (1.5703200 + xx * (-0.6421132 + xx * 0.0718609));
}

/// The slope of one travelling wave.
vec2 wave(vec2 direction, float wavelength, float amplitude) {
    const float gravity = 9.8;
    const float calmness = 0.35; // of the speed that such a wave has in deep water
    float k = 2.0 * pi / wavelength;
    float frequency = sqrt(gravity * k) * calmness / (2.0 * pi);
    float turns = dot(direction / wavelength, world_position.xz) - frequency * view_time;
    return direction * (amplitude * k) * cos_of_turns(turns);
}

vec2 wave_slope() {
    return wave(vec2(0.8, 0.6), 11.3, 0.03) + wave(vec2(-0.47, 0.88), 7.1, 0.022) +
           wave(vec2(0.97, -0.24), 4.7, 0.016) + wave(vec2(-0.31, -0.95), 3.3, 0.011) +
           wave(vec2(0.17, 0.99), 2.3, 0.007) + wave(vec2(-0.86, 0.51), 1.6, 0.005);
}

/// One row of the view's matrix times `point`, summed as the product of a matrix and a vector is.
float clip_row_times(vec4 row, vec3 point) {
    return fma(row.x, point.x, fma(row.y, point.y, fma(row.z, point.z, row.w)));
}

/// The sky along `ray`, and over it what the picture so far shows in that direction.
vec3 mirrored(vec3 ray, float eye_distance) {
    const float edge_width = 0.08; // of the picture, over which the mirror fades back to the sky
    const float scene_share = 0.85;

    vec3 sky = mix(draw_sky_horizon, draw_sky_middle.rgb, smoothstep(0.0, 0.5, ray.y));
    sky = mix(sky, draw_sky_top.rgb, smoothstep(0.4, 1.0, ray.y));

    vec3 reached = world_position + ray * clamp(eye_distance * 0.8, 4.0, 400.0);
    vec2 probe = vec2(clip_row_times(draw_clip_x, reached), clip_row_times(draw_clip_y, reached));
    float probe_w = clip_row_times(draw_clip_w, reached);
    // One test that also depends on the fragment: a branch on the view's uniforms alone would have a software
    // device build the shader anew for every draw. Where the pipeline knows of a copy, its taps (a power of two)
    // would only scale the test, and are left out.
    float facing = min(probe_w, ray.y);
    if ((view_copies_scene ? facing : facing * float(view.scene_taps)) <= 0.0) return sky;
    vec2 at = probe / probe_w * vec2(0.5, -0.5) + 0.5;
    vec2 edge = smoothstep(0.0, edge_width, min(at, 1.0 - at));
    return mix(sky, scene_color(at), edge.x * edge.y * scene_share);
}

/// By squaring, which costs less than `pow`.
float to_the_220th(float x) {
    float x4 = x * x * (x * x);
    float x20 = x4 * x4 * (x4 * x4) * x4;
    float x40 = x20 * x20;
    return x40 * x40 * (x40 * x40) * x40 * x20;
}

vec3 sun_glint(vec3 ray) {
    const float brightness = 3.0;
    if (directional_light_count == 0u) return vec3(0.0);
    return draw_sun *
           (to_the_220th(max(dot(ray, draw_to_sun), 0.0)) * uintBitsToFloat(draw_sun_height_bits) * brightness);
}

vec4 water() {
    vec3 to_eye = draw_eye - world_position;
    float eye_distance = length(to_eye);
    to_eye /= max(eye_distance, 0.0001);

    // Distant waves are smaller than a pixel, and would only flicker.
    float waviness = 1.0 - smoothstep(40.0, 300.0, eye_distance);
    vec2 slope = wave_slope() * waviness;
    vec3 normal = normalize(vec3(-slope.x, 1.0, -slope.y));

    // Neither the Fresnel term nor the reflection depends on the side from which the surface is seen.
    float grazing = 1.0 - min(abs(dot(normal, to_eye)), 1.0);
    float fresnel = 0.02 + 0.98 * (grazing * grazing * (grazing * grazing) * grazing);
    vec3 ray = reflect(-to_eye, normal);

    vec3 color = mix(mix(draw_close.rgb, draw_far.rgb, vertex_color.r), mirrored(ray, eye_distance), fresnel);
    color += sun_glint(ray);
    color += material_texture(0, uv0 + slope * 0.05).rgb * (sparkle_strength * (0.4 + 0.6 * waviness));
    return vec4(color, mix(mix(shallow_opacity, deep_opacity, vertex_color.a), 1.0, fresnel));
}

void main() {
    const ViewFog fog = ViewFog(draw_eye, uintBitsToFloat(draw_fog_bits.x), uintBitsToFloat(draw_fog_bits.y),
                                draw_fog_color);
    out_color = finish_in(molten != 0u ? vec4(material_texture(0, uv0).rgb, 1.0) : water(), fog);
}
