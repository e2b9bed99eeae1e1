#pragma once

#include "veldra-render/actors/units/unit.hpp"
#include "veldra-render/models/animator.hpp"

namespace veldra::render {

/// Numbers of the client's animation list. A model may lack any of them.
namespace anim_id {
inline constexpr std::uint16_t stand = 0;
inline constexpr std::uint16_t death = 1;
inline constexpr std::uint16_t walk = 4;
inline constexpr std::uint16_t run = 5;
inline constexpr std::uint16_t walk_backwards = 13;
inline constexpr std::uint16_t jump_start = 37;
inline constexpr std::uint16_t jump = 38;
inline constexpr std::uint16_t jump_end = 39;
inline constexpr std::uint16_t fall = 40;
inline constexpr std::uint16_t swim_idle = 41;
inline constexpr std::uint16_t swim = 42;
inline constexpr std::uint16_t ride = 91;
inline constexpr std::uint16_t mount_flight = 135;
inline constexpr std::uint16_t land_running = 187;
} // namespace anim_id

/// Makes `animator`, the unit's own or its mount's, show what the unit is doing. Call it once a frame.
void choose_animation(Unit& unit, Quat facing, M2Animator& animator, const AnimFallbacks& fallbacks, float dt);

/// Keeps a rider's own model in the saddle pose.
void hold_riding_pose(M2Animator& rider);

} // namespace veldra::render
