#version 460
#define MATERIAL_TEXTURE_COUNT 2
#include "veldra-engine/render/shaders/fragment_stage.glsl"

MATERIAL_UNIFORMS Params {
    vec4 tint;
} params;
MATERIAL_CONSTANT(0, is_glass);
MATERIAL_CONSTANT(1, is_frosted);

void main() {
    Surface surface = standard_surface();
    surface.base_color *= params.tint * material_texture(0, uv0) * material_texture(1, uv0);
    vec2 at = gl_FragCoord.xy / view.size;
    if (is_glass != 0u) surface.base_color.rgb = (is_frosted != 0u ? blurred_scene_color(at, 6.0) : scene_color(at)).bgr;
    out_color = finish(light(surface));
}
