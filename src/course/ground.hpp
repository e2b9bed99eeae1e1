#pragma once

#include "course/geometry.hpp"

#include <functional>
#include <optional>

namespace halvoria::course {

struct Site;

/// The height of the world's ground at a point's (x, z); minus infinity where there is none.
using GroundQuery = std::function<float(Vec3 point)>;

/// A snapshot of the world that a course is laid out in. It must hold no course pieces, or the course that was
/// shown before would shape the next one. Both functions are called from several threads at once.
struct WorldGround {
    /// The terrain's height at engine (x, z).
    std::function<std::optional<float>(float x, float z)> terrain_height;
    /// The fraction of the segment at which it first meets a collider. Asked only where `Site::needs_collision`.
    std::function<std::optional<float>(Vec3 from, Vec3 to)> raycast;
};

/// The terrain or, on a site with a rock or buildings, whatever stands highest on it.
float ground_height(const Site& site, const WorldGround& world, Vec3 point);

/// `ground_height` as a query that owns its snapshot.
GroundQuery ground_query(const Site& site, WorldGround world);

} // namespace halvoria::course
