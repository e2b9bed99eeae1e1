#pragma once

#include "veldra-base/hash_map.hpp"
#include "veldra-base/math.hpp"
#include "veldra-engine/render/material.hpp"
#include "veldra-engine/render/mesh_pieces.hpp"
#include "veldra-render/materials/gpu_arena.hpp"

#include <cstdint>
#include <span>

// Particles and weather are many small quads whose corners the GPU works out. An entity draws up to n of them with:
// a block of n + 1 elements of the `QuadArena`, the mesh `quad_block_for(n)`, the block's start as its `MeshTag`, a
// `QuadMaterial` or `ParticleMaterial`, `NoFrustumCulling` and `NotShadowCaster`; and, to draw only the live ones,
// `MeshPieces` with the one piece `live_quads_piece`, written again whenever the quads or the entity move.

namespace veldra {
struct Mesh;
}

namespace veldra::render {

/// In the drawing entity's space. Mirrors `Quad` in quad_block.glsl.
struct Quad {
    /// w scales the coordinates of a `ParticleMaterial`'s second texture.
    Vec4 center;
    /// From the centre to the right edge; w scales the coordinates of the third texture.
    Vec4 right;
    /// From the centre to the top edge.
    Vec4 up;
    /// In linear light.
    Vec4 color;
    /// The top left corner of the quad's cell in the texture, and the cell's size.
    Vec4 uv;
    /// The offsets of the second and the third texture.
    Vec4 layers;
};

/// Resource. The first element of each block is a header, whose `center.x` counts the live quads after it.
using QuadArena = GpuArena<Quad>;

/// Resource: the placeholder meshes, by their number of quads.
struct QuadMeshes {
    HashMap<std::uint32_t, Handle<Mesh>> by_count;
};

/// The start of an empty block. `size` is the capacity plus one.
inline std::uint32_t quad_block_alloc(QuadArena& arena, std::uint32_t size) {
    return arena.alloc_block(size);
}

inline void quad_block_free(QuadArena& arena, std::uint32_t start, std::uint32_t size) {
    arena.free_block(start, size);
}

/// Makes these the block's live quads; those beyond its capacity are dropped.
void write_quad_block(QuadArena& arena, std::uint32_t start, std::uint32_t capacity, std::span<const Quad> quads);

/// The box around every corner of these quads, in their entity's space; empty for none.
Aabb quad_corners_box(std::span<const Quad> quads);

/// The piece of a block's mesh that draws its first `live` quads, whose corners `corners` holds, in the world. The
/// vertex shader drops the slots after them, but a software device shades every corner of them first, and most
/// blocks keep most of their slots empty. Without live quads, the piece draws nothing.
MeshPieces::Piece live_quads_piece(std::uint32_t live, const Aabb& corners, const Mat4& world_from_local);

/// The mesh that all blocks of this capacity share. Its positions are (corner x, corner y, slot).
Handle<Mesh> quad_block_for(QuadMeshes& shared, Assets<Mesh>& meshes, std::uint32_t capacity);

/// Shades a block of quads as the standard material shades any mesh.
struct QuadMaterial {
    StandardMaterial base;
    /// `QuadArena::buffer`.
    Handle<StorageBuffer> quads;

    MaterialDescription describe() const;
};

} // namespace veldra::render
