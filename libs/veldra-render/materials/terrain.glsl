// What both stages of the terrain material read. Mirrors `TerrainMaterial::describe`.
#ifndef VELDRA_TERRAIN_GLSL
#define VELDRA_TERRAIN_GLSL

MATERIAL_UNIFORMS Params {
    vec4 repeats;
    vec4 height_scale;
    vec4 height_offset;
} params;

// The layers' values reach the fragment stage as flat inputs, bit for bit: a software device reads a flat input once
// for a block of pixels, but a uniform again for every vector of pixels.
#define TERRAIN_DRAW_VALUES(direction)                                                                                 \
    layout(location = 5) flat direction vec4 draw_repeats;                                                             \
    layout(location = 6) flat direction vec4 draw_height_scale;                                                        \
    layout(location = 7) flat direction vec4 draw_height_offset

#endif
