/*
 * Builds plain geometry: boxes as triangles or as a collider, and a square of level terrain.
 */
#pragma once

#include "veldra-formats/adt/terrain.hpp"
#include "veldra-render/actors/collision/collider.hpp"

#include <vector>

// Small worlds for tests and benchmarks.

namespace veldra::render::testing {

/// The twelve triangles of a box.
inline std::vector<Triangle> box_triangles(Vec3 min, Vec3 max) {
    // Bits 1, 2 and 4 pick the maximum of x, y and z: corner 5 is (max.x, min.y, max.z).
    const auto corner = [&](int bits) {
        return Vec3(bits & 1 ? max.x : min.x, bits & 2 ? max.y : min.y, bits & 4 ? max.z : min.z);
    };
    std::vector<Triangle> triangles;
    for (const IVec3& axes : {IVec3(1, 2, 4), IVec3(2, 4, 1), IVec3(4, 1, 2)}) {
        // The two faces across one axis, each split into two triangles along the diagonal from
        // `corner(face)`.
        for (const int face : {0, axes.z}) {
            for (const int side : {axes.x, axes.y}) {
                triangles.push_back({corner(face), corner(face | side), corner(face | axes.x | axes.y)});
            }
        }
    }
    return triangles;
}

inline Collider box_collider(Vec3 min, Vec3 max) {
    return {std::make_shared<const std::vector<Triangle>>(box_triangles(min, max))};
}

/// Level terrain from -66 to 66 in x and z.
inline std::vector<formats::McnkChunk> flat_chunks(float height) {
    std::vector<formats::McnkChunk> chunks(16);
    for (int index = 0; formats::McnkChunk & chunk : chunks) {
        chunk.heights.assign(formats::chunk_vertex_count, 0.0f);
        // Four by four chunks with steps from -1 to 2 on either axis; index 5 sits at the origin.
        // The vertices are all 0, so the height comes from the position alone.
        chunk.position = Vec3(Vec2(index % 4 - 1, index / 4 - 1) * formats::terrain_chunk_size, height);
        ++index;
    }
    return chunks;
}

} // namespace veldra::render::testing
