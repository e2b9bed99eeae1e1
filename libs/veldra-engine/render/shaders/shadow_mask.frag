#version 460
#include "veldra-engine/render/shaders/material.glsl"

layout(location = 2) in vec4 vertex_uvs;
layout(location = 3) in vec4 vertex_color;

void main() {
    if (standard.base_color.a * vertex_color.a * base_texture(vertex_uvs.xy).a < standard.alpha_cutoff) discard;
}
