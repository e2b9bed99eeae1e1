#pragma once

#include "course/course.hpp"

#include <cstddef>
#include <optional>

// Where racers are on a course. Pure functions that allocate nothing and follow moving pieces.
namespace halvoria::course {

/// Where the racer with this slot starts: three to a row, behind the first route node.
Vec3 start_spot(const Course& course, std::size_t slot);

/// The piece that carries a point.
std::optional<std::size_t> piece_under(const Course& course, Vec3 point);

/// The node on `piece` that a racer at `point` has got to, who was last at `node`. Nothing when the route does not
/// touch the piece.
std::optional<std::size_t> node_near(const Course& course, Vec3 point, std::size_t piece, std::size_t node);

/// The nearest node on `piece` at about the point's height, wherever on the route it is.
std::optional<std::size_t> node_on_piece(const Course& course, Vec3 point, std::size_t piece);

/// The farthest node, a few behind or ahead of `node`, that the point is at.
std::optional<std::size_t> advance_node(const Course& course, Vec3 point, std::size_t node);

/// Whether a trap will strike a racer who starts the step of `node` at trap time `now` and needs `step_time` for it,
/// give or take `slack`. All in seconds.
bool trap_in_way(const Course& course, std::size_t node, float now, float step_time, float slack);

} // namespace halvoria::course
