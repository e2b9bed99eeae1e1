#pragma once

#include "veldra-base/hash_map.hpp"
#include "veldra-base/math.hpp"
#include "veldra-engine/ecs/entity.hpp"
#include "veldra-engine/render/ground_cover.hpp"
#include "veldra-engine/render/mesh_pieces.hpp"

#include <optional>
#include <vector>

namespace veldra {
class App;
}

namespace veldra::render {

/// The drawn ground of one whole chunk of the terrain's grid, with no hole: a continuous surface over its square, which
/// meets those of its neighbours on their shared borders.
struct DrawnChunk {
    Entity surface;
    /// The box of its vertices, in world space.
    Aabb box;
    /// Those of its parts, finer in the ground's plane.
    std::vector<Aabb> parts;
};

/// The whole chunks drawn, by their key (`TerrainHeights::key_at`). A key drawn twice counts as none.
class DrawnGround {
public:
    /// Adds the chunks that are whole among the shown pieces of a mesh of the ground's chunks.
    void add(Entity surface, const MeshPieces& pieces);
    const DrawnChunk* find(IVec2 key) const;

private:
    /// By the key's two numbers in one.
    HashMap<std::uint64_t, std::optional<DrawnChunk>> chunks_;
};

/// How far from a camera at `eye` drawn ground must keep for none of it to be cut by the near plane, whichever way the
/// camera turns.
float near_clearance(const Projection& projection, float aspect_ratio);

/// What the ground around `eye` is sure to hide from it, if the eye stands over it by more than `clearance` and it
/// stretches out whole for at least a chunk around; nothing otherwise.
std::optional<GroundCover> cover_of_ground(const DrawnGround& ground, Vec3 eye, float clearance, float far_plane);

/// Tells each lit camera what of the sky the drawn ground hides, and marks the sky's draws as drawn above it.
struct SkyCoverPlugin {
    void build(App& app);
};

} // namespace veldra::render
