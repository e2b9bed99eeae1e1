#pragma once

#include "veldra-base/math.hpp"
#include "veldra-engine/render/mesh_pieces.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace veldra {
class App;
struct Mesh;
} // namespace veldra

namespace veldra::render {

/// A skinned mesh's triangles in runs of neighbouring indices, with the box, in the bind pose, of the vertices of a
/// run that each bone moves. Posed, a vertex is the sum of its places under each of its bones' whole transforms
/// times its weights, so it lies within the moved boxes of those bones scaled by its weights' sum about the world's
/// origin, and so does its run.
struct SkinnedRuns {
    struct Influence {
        /// Within the mesh's block of the palette.
        std::uint32_t entry = 0;
        Aabb box;
    };

    struct Run {
        /// Counted within the mesh's indices.
        std::uint32_t first_index = 0;
        std::uint32_t index_count = 0;
        std::uint32_t first_influence = 0;
        std::uint32_t influence_count = 0;
        /// The least and the most that the weights of one of its vertices add up to.
        float least_weight_sum = 1.0f;
        float most_weight_sum = 1.0f;
    };

    std::vector<Run> runs;
    std::vector<Influence> influences;
    /// The palette entries that the mesh reads, from the block's start.
    std::uint32_t entry_count = 0;
    /// The mesh's.
    std::uint32_t index_count = 0;

    /// The runs of `indices` each; null for a mesh without bones and weights, or with a weight that is negative or
    /// not a number, whose vertices may then lie anywhere.
    static std::shared_ptr<const SkinnedRuns> of(const Mesh& mesh, std::uint32_t indices);
};

/// Component of a skinned batch, beside its `MeshPieces`: the runs, placed by its block of the palette and its
/// transform whenever either changes while a camera sees its box (`RenderStep::AfterPropagation`), else one piece
/// around that box.
struct SkinnedPieces {
    std::shared_ptr<const SkinnedRuns> runs;
    /// The parent's `M2Animator::pose_stamp` and the transform that the runs were last placed with; no stamp while
    /// they are not placed.
    std::optional<std::uint64_t> placed_pose;
    Mat4 placed_from{1.0f};
    /// The pieces are one, around the whole batch, placed with `placed_from`.
    bool is_whole = false;
};

/// Makes `placed` the runs as pieces in the world. `block` holds at least `runs.entry_count` skinning matrices.
void place_skinned_runs(const SkinnedRuns& runs, std::span<const Mat4> block, const Mat4& world_from_local,
                        MeshPieces& placed);

/// Places the pieces of skinned batches once their skeletons are posed and their transforms propagated.
struct SkinnedPiecesPlugin {
    void build(App& app);
};

} // namespace veldra::render
