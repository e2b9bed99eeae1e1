#pragma once

#include "course/ground.hpp"
#include "course/piece.hpp"
#include "course/site.hpp"

#include <functional>

// Where the start dock of a site with a rock stands: off the rock, on the open water.
namespace halvoria::course {

/// Whole yards from `axis` along `direction` at which the rock no longer reaches `height`, at most 160.
float rock_radius(const GroundQuery& ground, Vec3 axis, Vec3 direction, float height);

/// The rock's axis at the site's water level, in engine space. Only for a site with a rock.
Vec3 rock_axis(const Site& site);

/// Away from the rock, horizontal. Only for a site with a rock.
Vec3 rock_outwards(const Site& site);

/// Five yards beyond where the rock ends at the water, along its direction. Only for a site with a rock.
Vec3 start_beyond_rock(const Site& site, const GroundQuery& ground);

/// Where a dock that `place` puts at a point (at the water level) stands clear of the rock: from `start`, moved out a
/// yard at a time until the ground no longer rises into its deck. The rock's edge is found at the water, but a dock
/// reaches out sideways and may stand across a foot of the rock that lies off the line. On a site without a rock,
/// `start` itself. `place` is called for every point tried, the last time for the one returned.
Vec3 dock_clear_of_rock(const Site& site, const GroundQuery& ground, Vec3 start,
                        const std::function<PlacedPiece(Vec3 start)>& place);

} // namespace halvoria::course
