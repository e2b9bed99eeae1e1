/*
 * Places shapes in the world and answers questions about where they lie and where a racer can
 * stand or run on them. Questions seen from above reduce a piece to the turned rectangle of
 * `world_bounds`; those about heights go through a `Surface` made for the call. Some first ask the
 * cheap circle test `may_be_within`. The stored `bottom` and `top` must agree with translation and
 * scale, which `make` and `moved_by` see to.
 */
#include "course/piece.hpp"

#include "course/surface.hpp"
#include "veldra-base/coordinates.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace halvoria::course {
namespace {

/// The point on the piece's top at `point`'s (x, z), when that is within `tolerance` of `height`.
std::optional<Vec3> level_top(const Surface& surface, Vec3 point, float height, float tolerance) {
    const auto top = surface.top_height_at(point);
    // Written as a negated "less than" so that a height that is not a number is refused too.
    if (!top || !(std::abs(*top - height) < tolerance)) return std::nullopt;
    return with_y(point, *top);
}

} // namespace

PlacedPiece PlacedPiece::make(std::uint32_t fdid, SharedShape shape, float scale, float yaw, Vec3 position,
                              std::size_t section) {
    PlacedPiece piece{.rotation = yaw_rotation(yaw),
                      .translation = position,
                      .scale = Vec3(scale),
                      .section = section,
                      .shape = std::move(shape),
                      .fdid = fdid};
    // Needs the shape, translation and scale, so it comes after all of them are set.
    piece.update_heights();
    return piece;
}

void PlacedPiece::update_heights() {
    // The model's z axis points up, hence `min.z` for a world height. At height 10 and scale 2, a
    // lowest point of -1 gives a bottom of 8.
    bottom = translation.y + scale.x * shape->min.z;
    top = translation.y + scale.x * shape->highest;
}

Vec3 PlacedPiece::to_world(Vec3 model_point) const {
    return translation + scale.x * (rotation * wow_to_engine(model_point));
}

PlacedPiece PlacedPiece::moved_by(Vec3 offset) const {
    PlacedPiece moved = *this;
    moved.translation += offset;
    moved.bottom += offset.y;
    moved.top += offset.y;
    return moved;
}

bool Footprint::contains(Vec3 point, float margin) const {
    // The offset is measured along the rectangle's own axes, which have unit length, so the margin
    // is in world units; a negative one shrinks the rectangle.
    const Vec2 offset = xz(point) - centre;
    return std::abs(dot(offset, axis_u)) <= half.x + margin && std::abs(dot(offset, axis_v)) <= half.y + margin;
}

// Two rectangles are apart exactly when one of their four side directions separates them. With
// halves of 2 and 3 along an axis and centres 6 apart, a margin of 0.5 separates them (5.5 < 6),
// while a margin of 1 does not, as touching counts as overlap.
bool Footprint::overlaps(const Footprint& other, float margin) const {
    const auto half_along = [](const Footprint& print, Vec2 axis) {
        return print.half.x * std::abs(dot(print.axis_u, axis)) + print.half.y * std::abs(dot(print.axis_v, axis));
    };
    const auto separates = [&](Vec2 axis) {
        return half_along(*this, axis) + half_along(other, axis) + margin < std::abs(dot(other.centre - centre, axis));
    };
    return std::ranges::none_of(std::array{axis_u, axis_v, other.axis_u, other.axis_v}, separates);
}

Vec2 Footprint::point_at(Vec2 offset, float grow) const {
    return centre + axis_u * (half.x + grow) * offset.x + axis_v * (half.y + grow) * offset.y;
}

Footprint world_bounds(const PlacedPiece& piece) {
    return {
        .axis_u = xz(piece.rotation * Vec3(0.0f, 0.0f, -1.0f)),
        .axis_v = xz(piece.rotation * Vec3(-1.0f, 0.0f, 0.0f)),
        .centre = xz(piece.to_world(piece.shape->centre())),
        .half = piece.scale.x * Vec2(piece.shape->extent()) * 0.5f,
    };
}

bool footprint_contains(const PlacedPiece& piece, Vec3 point, float margin) {
    // Growing both sides by the margin moves a corner out by up to about 1.41 times as much, so
    // the circle is widened by twice the margin to lose no corner.
    return may_be_within(piece, xz(point), 2.0f * std::abs(margin)) && world_bounds(piece).contains(point, margin);
}

bool footprints_overlap(const PlacedPiece& a, const PlacedPiece& b, float margin) {
    return world_bounds(a).overlaps(world_bounds(b), margin);
}

std::optional<float> highest_at(const PlacedPiece& piece, Vec3 point) {
    return Surface(piece).highest_at(point);
}

std::optional<float> top_height_at(const PlacedPiece& piece, Vec3 point) {
    // The top may be found a little beside the point, so the circle has to grow by that stance
    // before a piece is ruled out.
    return may_be_within(piece, xz(point), Surface::stance) ? Surface(piece).top_height_at(point) : std::nullopt;
}

bool clear_above(const PlacedPiece& piece, Vec3 point) {
    return Surface(piece).clear_above(point);
}

Vec3 usable_edge(const PlacedPiece& piece, Vec3 start, Vec3 direction) {
    constexpr int most_probes = 79;
    constexpr float probe_spacing = 0.1f;
    constexpr float step_back = 0.45f;

    const Surface surface(piece);
    Vec3 edge = start;
    for (int probe = 1; probe <= most_probes; ++probe) {
        const Vec3 point = start + probe_spacing * static_cast<float>(probe) * direction;
        // Compared with the height at `start`, not at the last probe, so a gentle slope also ends
        // the run once it has drifted 0.3 away.
        const auto top = level_top(surface, point, start.y, 0.3f);
        if (!top || !surface.clear_above(point)) break;
        edge = *top;
    }
    // If the last good probe is 2.0 from the start, take-off is at 1.55. If it is only 0.4 away,
    // stepping back would pass the start, which is then returned itself.
    const Vec3 takeoff = edge - step_back * direction;
    if (dot(takeoff - start, direction) <= 0.0f) return start;
    return with_y(takeoff, surface.top_height_at(takeoff).value_or(start.y));
}

std::optional<float> walk_extent(const PlacedPiece& piece, Vec3 origin, Vec3 direction) {
    constexpr int most_probes = 40;
    constexpr float probe_spacing = 0.2f;

    const Surface surface(piece);
    std::optional<float> reached;
    for (int probe = 1; probe <= most_probes; ++probe) {
        const float distance = static_cast<float>(probe) * probe_spacing;
        // The first miss ends the walk, so a top beyond a gap does not count. Hits up to 1.0 and a
        // miss at 1.2 give 1.0.
        if (!level_top(surface, origin + direction * distance, origin.y, 0.5f)) break;
        reached = distance;
    }
    return reached;
}

bool near_any_piece(Pieces pieces, Vec3 point, float radius) {
    constexpr float clearance = 3.0f;
    return std::ranges::any_of(pieces, [&](const PlacedPiece& piece) {
        // For a radius of 1 at height 10, tops between 6 and 15 count. The horizontal distance is
        // taken to the footprint's centre, not its edge.
        return piece.top + clearance > point.y - radius && point.y + 2.0f * radius > piece.top - clearance &&
               distance(world_bounds(piece).centre, xz(point)) < clearance + radius;
    });
}

} // namespace halvoria::course
