// The values of the view and of the standard material that every pixel of a draw shares, handed from the vertex stage
// to the fragment stage as flat values, bit for bit. A software device reads a flat input once for a block of pixels,
// but loads a uniform again, behind a bounds check, for every vector of pixels. The linking of the stages drops what a
// fragment stage does not read, so a stage that leaves them alone pays nothing.
#ifndef VELDRA_DRAW_VALUES_GLSL
#define VELDRA_DRAW_VALUES_GLSL

// Locations 5 to 22 are left to the materials. Each value travels beside another to save locations: the eye with the
// start of the fog, the ambient light with the exposure, the sun's direction with the fog's inverse depth. The sun is
// the first directional light, where there is one. The view's turn comes as the columns of its matrix, which the
// linking of the stages can follow one by one.
#define DRAW_VALUES(direction)                                                                                         \
    layout(location = 23) flat direction vec3 draw_view_turn_0;                                                        \
    layout(location = 24) flat direction vec3 draw_view_turn_1;                                                        \
    layout(location = 25) flat direction vec3 draw_view_turn_2;                                                        \
    layout(location = 26) flat direction vec4 draw_eye_and_fog_start;                                                  \
    layout(location = 27) flat direction vec4 draw_ambient_and_exposure;                                               \
    layout(location = 28) flat direction vec4 draw_fog_color;                                                          \
    layout(location = 29) flat direction vec4 draw_to_sun_and_fog_inverse_depth;                                       \
    layout(location = 30) flat direction vec3 draw_sun_color;                                                          \
    layout(location = 31) flat direction vec4 draw_base_color

#endif
