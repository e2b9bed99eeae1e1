#pragma once

#include "course/layout/builder.hpp"

// The two ways of adding one piece to the route. Both either succeed, leaving the heading along their jump, or
// change nothing but the generator and the rejections.
namespace halvoria::course {

enum class Hurdle : bool { Never, Maybe };

/// Adds a piece that is reached by one jump, turned by `yaw_offset` from the heading.
bool place_hop(CourseBuilder& builder, ModelList models, RiseRange rise, float yaw_offset = 0.0f);

/// Adds a long piece that is jumped onto at its near end and walked along to its far end.
bool run_builder(CourseBuilder& builder, ModelList models, RiseRange rise, Hurdle hurdle);

/// Whether the route can go on from a point: no wall stops a jump in at least three of eight directions.
bool open_around(const CourseBuilder& builder, Vec3 point);

} // namespace halvoria::course
