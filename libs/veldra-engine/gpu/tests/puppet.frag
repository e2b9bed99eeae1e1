#version 460
#define MATERIAL_TEXTURE_COUNT 2
#include "veldra-engine/render/shaders/fragment_stage.glsl"

MATERIAL_UNIFORMS Params {
    vec4 tint;
} params;
MATERIAL_CONSTANT(0, is_glass);

void main() {
    Surface surface = standard_surface();
    surface.base_color *= params.tint * material_texture(0, uv0) * material_texture(1, uv0);
    if (is_glass != 0u) surface.base_color.rgb = scene_color(gl_FragCoord.xy / view.size).bgr;
    out_color = finish(light(surface));
}
