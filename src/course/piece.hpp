#pragma once

#include "course/shape.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace halvoria::course {

/// One model standing in a course. Its entity is spawned with exactly this rotation, translation and scale.
struct PlacedPiece {
    /// About the vertical axis.
    Quat rotation = quat_identity;
    Vec3 translation{0.0f};
    /// The same on all three axes.
    Vec3 scale{1.0f};
    std::size_t section = 0;
    /// Never null.
    SharedShape shape;
    std::uint32_t fdid = 0;
    /// World heights of the lowest point and the highest surface. Call `update_heights` after moving or scaling.
    float bottom = 0.0f;
    float top = 0.0f;

    static PlacedPiece make(std::uint32_t fdid, SharedShape shape, float scale, float yaw, Vec3 position,
                            std::size_t section);

    void update_heights();

    /// The world position of a point in model space.
    [[nodiscard]] Vec3 to_world(Vec3 model_point) const;

    [[nodiscard]] PlacedPiece moved_by(Vec3 offset) const;

    bool operator==(const PlacedPiece&) const = default;
};

using Pieces = std::span<const PlacedPiece>;

/// A piece's bounding box from above: a turned rectangle in world (x, z).
struct Footprint {
    /// The directions of the model's x and y axes.
    Vec2 axis_u;
    Vec2 axis_v;
    Vec2 centre;
    /// Half sizes along `axis_u` and `axis_v`.
    Vec2 half;

    [[nodiscard]] float radius() const { return length(half); }
    [[nodiscard]] bool contains(Vec3 point, float margin) const;

    /// A positive margin counts rectangles that far apart as overlapping; a negative one allows that much overlap.
    [[nodiscard]] bool overlaps(const Footprint& other, float margin) const;

    /// The point at `offset` half sizes from the centre, once the rectangle has grown by `grow` on every side.
    [[nodiscard]] Vec2 point_at(Vec2 offset, float grow = 0.0f) const;
};

Footprint world_bounds(const PlacedPiece& piece);

/// A quick test to make before the exact ones: false only when the circle around the piece's footprint is farther
/// than `distance` from the horizontal point.
inline bool may_be_within(const PlacedPiece& piece, Vec2 point, float distance) {
    constexpr float rounding_allowance = 0.05f;
    const float reach = piece.scale.x * piece.shape->radius + distance + rounding_allowance;
    return distance_squared(xz(piece.translation), point) <= square(reach);
}

bool footprint_contains(const PlacedPiece& piece, Vec3 point, float margin);
bool footprints_overlap(const PlacedPiece& a, const PlacedPiece& b, float margin);

/// The world height of the piece's highest geometry at the point's (x, z).
std::optional<float> highest_at(const PlacedPiece& piece, Vec3 point);

/// The world height of the walkable top at the point's (x, z), or 0.2 beside it: the highest of those.
std::optional<float> top_height_at(const PlacedPiece& piece, Vec3 point);

/// Whether the piece is walkable at the point's (x, z) with nothing of it in the way.
bool clear_above(const PlacedPiece& piece, Vec3 point);

/// Where to jump off when running from `start` along the unit vector `direction`: a step short of the edge.
Vec3 usable_edge(const PlacedPiece& piece, Vec3 start, Vec3 direction);

/// How far, up to 8 in steps of 0.2, the top goes on at about the height of `origin`; nothing when it ends at once.
std::optional<float> walk_extent(const PlacedPiece& piece, Vec3 origin, Vec3 direction);

/// Whether a thing of this radius that stands at `point` would be in the way of a piece.
bool near_any_piece(Pieces pieces, Vec3 point, float radius);

} // namespace halvoria::course
