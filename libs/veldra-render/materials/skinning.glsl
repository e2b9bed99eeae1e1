// Skinning by the bone palette. The mesh tag is the start of the model's slot.
#ifndef VELDRA_SKINNING_GLSL
#define VELDRA_SKINNING_GLSL

#include "veldra-engine/render/shaders/vertex_stage.glsl"

MATERIAL_BUFFER(0) Palette { mat4 bones[]; };

/// From the vertex's bind pose to the world. The weights count as they stand.
mat4 posed_transform(Vertex vertex) {
    if (!mesh_is_skinned) return world_from_local();
    uvec4 entry = mesh_tag + vertex.bones;
    return world_from_local() * (vertex.weights.x * bones[entry.x] + vertex.weights.y * bones[entry.y] +
                                 vertex.weights.z * bones[entry.z] + vertex.weights.w * bones[entry.w]);
}

#endif
