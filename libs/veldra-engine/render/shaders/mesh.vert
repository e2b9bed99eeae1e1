#version 460
#include "veldra-engine/render/shaders/vertex_stage.glsl"

void main() {
    emit_vertex(mesh_vertex(), world_from_local());
}
