#version 460
#include "veldra-render/materials/skinning.glsl"

void main() {
    Vertex vertex = mesh_vertex();
    emit_vertex(vertex, posed_transform(vertex));
}
