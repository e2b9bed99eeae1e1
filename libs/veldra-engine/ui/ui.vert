#version 450
// Spreads one `UiQuad` (draw_list.hpp) over its four corners, told apart by the low bits of the vertex index.

layout(push_constant) uniform Target {
    vec2 size;
} target;

layout(location = 0) in vec4 frame;
layout(location = 1) in vec4 area;
layout(location = 2) in vec4 color;
layout(location = 3) in vec4 uv_axes;
layout(location = 4) in vec4 uv_and_half;
layout(location = 5) in vec4 radii;
layout(location = 6) in vec4 detail;
layout(location = 7) in vec4 clip;
layout(location = 8) in vec4 clip_radii;

layout(location = 0) flat out vec4 out_color;
layout(location = 1) noperspective out vec2 out_uv;
layout(location = 2) noperspective out vec4 out_place;
layout(location = 3) flat out vec4 out_halves;
layout(location = 4) flat out vec4 out_radii;
layout(location = 5) flat out vec4 out_detail;
layout(location = 6) flat out vec4 out_clip_radii;

void main() {
    vec2 local = vec2((gl_VertexIndex & 1) == 0 ? area.x : area.z, (gl_VertexIndex & 2) == 0 ? area.y : area.w);
    vec2 pixel = frame.xy + mat2(frame.z, frame.w, -frame.w, frame.z) * local;
    gl_Position = vec4(pixel / target.size * 2.0 - 1.0, 0.0, 1.0);

    out_color = color;
    out_uv = uv_and_half.xy + vec2(dot(uv_axes.xy, local), dot(uv_axes.zw, local));
    out_place = vec4(local, pixel - clip.xy);
    out_halves = vec4(uv_and_half.zw, clip.zw);
    out_radii = radii;
    out_detail = detail;
    out_clip_radii = clip_radii;
}
