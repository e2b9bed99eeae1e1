#version 460
#include "veldra-render/materials/terrain.glsl"

#include "veldra-engine/render/shaders/vertex_stage.glsl"

TERRAIN_INPUTS(out);

void main() {
    const Vertex vertex = mesh_vertex();
    const mat4 transform = world_from_local();
    ground_position_u = vec4(place_vertex(vertex, transform), vertex.uv0.x);
    ground_normal_v = vec4(is_shadow_pass ? vec3(0.0) : transform_normal(transform, vertex.normal), vertex.uv0.y);
    emit_view_values(vertex.uv1.x);
}
