#pragma once

#include "base/prelude.hpp"
#include "veldra-engine/ecs/query.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-render/actors/camera/orbit_camera.hpp"

namespace halvoria::combat {

/// The cameras that show the race: the one that follows the player's racer. Another may be on meanwhile, such as the
/// one that pictures the heroes for the menus into an image of its own, and it shows no racer.
using RaceCameras = Query<const Camera, const GlobalTransform, With<render::OrbitCamera>>;

} // namespace halvoria::combat
