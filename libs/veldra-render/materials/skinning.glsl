// Skinning by the bone palette. The mesh tag is the start of the model's slot.
#ifndef VELDRA_SKINNING_GLSL
#define VELDRA_SKINNING_GLSL

#include "veldra-engine/render/shaders/vertex_stage.glsl"

MATERIAL_BUFFER(0) Palette { mat4 bones[]; };

/// From the vertex's bind pose to the world. The weights count as they stand.
mat4 posed_transform(Vertex vertex) {
    if (!mesh_is_skinned) return world_from_local();
    uvec4 entry = mesh_tag + vertex.bones;
    // A software device reads storage one vertex at a time, so a bone of no weight is not read: most vertices
    // follow one or two. Its term would add nothing.
    mat4 pose = vertex.weights.x * bones[entry.x];
    if (vertex.weights.y != 0.0) pose += vertex.weights.y * bones[entry.y];
    if (vertex.weights.z != 0.0) pose += vertex.weights.z * bones[entry.z];
    if (vertex.weights.w != 0.0) pose += vertex.weights.w * bones[entry.w];
    return world_from_local() * pose;
}

#endif
