/*
 * Finds the height a racer would stand on at a point, from the terrain height and, on sites that
 * need collision, a downward ray.
 */
#include "course/ground.hpp"

#include "course/site.hpp"
#include "veldra-base/numbers.hpp"

#include <utility>

namespace halvoria::course {
namespace {

/// Colliders count from this far below the water level to this far above it.
constexpr float collision_range = 250.0f;

} // namespace

float ground_height(const Site& site, const WorldGround& world, Vec3 point) {
    const float terrain = world.terrain_height(point.x, point.z).value_or(-infinity);
    if (!site.needs_collision()) return terrain;

    const float top = site.water_level + collision_range;
    // The ray stops at the terrain, or 250 below the water where there is none. With water and
    // terrain at 0, a hit at 0.25 gives 187.5.
    const float bottom = max_num(terrain, site.water_level - collision_range);
    const auto hit = world.raycast(with_y(point, top), with_y(point, bottom));
    return hit ? max_num(terrain, lerp(top, bottom, *hit)) : terrain;
}

GroundQuery ground_query(const Site& site, WorldGround world) {
    return [site, world = std::move(world)](Vec3 point) { return ground_height(site, world, point); };
}

} // namespace halvoria::course
