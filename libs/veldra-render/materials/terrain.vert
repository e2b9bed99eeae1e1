#version 460
#include "veldra-engine/render/shaders/vertex_stage.glsl"

#include "veldra-render/materials/terrain.glsl"

TERRAIN_DRAW_VALUES(out);

void main() {
    emit_vertex(mesh_vertex(), world_from_local());
    draw_repeats = params.repeats;
    draw_height_scale = params.height_scale;
    draw_height_offset = params.height_offset;
}
