#version 460
#include "veldra-engine/render/shaders/vertex_stage.glsl"

MATERIAL_BUFFER(0) Palette {
    mat4 bones[];
};

void main() {
    Vertex vertex = mesh_vertex();
    mat4 transform = world_from_local();
    if (mesh_is_skinned) transform *= bones[mesh_tag + vertex.bones.x] * vertex.weights.x;
    emit_vertex(vertex, transform);
}
