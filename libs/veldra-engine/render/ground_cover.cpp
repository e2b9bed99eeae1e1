#include "veldra-engine/render/ground_cover.hpp"

namespace veldra {
namespace {

/// How far below the cover's edge, as a share of its length, a direction must point to count as looking into it: a
/// few thousand times the error of the rasteriser's and of this arithmetic in floats.
constexpr float edge_margin = 1e-3f;

/// Tells whether the points of a camera's picture, in pixels from its top left, look into the cover. The cover's
/// directions are a cone about straight down whose half angle is under a right angle, so they are convex, and so is
/// the part of the picture that looks into them: a rectangle does when its four corners do.
class CoverTest {
public:
    CoverTest(const Camera& camera, const GlobalTransform& place, float slope)
        : place_(place),
          slope_(slope),
          size_(camera.target_size),
          half_height_(std::tan(camera.projection.fov / 2)),
          half_width_(half_height_ * camera.aspect_ratio()) {}

    bool is_covered(float x, float y) const {
        // As the projection maps the view's directions to pixels, with the picture's top row at the view's top.
        const Vec3 in_view(((x / static_cast<float>(size_.x)) * 2.0f - 1.0f) * half_width_,
                           (1.0f - (y / static_cast<float>(size_.y)) * 2.0f) * half_height_, -1.0f);
        const Vec3 direction = place_.transform_vector(in_view);
        const float across = length(Vec2(direction.x, direction.z));
        return direction.y + slope_ * across <= -edge_margin * length(direction);
    }

    bool is_covered(UVec2 min, UVec2 max) const {
        const Vec2 low(min);
        const Vec2 high(max);
        return is_covered(low.x, low.y) && is_covered(high.x, low.y) && is_covered(low.x, high.y) &&
               is_covered(high.x, high.y);
    }

private:
    const GlobalTransform& place_;
    float slope_;
    UVec2 size_;
    float half_height_;
    float half_width_;
};

/// The least of `low` to `high` for which `holds` is true, given that it is true from some value on; `high` when it is
/// not even true there.
template <class Predicate>
std::uint32_t first_that_holds(std::uint32_t low, std::uint32_t high, Predicate holds) {
    if (!holds(high)) return high;
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        if (holds(middle)) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return low;
}

/// The greatest of `low` to `high` for which `holds` is true, given that it is true up to some value; `low` when it
/// is not even true there.
template <class Predicate>
std::uint32_t last_that_holds(std::uint32_t low, std::uint32_t high, Predicate holds) {
    if (!holds(low)) return low;
    while (low < high) {
        const std::uint32_t middle = high - (high - low) / 2;
        if (holds(middle)) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return low;
}

} // namespace

const CoverLevel* level_in_front(const GroundCover& cover, const MeshPieces& pieces) {
    float nearest = infinity;
    for (const MeshPieces::Piece& piece : pieces.pieces) {
        if (!piece.is_shown || piece.index_count == 0) continue;
        const Vec3 outside = max(abs(cover.eye - piece.center) - piece.half_extents, Vec3(0.0f));
        nearest = std::min(nearest, length(outside));
    }
    const CoverLevel* chosen = nullptr;
    for (const CoverLevel& level : cover.levels) {
        if (level.reach <= nearest) chosen = &level;
    }
    return chosen;
}

PixelRect uncovered_pixels(const Camera& camera, const GlobalTransform& place, float slope) {
    const UVec2 size = camera.target_size;
    if (size.x == 0 || size.y == 0 || !(slope > 0.0f) || !std::isfinite(slope)) return {.max = size};
    const CoverTest test(camera, place, slope);
    if (test.is_covered(UVec2(0), size)) return {};

    // A band of rows along an edge is left out when all of it looks into the cover; the bands so found grow
    // towards the middle, since each holds the narrower ones.
    PixelRect open{.max = size};
    open.max.y = first_that_holds(0, size.y, [&](std::uint32_t row) { return test.is_covered({0, row}, size); });
    open.min.y =
        last_that_holds(0, open.max.y, [&](std::uint32_t row) { return test.is_covered({0, 0}, {size.x, row}); });
    open.max.x = first_that_holds(
        0, size.x, [&](std::uint32_t column) { return test.is_covered({column, open.min.y}, {size.x, open.max.y}); });
    open.min.x = last_that_holds(
        0, open.max.x, [&](std::uint32_t column) { return test.is_covered({0, open.min.y}, {column, open.max.y}); });
    return open;
}

} // namespace veldra
