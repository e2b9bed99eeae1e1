#version 460
#include "veldra-render/materials/quad_block.glsl"

void main() {
    Vertex vertex = quad_corner(slot_quad());
    emit_vertex(vertex, world_from_local());
    // The nudge gives a quad without area a direction.
    out_world_normal = normalize(mat3(world_from_local()) * vertex.normal + vec3(0.0, 1e-6, 0.0));
    if (!slot_is_live()) drop_vertex();
}
