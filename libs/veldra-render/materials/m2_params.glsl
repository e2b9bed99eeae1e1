// What both stages of the M2 material read. Mirrors `M2Material::describe`.
#ifndef VELDRA_M2_PARAMS_GLSL
#define VELDRA_M2_PARAMS_GLSL

// A model's triangles are many, and a software device keeps three vectors of every input location with each triangle
// that it bins: so the first texture coordinates travel in the free components of the position and the normal, the
// second and the untransformed second together, and the view's values from location 4 (`VIEW_VALUES_LOCATION`). The
// shadow pass reads the standard locations 2 and 3 instead.
#define M2_INPUTS(direction)                                                                                           \
    layout(location = 0) direction vec4 model_position_u;                                                              \
    layout(location = 1) direction vec4 model_normal_v;                                                                \
    layout(location = 2) direction vec4 model_uvs

MATERIAL_UNIFORMS Params {
    vec4 mesh_color;
    vec4 tex_weights;
    mat4 tex_matrix1;
    mat4 tex_matrix2;
    float alpha_test;
} params;

MATERIAL_CONSTANT(0, vertex_shader);
MATERIAL_CONSTANT(1, pixel_shader);
MATERIAL_CONSTANT(2, alpha_use);
MATERIAL_CONSTANT(3, see_through);
MATERIAL_CONSTANT(4, tinted);

/// The batch's colour and opacity: white, and not read, unless `M2Params::tinted`.
#define batch_color (tinted != 0u ? params.mesh_color : vec4(1.0))

const uint alpha_ignored = 0u;
const uint alpha_tested = 1u;
const uint alpha_tested_and_blended = 2u;

const uint last_vertex_shader = 18u;

/// Below this a batch is not drawn at all, whatever its blend mode.
const float least_opacity = 0.004;

#endif
