#version 460
#define VIEW_VALUES_LOCATION 6
#include "veldra-render/materials/skinning.glsl"

#include "veldra-render/materials/m2_params.glsl"

layout(location = 5) out vec2 out_plain_uv1;

vec2 transformed(mat4 matrix, vec2 uv) {
    return (matrix * vec4(uv, 0.0, 1.0)).xy;
}

void main() {
    Vertex vertex = mesh_vertex();
    out_plain_uv1 = vertex.uv1;
    if (vertex_shader <= last_vertex_shader) vertex.uv0 = transformed(params.tex_matrix1, vertex.uv0);
    vertex.uv1 = transformed(params.tex_matrix2, vertex.uv1);
    emit_vertex(vertex, posed_transform(vertex));
    emit_view_values(params.alpha_test);

    // Decided here, so that opaque batches need no discard.
    if (batch_color.a < least_opacity) drop_vertex();
}
