// Turns a placeholder vertex, (corner x, corner y, slot), into a corner of a quad in the arena. See quads.hpp.
#ifndef VELDRA_QUAD_BLOCK_GLSL
#define VELDRA_QUAD_BLOCK_GLSL

#include "veldra-engine/render/shaders/vertex_stage.glsl"

struct Quad {
    vec4 center;
    vec4 right;
    vec4 up;
    vec4 color;
    vec4 uv;
    vec4 layers;
};

MATERIAL_BUFFER(0) Arena { Quad quads[]; };

bool slot_is_live() {
    return attribute_position.z < quads[mesh_tag].center.x;
}

Quad slot_quad() {
    return quads[mesh_tag + 1u + uint(attribute_position.z)];
}

/// `uv0` lies in the quad's cell of the texture; `uv1` runs from (0, 0) at its top left to (1, 1).
Vertex quad_corner(Quad quad) {
    vec2 corner = attribute_position.xy;
    vec2 across = corner * vec2(0.5, -0.5) + 0.5;
    return Vertex(quad.center.xyz + quad.right.xyz * corner.x + quad.up.xyz * corner.y,
                  cross(quad.right.xyz, quad.up.xyz), quad.uv.xy + across * quad.uv.zw, across, quad.color, uvec4(0u),
                  vec4(0.0));
}

#endif
