#pragma once

#include "veldra-base/math.hpp"
#include "veldra-engine/ecs/entity.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/render/mesh_pieces.hpp"

#include <vector>

namespace veldra {

/// Directions `d` with `d.y <= -slope * length(d.xz)`, which meet the cover's surfaces closer than `reach`.
struct CoverLevel {
    float slope = 0;
    float reach = 0;

    bool operator==(const CoverLevel&) const = default;
};

/// Component of a camera: for each of `levels`, every direction of it from `eye` meets an opaque surface of `surfaces`
/// closer than its reach and beyond the near plane. Whoever writes it vouches for that; the device trusts it only while
/// the camera stands at `eye` and each of the surfaces is either drawn in the camera's pass or lies wholly out of its
/// view. Farther levels cover more: their reach rises and their slope falls.
struct GroundCover {
    Vec3 eye{0.0f};
    std::vector<CoverLevel> levels;
    std::vector<Entity> surfaces;
};

/// Component of a mesh of pieces that lies behind everything else, as a sky does, and writes no colour where anything
/// nearer than it was drawn: in the pass of a camera whose `GroundCover` holds, and while all of its pieces lie beyond
/// the cover's reach, it is drawn only over the part of the picture that does not look into the cover, which then
/// shows the same pixels.
struct DrawnAboveCover {};

/// The level of the cover farthest out that lies wholly in front of every shown piece; null if there is none.
const CoverLevel* level_in_front(const GroundCover& cover, const MeshPieces& pieces);

/// Whole pixels counted from the top left corner; `min` is inside, `max` just outside.
struct PixelRect {
    UVec2 min{0u};
    UVec2 max{0u};

    bool is_empty() const { return min.x >= max.x || min.y >= max.y; }
    bool operator==(const PixelRect&) const = default;
};

/// The smallest rectangle of a camera's picture, of its size in physical pixels, that holds every pixel some part of
/// which looks out of the level's directions. Rows and columns are left out only where every point of them looks into
/// them.
PixelRect uncovered_pixels(const Camera& camera, const GlobalTransform& place, float slope);

} // namespace veldra
