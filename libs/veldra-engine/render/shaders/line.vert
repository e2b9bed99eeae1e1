#version 460
// Widens a segment into a quad of constant width on screen; one instance is one segment.
#include "veldra-engine/render/shaders/view.glsl"

layout(location = 0) in vec3 from;
layout(location = 1) in vec3 to;
layout(location = 2) in vec4 color;

layout(location = 0) out vec4 out_color;

const float width_pixels = 2.0;

/// `point` moved along the segment until it lies on the visible side of the near plane.
vec4 clip_to_near(vec4 point, vec4 other) {
    float beyond = point.z - point.w;
    float other_beyond = other.z - other.w;
    return beyond > 0.0 && other_beyond <= 0.0 ? mix(point, other, beyond / (beyond - other_beyond)) : point;
}

void main() {
    vec4 start = view.clip_from_world * vec4(from, 1.0);
    vec4 end = view.clip_from_world * vec4(to, 1.0);
    start = clip_to_near(start, end);
    end = clip_to_near(end, start);

    vec2 along = (end.xy / end.w - start.xy / start.w) * view.size;
    vec2 across = vec2(-along.y, along.x) * inversesqrt(max(dot(along, along), 1e-12));
    vec4 corner = gl_VertexIndex < 2 ? start : end;
    corner.xy += across * ((gl_VertexIndex & 1) == 0 ? -width_pixels : width_pixels) / view.size * corner.w;
    gl_Position = corner;
    out_color = color;
}
