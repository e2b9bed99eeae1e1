/*
 * Decides whether a point of the target hits a node: the point is turned into the node's own axes
 * and held against its rounded box, then, unturned, against the clip.
 */
#include "veldra-engine/ui/computed_node.hpp"

namespace veldra {

bool rounded_contains(const Rect& rect, Vec4 radii, Vec2 point) {
    if (!rect.contains(point) || point.x == rect.max.x || point.y == rect.max.y) return false;
    const Vec2 local = point - rect.center();
    const float radius = local.y < 0.0f ? (local.x < 0.0f ? radii.x : radii.y) : (local.x < 0.0f ? radii.w : radii.z);
    // How far the point lies past the centre of the corner's circle. With size (100, 40) and
    // radius 10, (48, 18) gives (8, 8), and 128 > 100 is outside.
    const Vec2 into_corner = glm::max(glm::abs(local) - rect.size() * 0.5f + radius, 0.0f);
    return radius <= 0.0f || length_squared(into_corner) <= square(radius);
}

bool ClipRegion::contains(Vec2 point) const {
    return rounded_contains(rect, Vec4(0.0f), point) &&
           (radii == Vec4(0.0f) || rounded_contains(rounded, radii, point));
}

float ComputedNode::max_scroll() const {
    return std::max(content_size.y - (size.y - border.y - border.w), 0.0f) * inverse_scale;
}

Vec2 ComputedNode::to_local(Vec2 point) const {
    return {dot(point - center, turn), dot(point - center, perp(turn))};
}

bool ComputedNode::contains(Vec2 point) const {
    return rounded_contains(Rect::from_center(Vec2(0.0f), size), radii, to_local(point)) && clip.contains(point);
}

} // namespace veldra
