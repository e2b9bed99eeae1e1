#version 460
#include "veldra-render/materials/quad_block.glsl"

void main() {
    // Before the quad is read: a software device reads storage one vertex at a time, and most slots lie idle.
    if (!slot_is_live()) {
        drop_vertex();
        return;
    }
    Vertex vertex = quad_corner(slot_quad());
    emit_vertex(vertex, world_from_local());
    // The nudge gives a quad without area a direction.
    out_world_normal = normalize(mat3(world_from_local()) * vertex.normal + vec3(0.0, 1e-6, 0.0));
}
