#pragma once

#include "course/route.hpp"
#include "course/trap.hpp"

#include <vector>

namespace halvoria::course {

/// Points, at the height of a racer's chest, that trace where a trap strikes or travels.
std::vector<Vec3> trap_danger_points(const CourseTrap& trap);

/// Whether a trap would also reach racers on a step near its own, such as the switchback above it.
bool check_route_clearance(const CourseTrap& trap, Route route);

} // namespace halvoria::course
