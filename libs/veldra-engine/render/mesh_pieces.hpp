#pragma once

#include "veldra-base/math.hpp"
#include "veldra-engine/ecs/component.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace veldra {

struct Mesh;

/// Component beside `MeshInstance`: the mesh is made of pieces that are culled one by one, for many small meshes
/// that share one material and would otherwise each take a draw. The pieces in view go to the device in one command
/// where it has one that draws a list of index ranges, else one draw for each run of neighbouring pieces.
struct MeshPieces {
    struct Piece {
        /// The centre and half extents of its box, in world space: an entity that moves writes its pieces again.
        Vec3 center{0.0f};
        Vec3 half_extents{0.0f};
        /// Counted within the mesh's indices.
        std::uint32_t first_index = 0;
        std::uint32_t index_count = 0;
        /// Cleared to leave the piece out, as a hidden `Visibility` leaves out an entity.
        bool is_shown = true;
        /// Its parts in `parts`, which cover its indices in their order; none for a piece that is culled whole.
        std::uint32_t first_part = 0;
        std::uint32_t part_count = 0;
    };

    /// A run of a piece's indices in a box of its own. Once the piece is in view, each part is culled on its own;
    /// showing and hiding go by the piece.
    struct Part {
        Vec3 center{0.0f};
        Vec3 half_extents{0.0f};
        std::uint32_t first_index = 0;
        std::uint32_t index_count = 0;
    };

    /// In the order of their indices.
    std::vector<Piece> pieces;
    std::vector<Part> parts;
    /// Whether a piece wholly beyond the camera's far plane is left out, as a mesh of its own would be. The projection
    /// has no far plane, so a mesh whose box reaches in front of it draws all its triangles however far they lie: the
    /// pieces of a mesh that used to be drawn whole keep that with false.
    bool culls_beyond_far_plane = true;

    /// The mesh's triangles in runs of `indices` each, every run a piece in the box of its corners, in the mesh's
    /// own space.
    static MeshPieces runs_of(const Mesh& mesh, std::uint32_t indices, bool culls_beyond_far_plane);
};

/// Component beside `MeshPieces` of a mesh that moves: its pieces in the mesh's own space. After transform
/// propagation they are placed as the entity's transform places the mesh, whenever either changes.
struct LocalPieces {
    using Requires = Required<MeshPieces>;

    std::shared_ptr<const MeshPieces> pieces;
};

/// Makes `placed` the pieces of `local` placed by `world_from_local`.
void place_pieces(const MeshPieces& local, const Mat4& world_from_local, MeshPieces& placed);

} // namespace veldra
