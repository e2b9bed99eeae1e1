// What every draw of one camera shares. The block mirrors `ViewUniforms` in gpu/shader_interface.hpp.
#ifndef VELDRA_VIEW_GLSL
#define VELDRA_VIEW_GLSL

#include "veldra-engine/render/shaders/variant.glsl"

const float pi = 3.14159265;

struct DirectionalLight {
    vec3 to_light;
    vec3 color; // linear, times lux
};

struct PointLight {
    vec3 position;
    float inverse_range_squared;
    vec3 color; // linear, times candela
};

struct Cascade {
    vec3 scale; // with `offset`: from light space to the map's (u, v, depth)
    float far_bound;
    vec3 offset;
    float normal_offset;
};

layout(set = 0, binding = 0, std140) uniform View {
    mat4 clip_from_world; // y up; depth 1 at the near plane and 0 at infinity
    mat4 view_from_world;
    vec3 position;
    float time; // seconds of game time, wrapped every hour
    vec3 ambient;
    float exposure;
    vec4 fog_color;
    vec2 size; // of the target, in pixels
    float fog_start;
    float fog_inverse_depth;
    mat4 light_from_world;
    float shadow_depth_bias;
    float cascade_overlap;
    float shadow_distance;
    float shadow_texel;
    Cascade cascades[4];
    DirectionalLight directional_lights[4]; // the first `directional_light_count`; only the first casts shadows
    PointLight point_lights[64];
    uint scene_taps; // of `blurred_scene_color`; 0 without a copy of the scene
    uint scene_is_encoded; // 1: the copy holds sRGB bytes, read through a plain view
} view;

#endif
