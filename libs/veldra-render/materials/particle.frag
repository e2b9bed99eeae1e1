#version 460
#define MATERIAL_TEXTURE_COUNT 3
#include "veldra-engine/render/shaders/fragment_stage.glsl"

layout(location = 5) in vec2 uv2;

MATERIAL_UNIFORMS Params {
    float linear_scale;
    float alpha_test;
} params;

MATERIAL_CONSTANT(0, three_colors);

void main() {
    vec4 third = material_texture(2, uv2);
    if (three_colors == 0u) third.rgb = vec3(1.0);
    vec4 product = material_texture(0, uv0) * material_texture(1, uv1) * third * vertex_color;
    if (product.a < params.alpha_test) discard;
    // That test stands in for the base material's mask.
    out_color = finish(vec4(product.rgb * params.linear_scale, alpha_mode == alpha_mask ? 1.0 : product.a));
}
