#pragma once

#include "veldra-base/math.hpp"
#include "veldra-engine/ecs/entity.hpp"
#include "veldra-engine/render/camera.hpp"

#include <vector>

namespace veldra {

/// Component of a camera: every direction `d` from `eye` with `d.y <= -slope * length(d.xz)` meets an opaque surface
/// of `surfaces` closer than `reach`, beyond the near plane. Whoever writes it vouches for that; the device trusts it
/// only while the camera stands at `eye` and each of the surfaces is either drawn in the camera's pass or lies wholly
/// out of its view.
struct GroundCover {
    Vec3 eye{0.0f};
    float slope = 0;
    float reach = 0;
    std::vector<Entity> surfaces;
};

/// Component of a mesh of pieces that lies behind everything else, as a sky does, and writes no colour where anything
/// nearer than it was drawn: in the pass of a camera whose `GroundCover` holds, and while all of its pieces lie beyond
/// the cover's reach, it is drawn only over the part of the picture that does not look into the cover, which then
/// shows the same pixels.
struct DrawnAboveCover {};

/// Whole pixels counted from the top left corner; `min` is inside, `max` just outside.
struct PixelRect {
    UVec2 min{0u};
    UVec2 max{0u};

    bool is_empty() const { return min.x >= max.x || min.y >= max.y; }
    bool operator==(const PixelRect&) const = default;
};

/// The smallest rectangle of a camera's picture, of its size in physical pixels, that holds every pixel some part of
/// which looks out of the cover. Rows and columns are left out only where every point of them looks into it.
PixelRect uncovered_pixels(const Camera& camera, const GlobalTransform& place, const GroundCover& cover);

} // namespace veldra
