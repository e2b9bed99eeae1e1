#version 460
#include "veldra-render/materials/quad_block.glsl"

layout(location = 5) out vec2 out_uv2;

void main() {
    // Before the quad is read: a software device reads storage one vertex at a time, and most slots lie idle.
    if (!slot_is_live()) {
        drop_vertex();
        return;
    }
    Quad quad = slot_quad();
    Vertex vertex = quad_corner(quad);
    out_uv2 = vertex.uv1 * quad.right.w + quad.layers.zw;
    vertex.uv1 = vertex.uv1 * quad.center.w + quad.layers.xy;
    vertex.color.rgb = max(vertex.color.rgb, 0.0);
    emit_vertex(vertex, world_from_local());
}
