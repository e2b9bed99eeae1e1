// What both stages of the terrain material share.
#ifndef VELDRA_TERRAIN_GLSL
#define VELDRA_TERRAIN_GLSL

// Ground is drawn in many small triangles, and a software device keeps three vectors of every input location with each
// triangle that it bins: so the texture coordinates travel in the free components of the position and the normal, and
// the chunk's layer of the alpha map with the view's values.
#define MATERIAL_OWN_INPUTS
#define VIEW_VALUES_LOCATION 2
#define TERRAIN_INPUTS(direction)                                                                                      \
    layout(location = 0) direction vec4 ground_position_u;                                                             \
    layout(location = 1) direction vec4 ground_normal_v

#endif
