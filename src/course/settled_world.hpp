#pragma once

#include "base/prelude.hpp"
#include "course/site.hpp"
#include "veldra-render/scenery/streaming.hpp"

// When the world that a course is laid out in has come to rest.
namespace halvoria::course {

/// On a rock the buildings keep arriving for a while after the tiles are in: seconds without a new collider.
inline constexpr double rock_quiet_seconds = 3.0;

/// The square around the site's start point whose colliders must have come to rest; a course is laid out within it.
Rect start_area(const Site& site);

/// Whether ground and collision in `start_area` are final, so that one seed gives one course; the tiles beyond it are
/// not waited for. Once the tiles there have loaded or failed, a start point without terrain stays so, and the course
/// stands on water.
bool world_settled(const Site& site, const render::SceneryProgress& scenery);

} // namespace halvoria::course
