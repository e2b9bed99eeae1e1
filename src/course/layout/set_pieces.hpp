#pragma once

#include "course/layout/builder.hpp"

// The steps that build a small scene and record it in the builder's `set_pieces`. One that fails may leave pieces
// behind: `route_walk` takes them back.
namespace halvoria::course {

/// A hop onto a pad, which throws the racer in a high arc onto a crate.
bool lay_launch(CourseBuilder& builder, const StepParams& params);

/// A hop onto a platform, which carries the racer along, and a hop off it at the far end.
bool lay_ride(CourseBuilder& builder, const StepParams& params);

/// A jump onto the first of at least three boards in a row, which are ridden on a mount.
bool lay_gallop(CourseBuilder& builder, const StepParams& params);

} // namespace halvoria::course
