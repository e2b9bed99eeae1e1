#pragma once

#include "veldra-render/actors/collision/ground.hpp"
#include "veldra-render/actors/units/unit.hpp"

namespace veldra::render {

/// How far ahead of its centre a unit feels for walls.
inline constexpr float unit_radius = 0.4f;

/// Advances a unit by one frame, in steps short enough for the outcome not to depend on the frame rate.
/// Safe for different units on different threads.
void unit_move_step(Transform& transform, Unit& unit, bool follows_ground, const Ground& ground, float frame_time);

/// Where something that is no unit comes to stand; `position` itself where there is no ground.
Vec3 put_on_ground(Vec3 position, const Ground& ground);

/// What walls leave of `motion`: all of it, the part along a wall, or nothing in a corner.
Vec3 slide_move(const WorldCollision& collision, float step_height, Vec3 position, Vec3 motion);

/// `from` turned the short way round towards `to`, by at most `angle`.
Quat turn_towards(Quat from, Quat to, float angle);

} // namespace veldra::render
