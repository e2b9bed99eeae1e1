#pragma once

#include "course/geometry.hpp"

#include <cstddef>
#include <span>

namespace halvoria::course {

/// One point of the way through a course.
struct RouteNode {
    /// Index of the piece that the point lies on.
    std::size_t piece = 0;
    /// 0 is the start; section k is named by entry k - 1 of the course's `sections`.
    std::size_t section = 0;
    Vec3 position{0.0f};
    /// Where a racer jumps off towards the next node.
    Vec3 takeoff{0.0f};
    /// The next node is reached on foot, not by a jump.
    bool walk = false;

    /// Where the step to the next node begins.
    [[nodiscard]] Vec3 step_start() const { return walk ? position : takeoff; }

    bool operator==(const RouteNode&) const = default;
};

using Route = std::span<const RouteNode>;

} // namespace halvoria::course
