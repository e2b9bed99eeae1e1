#version 460
#define MATERIAL_OWN_INPUTS
#define VIEW_VALUES_LOCATION 4
#include "veldra-render/materials/skinning.glsl"

#include "veldra-render/materials/m2_params.glsl"

M2_INPUTS(out);
// Only the masked shadow pass reads it, as the standard vertex stage hands it over.
layout(location = 3) out vec4 shadow_mask_color;

vec2 transformed(mat4 matrix, vec2 uv) {
    return (matrix * vec4(uv, 0.0, 1.0)).xy;
}

void main() {
    Vertex vertex = mesh_vertex();
    const vec2 plain_uv1 = vertex.uv1;
    if (vertex_shader <= last_vertex_shader) vertex.uv0 = transformed(params.tex_matrix1, vertex.uv0);
    vertex.uv1 = transformed(params.tex_matrix2, vertex.uv1);
    const mat4 transform = posed_transform(vertex);
    model_position_u = vec4(place_vertex(vertex, transform), vertex.uv0.x);
    model_normal_v = vec4(is_shadow_pass ? vec3(0.0) : transform_normal(transform, vertex.normal), vertex.uv0.y);
    model_uvs = is_shadow_pass ? vec4(vertex.uv0, vertex.uv1) : vec4(vertex.uv1, plain_uv1);
    shadow_mask_color = vertex.color;
    emit_view_values(params.alpha_test);

    // Decided here, so that opaque batches need no discard.
    if (batch_color.a < least_opacity) drop_vertex();
}
