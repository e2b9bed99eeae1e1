// Texture coordinates for layers that mirror the surroundings.
#ifndef VELDRA_REFLECTION_GLSL
#define VELDRA_REFLECTION_GLSL

#include "veldra-engine/render/shaders/fragment_stage.glsl"

/// The line of sight after it has bounced off the surface, in view space.
vec3 view_reflection(Surface surface) {
    return mat3(view.view_from_world) * reflect(-surface.to_eye, surface.normal);
}

/// Where a sphere map shows that direction. v counts from the top.
vec2 sphere_map(vec3 reflection) {
    vec3 pole = reflection + vec3(0.0, 0.0, 1.0);
    return vec2(0.5, -0.5) * reflection.xy * inversesqrt(max(dot(pole, pole), 1e-12)) + 0.5;
}

#endif
