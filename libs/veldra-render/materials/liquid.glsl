// What both stages of the liquid material read. Mirrors `LiquidMaterial::describe`.
#ifndef VELDRA_LIQUID_GLSL
#define VELDRA_LIQUID_GLSL

MATERIAL_UNIFORMS Params {
    vec3 close;
    vec3 far;
    vec3 sky_top;
    vec3 sky_middle;
    vec3 sky_horizon;
    vec4 sun;
    float shallow_opacity;
    float deep_opacity;
    float sparkle_strength;
} params;

MATERIAL_CONSTANT(0, molten);

/// How much of the sun's glint its height lets through, worked out once for a draw by the vertex stage.
float sun_height_share(vec3 to_sun) {
    return smoothstep(-0.05, 0.1, to_sun.y);
}

// The values that vary over the surface, in two locations where the standard stages take four: the place in the world
// with the depth's share of the far colour (the mesh colour's red), then the texture's coordinates with the depth's
// share of the deep opacity (its alpha). A software device sets up each of the fragment stage's input locations for
// every triangle, and carries each one that the vertex stage writes with every vertex, through its clipping too; a
// component is interpolated alike in any of them. The normal, the second coordinates and the other colours are never
// read.
#define LIQUID_SURFACE_VALUES(direction)                                                                               \
    layout(location = 0) direction vec4 surface_position_far;                                                          \
    layout(location = 1) direction vec3 surface_uv_deep

// The values that are the same for every pixel of a draw travel to the fragment stage as flat inputs, bit for bit: a
// software device reads a flat input once for a block of pixels, but a uniform again for every pixel. The alpha of
// the first three holds the shallow opacity, the deep opacity and the sparkle's strength, that of the fourth the
// view's time. Of the view's matrix the mirror needs the rows of x, y and w, which the linking of the stages can follow
// one by one; then the fog's colour. The sun's direction is that of the first directional light, where there is one.
// Beside the surface's values they take locations 4 to 15 of the sixteen that every device offers. The view's eye, its
// fog distances and the sun's height share take the components that those leave free: the eye those after the
// colours and the sun's direction, the others (as their bits, since that location holds whole numbers) the last three
// of location 4.
#define LIQUID_DRAW_VALUES(direction)                                                                                  \
    layout(location = 5) flat direction vec4 draw_close;                                                               \
    layout(location = 6) flat direction vec4 draw_far;                                                                 \
    layout(location = 7) flat direction vec4 draw_sky_top;                                                             \
    layout(location = 8) flat direction vec4 draw_sky_middle;                                                          \
    layout(location = 9) flat direction vec3 draw_sky_horizon;                                                         \
    layout(location = 10) flat direction vec3 draw_sun;                                                                \
    layout(location = 11) flat direction vec4 draw_clip_x;                                                             \
    layout(location = 12) flat direction vec4 draw_clip_y;                                                             \
    layout(location = 13) flat direction vec4 draw_clip_w;                                                             \
    layout(location = 14) flat direction vec4 draw_fog_color;                                                          \
    layout(location = 15) flat direction vec3 draw_to_sun;                                                             \
    layout(location = 9, component = 3) flat direction float draw_eye_x;                                               \
    layout(location = 10, component = 3) flat direction float draw_eye_y;                                              \
    layout(location = 15, component = 3) flat direction float draw_eye_z;                                              \
    layout(location = 4, component = 1) flat direction uvec2 draw_fog_bits;                                            \
    layout(location = 4, component = 3) flat direction uint draw_sun_height_bits

#endif
