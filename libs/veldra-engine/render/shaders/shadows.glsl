// Looks a point up in the cascaded shadow maps of the first directional light.
#ifndef VELDRA_SHADOWS_GLSL
#define VELDRA_SHADOWS_GLSL

#include "veldra-engine/render/shaders/view.glsl"

layout(set = 0, binding = 1) uniform sampler2DArrayShadow shadow_maps;

/// Four bilinear comparisons, which together make a 3x3 tent filter.
float cascade_light(int index, vec3 light_position, vec3 light_normal) {
    Cascade cascade = view.cascades[index];
    vec3 at = (light_position + light_normal * cascade.normal_offset) * cascade.scale + cascade.offset;
    float reach = 0.5 * view.shadow_texel;
    float sum = 0.0;
    for (int tap = 0; tap < 4; ++tap) {
        vec2 uv = at.xy + vec2((tap & 1) == 0 ? -reach : reach, tap < 2 ? -reach : reach);
        sum += textureGrad(shadow_maps, vec4(uv, float(index), at.z), vec2(0.0), vec2(0.0));
    }
    return 0.25 * sum;
}

/// 1 in full light, 0 in shadow.
float sun_visibility(vec3 position, vec3 normal) {
    float depth = -(view.view_from_world * vec4(position, 1.0)).z;
    if (depth >= view.shadow_distance) return 1.0;

    int index = int(depth >= view.cascades[0].far_bound) + int(depth >= view.cascades[1].far_bound) +
                int(depth >= view.cascades[2].far_bound);
    vec3 light_position = (view.light_from_world * vec4(position, 1.0)).xyz + vec3(0.0, 0.0, view.shadow_depth_bias);
    vec3 light_normal = mat3(view.light_from_world) * normal;

    // The end of each cascade fades into the next, and the end of the last into full light.
    float far_bound = view.cascades[index].far_bound;
    float fade = 1.0 - (far_bound - depth) / max(far_bound * view.cascade_overlap, 1e-4);
    bool reads_next = !(fade <= 0.0) && far_bound < view.shadow_distance;

    // A software device runs both sides of every branch, but leaves a loop as soon as no pixel of the block it
    // shades is still in it: so the next cascade is looked up only where some pixel of the block fades into it.
    float light = 1.0, next = 1.0;
    for (int cascade = index;; ++cascade) {
        float lookup = cascade_light(cascade, light_position, light_normal);
        if (cascade == index) {
            light = lookup;
        } else {
            next = lookup;
        }
        if (cascade != index || !reads_next) break;
    }
    return fade <= 0.0 ? light : mix(light, next, fade);
}

#endif
