/*
 * Tests single triangles against segments, ground points and the two rays of a moving body.
 * Heights go through `Footing`, which sees the triangle from above, while `WallProbe` runs the
 * segment test at knee and head height. No state is shared, and a miss or a degenerate case comes
 * back as an empty optional.
 */
#include "veldra-render/actors/collision/triangle.hpp"

namespace veldra::render {
namespace {

// Below this a determinant counts as zero, which keeps the divisions by it bounded.
constexpr float least_determinant = 1e-8f;
/// Of the normal's y. Between the two a slope can be stood on, but not walked up.
constexpr float least_walkable_upness = 0.5f;
// Steeper than about 46 degrees from level counts as a wall.
constexpr float most_wall_upness = 0.7f;
// A shorter move has no dependable direction to look in.
constexpr float least_motion = 1e-5f;

} // namespace

// Möller and Trumbore's test.
std::optional<float> segment_triangle_hit(const Triangle& triangle, Vec3 from, Vec3 to) {
    const Vec3 way = to - from;
    const Vec3 edge_b = triangle.b - triangle.a;
    const Vec3 edge_c = triangle.c - triangle.a;
    const Vec3 p = cross(way, edge_c);
    const float determinant = dot(edge_b, p);
    // The segment runs along the triangle's plane, or the triangle has no area. The sign only
    // tells which face is met, so it is ignored.
    if (std::abs(determinant) < least_determinant) return std::nullopt;

    const float scale = 1.0f / determinant;
    const Vec3 offset = from - triangle.a;
    const float u = dot(offset, p) * scale;
    if (u < 0.0f || u > 1.0f) return std::nullopt;

    const Vec3 q = cross(offset, edge_b);
    const float v = dot(way, q) * scale;
    if (v < 0.0f || u + v > 1.0f) return std::nullopt;

    // `way` is not normalized, so this is a fraction and not a distance: from height 2 down to -2,
    // a floor at 1 is met at 0.25.
    const float fraction = dot(edge_c, q) * scale;
    return fraction >= 0.0f && fraction <= 1.0f ? std::optional(fraction) : std::nullopt;
}

bool is_walkable(const Triangle& triangle) {
    const auto normal = triangle.normal();
    return normal && std::abs(normal->y) > least_walkable_upness;
}

std::optional<Footing> Footing::of(const Triangle& triangle) {
    Footing footing;
    footing.to_a_ = xz(triangle.a - triangle.c);
    footing.to_b_ = xz(triangle.b - triangle.c);
    // Twice the signed area seen from above, which is zero for an upright triangle.
    footing.determinant_ = perp_dot(footing.to_a_, footing.to_b_);
    if (std::abs(footing.determinant_) < least_determinant) return std::nullopt;
    footing.corner_ = xz(triangle.c);
    footing.corner_height_ = triangle.c.y;
    footing.rise_to_a_ = triangle.a.y - triangle.c.y;
    footing.rise_to_b_ = triangle.b.y - triangle.c.y;
    return footing;
}

std::optional<float> height_over(const Triangle& triangle, Vec2 point) {
    const auto footing = Footing::of(triangle);
    return footing ? footing->height_at(point) : std::nullopt;
}

std::optional<float> walkable_height(const Triangle& triangle, Vec2 point) {
    const auto height = height_over(triangle, point);
    return height && is_walkable(triangle) ? height : std::nullopt;
}

std::optional<WallProbe> WallProbe::along(Vec3 from, Vec3 to, float margin, float knee_height) {
    const float distance = length(to - from);
    if (distance < least_motion) return std::nullopt;
    WallProbe probe;
    probe.knee_ = from + axis_y * knee_height;
    probe.head_ = from + axis_y * head_height;
    // The margin lengthens the ray along the motion: a move of 2 with a margin of 0.5 reaches 2.5.
    probe.reach_ = (to - from) / distance * (distance + margin);
    return probe;
}

// Both rays are straight, so their four ends span the box.
Aabb WallProbe::bounds() const {
    Aabb box;
    for (const Vec3& end : {knee_, head_, knee_ + reach_, head_ + reach_})
        box.extend(end);
    return box;
}

std::optional<Vec3> WallProbe::wall_normal(const Triangle& triangle) const {
    const auto normal = triangle.normal();
    if (normal && std::abs(normal->y) > most_wall_upness) return std::nullopt;
    if (!segment_triangle_hit(triangle, knee_, knee_ + reach_) &&
        !segment_triangle_hit(triangle, head_, head_ + reach_)) {
        return std::nullopt;
    }
    // The normal's sign depends on the order of the corners, so it is turned against the motion. A
    // wall's normal is at least 0.71 long horizontally, enough to normalize.
    const Vec3 facing = normalize_or_zero(horizontal(normal.value_or(Vec3(0.0f))));
    return dot(facing, reach_) > 0.0f ? -facing : facing;
}

} // namespace veldra::render
