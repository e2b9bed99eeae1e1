#version 460
// Outputs in each way that a vertex stage may use them.

layout(location = 0) in vec4 position;

layout(location = 0) out vec4 whole;
layout(location = 1) out vec4 by_parts;
layout(location = 2) out vec4 read_back;
layout(location = 3) out float copied;

void main() {
    gl_Position = position;
    whole = position;
    by_parts.x = position.y;
    by_parts.w = position.z;
    read_back = position * 2.0;
    copied = read_back.x;
}
