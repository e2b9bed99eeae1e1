// What both stages of the M2 material read. Mirrors `M2Material::describe`.
#ifndef VELDRA_M2_PARAMS_GLSL
#define VELDRA_M2_PARAMS_GLSL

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

/// `color` where the batch is tinted (`M2Params::tinted`), else white, and then `color` is not read.
#define tinted_or_white(color) (tinted != 0u ? (color) : vec4(1.0))

// The values that every pixel of a batch shares reach the fragment stage as flat inputs, bit for bit: a software device
// reads a flat input once for a block of pixels, but a uniform again for every vector of pixels.
#define M2_DRAW_VALUES(direction)                                                                                      \
    layout(location = 6) flat direction vec4 draw_mesh_color;                                                          \
    layout(location = 7) flat direction vec4 draw_tex_weights;                                                         \
    layout(location = 8) flat direction float draw_alpha_test

const uint alpha_ignored = 0u;
const uint alpha_tested = 1u;
const uint alpha_tested_and_blended = 2u;

const uint last_vertex_shader = 18u;

/// Below this a batch is not drawn at all, whatever its blend mode.
const float least_opacity = 0.004;

#endif
