#pragma once

#include "course/layout/builder.hpp"

namespace halvoria::course {

/// Extends the route by one whole step of the kind, or leaves pieces, route and heading as they were.
bool route_walk(CourseBuilder& builder, StepKind kind, const StepParams& params);

} // namespace halvoria::course
