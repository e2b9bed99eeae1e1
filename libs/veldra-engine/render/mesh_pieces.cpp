/*
 * Cuts a mesh's index list into boxed runs that can be culled one by one, and places such runs in
 * the world by an entity's transform.
 */
#include "veldra-engine/render/mesh_pieces.hpp"

#include "veldra-engine/render/mesh.hpp"

namespace veldra {
namespace {

template <class Box>
void place(Box& box, const Mat4& world_from_local) {
    // The result is again a box along the axes, so a turned box can only grow: place from the
    // local box each time, not from one placed before.
    const Aabb placed = Aabb::from_center(box.center, box.half_extents).transformed(world_from_local);
    box.center = placed.center();
    box.half_extents = placed.half_extents();
}

} // namespace

// `indices` must be above zero, or the loop never advances, and a multiple of three to keep
// triangles whole. With 6, a mesh of 15 indices gives runs of 6, 6 and 3.
MeshPieces MeshPieces::runs_of(const Mesh& mesh, std::uint32_t indices, bool culls_beyond_far_plane) {
    MeshPieces runs{.pieces = {}, .culls_beyond_far_plane = culls_beyond_far_plane};
    for (std::size_t first = 0; first < mesh.indices.size(); first += indices) {
        const auto run =
            std::span(mesh.indices).subspan(first, std::min<std::size_t>(indices, mesh.indices.size() - first));
        Aabb corners;
        for (const std::uint32_t index : run) {
            if (index < mesh.positions.size()) corners.extend(mesh.positions[index]);
        }
        // No index of this run has a position. Later pieces are unaffected, since `first_index`
        // counts from the mesh's start.
        if (corners.empty()) continue;
        runs.pieces.push_back({.center = corners.center(),
                               .half_extents = corners.half_extents(),
                               .first_index = static_cast<std::uint32_t>(first),
                               .index_count = static_cast<std::uint32_t>(run.size())});
    }
    return runs;
}

void place_pieces(const MeshPieces& local, const Mat4& world_from_local, MeshPieces& placed) {
    // Assigned, not made anew: the lists keep their room from frame to frame.
    placed = local;
    for (MeshPieces::Piece& piece : placed.pieces)
        place(piece, world_from_local);
    for (MeshPieces::Part& part : placed.parts)
        place(part, world_from_local);
}

} // namespace veldra
