/*
 * Answers whether a site is ready from its map name and one square around its start, leaving the
 * scenery's progress to judge that square.
 */
#include "course/settled_world.hpp"

#include <string>

namespace halvoria::course {
namespace {

/// The side of `start_area`, in yards.
constexpr float settle_extent = 300.0f;

} // namespace

Rect start_area(const Site& site) {
    const Vec3 start = site.start_position();
    return Rect::from_center(Vec2(start.x, start.z), Vec2(settle_extent));
}

bool world_settled(const Site& site, const render::SceneryProgress& scenery) {
    return scenery.is_settled(std::string(site.map), start_area(site));
}

} // namespace halvoria::course
