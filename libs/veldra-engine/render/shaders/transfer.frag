#version 460
// Carries a picture into a target of the same size, exposed and tone-mapped where the pipeline asks for it.
#include "veldra-engine/render/shaders/display.glsl"

layout(set = 0, binding = 0) uniform sampler2D source;

layout(push_constant) uniform Transfer {
    float exposure;
};

layout(location = 0) out vec4 out_color;

void main() {
    vec4 color = texelFetch(source, ivec2(gl_FragCoord.xy), 0);
    out_color = vec4(to_display(color.rgb * exposure), color.a);
}
