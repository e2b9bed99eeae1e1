// Cuts away what stands between the camera and the figures to keep in sight. See see_through.hpp.
#ifndef VELDRA_SEE_THROUGH_GLSL
#define VELDRA_SEE_THROUGH_GLSL

#include "veldra-engine/render/shaders/fragment_stage.glsl"

MATERIAL_BUFFER(1) SeeThrough {
    vec3 eye;
    float count;
    vec4 targets[]; // w is the radius kept clear
} see;

/// The threshold of a 4x4 ordered dither.
float bayer4(vec2 pixel) {
    const float order[16] = float[](0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5);
    uvec2 cell = uvec2(pixel) & 3u;
    return (order[4u * cell.y + cell.x] + 0.5) / 16.0;
}

/// 1 in the core of the cone from the eye to `target`, falling to 0 at its rim.
float cone_cut(vec3 position, vec3 normal, vec4 target) {
    const float least_distance = 0.5;
    const float kept_before_target = 1.2;
    const float feet_below_target = 1.1;
    const float floor_normal_y = 0.6;
    const float core = 0.4;

    float span = distance(target.xyz, see.eye);
    if (span < least_distance) return 0.0;
    vec3 direction = (target.xyz - see.eye) / span;
    float along = dot(position - see.eye, direction);
    if (along <= 0.0 || along > span - kept_before_target) return 0.0;

    // What the figure stands on stays.
    if (position.y < target.y - feet_below_target || (normal.y > floor_normal_y && position.y < target.y)) return 0.0;

    float radius = target.w * along / span;
    return 1.0 - smoothstep(core * radius, radius, distance(position, see.eye + direction * along));
}

float see_cut(vec3 position, vec3 normal) {
    const uint most_targets = 15u;
    uint count = min(uint(see.count), most_targets);
    if (count == 0u) return 0.0;

    // Surfaces that brush the camera go too.
    float cut = 1.0 - smoothstep(0.6, 1.4, distance(position, see.eye));
    for (uint i = 0u; i < count; ++i) cut = max(cut, cone_cut(position, normal, see.targets[i]));
    return cut;
}

bool hides_a_figure() {
    return see_cut(world_position, normalize(world_normal)) >= bayer4(gl_FragCoord.xy);
}

#endif
