#version 460
// Inputs that the specialisation constants leave read or unread.

layout(constant_id = 0) const uint mode = 0u;
layout(constant_id = 1) const uint bits = 0u;

layout(location = 0) in vec4 always;
layout(location = 1) in vec4 in_mode_two;
layout(location = 2) in vec4 in_other_modes;
layout(location = 3) in vec4 with_bit_three;

layout(location = 0) out vec4 color;

void main() {
    color = always;
    switch (mode) {
    case 2u: color += in_mode_two; break;
    default: color -= in_other_modes; break;
    }
    if (((bits >> 3u) & 1u) != 0u) color *= with_bit_three;
}
