#include "race/display/race_display.hpp"
#include "race/display/race_display_systems.hpp"

#include <algorithm>

namespace halvoria::hud {
namespace {

/// Half the marker's width: how close its centre comes to a window edge.
constexpr float edge_margin = 40.0f;
/// The diamond's centre sits this far above the marker's top.
constexpr float diamond_lift = 10.0f;
/// The marker floats this high over its route node.
constexpr float above_node = 1.0f;

} // namespace

Vec2 waypoint_offset(Vec2 point, Vec2 window) {
    const float x = std::min(std::max(point.x, edge_margin), window.x - edge_margin);
    const float y = std::min(std::max(point.y, edge_margin), window.y - edge_margin);
    return {x - edge_margin, y - diamond_lift};
}

void waypoint_update(Query<Mut<Visibility>, Mut<Style>, With<Waypoint>> markers,
                     Query<Mut<Text>, With<WaypointText>> texts,
                     Query<const race::Racer, const Transform, With<race::PlayerRacer>> player,
                     Query<const Camera, const GlobalTransform, With<render::OrbitCamera>> cameras,
                     const Window& window, const UiScale* scale, const course::Course& course) {
    if (player.count() != 1 || cameras.count() != 1) return;
    const auto [racer, transform] = *player.single();
    const auto [camera, place] = *cameras.single();
    const std::size_t target = racer.node ? *racer.node + 1 : 0;
    if (racer.summit || target >= course.route.size()) {
        for (auto [visibility, style] : markers)
            visibility.set(Visibility::Hidden);
        return;
    }
    const Vec3 node = course.route[target].position;
    const Vec3 point = node + Vec3(0.0f, above_node, 0.0f);
    const Vec3 eye = place.translation();
    const Vec3 forward = -glm::normalize(Vec3(place.matrix()[2]));
    const bool ahead = glm::dot(forward, point - eye) > 0.0f;
    const std::optional<Vec2> seen = camera.world_to_viewport(place, ahead ? point : 2.0f * eye - point);
    // Layout multiplies every pixel by the interface scale, so the marker is placed in its units.
    const float ui = scale ? scale->factor : 1.0f;
    const Vec2 screen = window.logical_size();
    for (auto [visibility, style] : markers) {
        if (!seen) {
            visibility.set(Visibility::Hidden);
            continue;
        }
        const Vec2 q = ahead ? *seen : screen - *seen;
        const Vec2 offset = waypoint_offset(q / ui, screen / ui);
        // Written only where they change, so that the interface is laid out again only then.
        if (style->left != Length(offset.x) || style->top != Length(offset.y)) {
            style.edit().left = offset.x;
            style.edit().top = offset.y;
        }
        visibility.set(Visibility::Inherited);
    }
    const std::string distance = whole_number(glm::distance(transform.translation, node)) + " m";
    for (auto [text] : texts)
        if (text->value != distance) text.edit().value = distance;
}

} // namespace halvoria::hud
