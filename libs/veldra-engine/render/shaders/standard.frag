#version 460
#include "veldra-engine/render/shaders/fragment_stage.glsl"

void main() {
    out_color = finish(light(standard_surface()));
}
