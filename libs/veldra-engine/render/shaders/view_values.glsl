// The view's values that lighting and fog read for every pixel, handed from a material's vertex stage to its fragment
// stage as flat inputs, bit for bit. A software device reads a uniform of a fragment stage again for every vector of
// pixels, but a flat input once for a block of them; it keeps each input's three vectors with every triangle that it
// bins, though, so this pays where a material shades many pixels per triangle more than it costs in memory.
//
// A material that wants them defines VIEW_VALUES_LOCATION, the first of the five locations they take, before including
// vertex_stage.glsl or fragment_stage.glsl, and calls `emit_view_values` in its vertex stage. The last component is
// the material's own (`VIEW_VALUES_OWN`). The sun is the first directional light, where there is one.
#ifndef VELDRA_VIEW_VALUES_GLSL
#define VELDRA_VIEW_VALUES_GLSL

#include "veldra-engine/render/shaders/view.glsl"

#define VIEW_VALUES(direction)                                                                                         \
    layout(location = VIEW_VALUES_LOCATION) flat direction vec4 view_eye_exposure;                                     \
    layout(location = VIEW_VALUES_LOCATION + 1) flat direction vec4 view_ambient_fog_start;                            \
    layout(location = VIEW_VALUES_LOCATION + 2) flat direction vec4 view_fog_color;                                    \
    layout(location = VIEW_VALUES_LOCATION + 3) flat direction vec4 view_to_sun_fog_depth;                             \
    layout(location = VIEW_VALUES_LOCATION + 4) flat direction vec4 view_sun_own

#endif
