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
/// Pixels left between the marker and a fixed part of the display, room for the diamond's glow to fade.
constexpr float clear_gap = 4.0f;
/// The marker root's width.
constexpr float marker_width = 2.0f * edge_margin;
/// What the marker covers before it has been laid out: its diamond, 16 pixels turned by 45 degrees, centred at the
/// top of the root.
constexpr float diamond_reach = 11.32f;
constexpr Rect unlaid_marker{{edge_margin - diamond_reach, 8.0f - diamond_reach},
                             {edge_margin + diamond_reach, 8.0f + diamond_reach}};

bool overlaps(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

/// How far `box` must move to leave `part` across its shorter side, towards the window's middle.
Vec2 push_off(const Rect& box, const Rect& part, Vec2 window) {
    if (part.width() <= part.height()) {
        if (part.center().x < window.x / 2.0f) return {part.max.x + clear_gap - box.min.x, 0.0f};
        return {part.min.x - clear_gap - box.max.x, 0.0f};
    }
    if (part.center().y < window.y / 2.0f) return {0.0f, part.max.y + clear_gap - box.min.y};
    return {0.0f, part.min.y - clear_gap - box.max.y};
}

/// The logical box of a node, turned as it is drawn.
Rect drawn_rect(const ComputedNode& node) {
    const Rect upright = node.logical_rect();
    const Vec2 turn = glm::abs(node.turn);
    const Vec2 size = upright.size();
    return Rect::from_center(upright.center(), {turn.x * size.x + turn.y * size.y, turn.y * size.x + turn.x * size.y});
}

/// What the marker's children cover, relative to its top left.
Rect marker_cover(Entity marker, const Query<const Children>& children, const Query<const ComputedNode>& nodes) {
    const auto root = nodes.get(marker);
    if (!root) return unlaid_marker;
    std::optional<Rect> cover;
    for (const Entity part : descendants(children, marker)) {
        const auto node = nodes.get(part);
        if (!node || node->logical_rect().empty()) continue;
        const Rect drawn = drawn_rect(*node);
        cover = cover ? cover->united(drawn) : drawn;
    }
    if (!cover) return unlaid_marker;
    const Vec2 corner = root->logical_rect().min;
    return {cover->min - corner, cover->max - corner};
}

/// The fixed parts of the display where they were last laid out, each with all that it holds.
std::vector<Rect> fixed_parts(const Query<Entity, With<WaypointClear>>& fixed, const Query<const Children>& children,
                              const Query<const ComputedNode>& nodes) {
    std::vector<Rect> parts;
    for (auto [entity] : fixed) {
        std::optional<Rect> part;
        std::vector<Entity> held = descendants(children, entity);
        held.push_back(entity);
        for (const Entity piece : held) {
            const auto node = nodes.get(piece);
            if (!node || !node->visible || node->logical_rect().empty()) continue;
            part = part ? part->united(node->logical_rect()) : node->logical_rect();
        }
        if (part) parts.push_back(*part);
    }
    return parts;
}

} // namespace

Vec2 waypoint_offset(Vec2 point, Vec2 window) {
    const float x = std::min(std::max(point.x, edge_margin), window.x - edge_margin);
    const float y = std::min(std::max(point.y, edge_margin), window.y - edge_margin);
    return {x - edge_margin, y - diamond_lift};
}

Vec2 waypoint_clear_of(Vec2 offset, const Rect& marker, std::span<const Rect> fixed, Vec2 window) {
    // Each round leaves one part; a push may land on another, and one round a part is enough.
    for (std::size_t round = 0; round <= fixed.size(); ++round) {
        const Rect box{marker.min + offset, marker.max + offset};
        const auto covered = std::ranges::find_if(fixed, [&](const Rect& part) { return overlaps(box, part); });
        if (covered == fixed.end()) return offset;
        const Vec2 moved = offset + push_off(box, *covered, window);
        const bool inside = moved.x >= 0.0f && moved.x + marker_width <= window.x && moved.y + marker.min.y >= 0.0f &&
                            moved.y + marker.max.y <= window.y;
        if (!inside) return offset;
        offset = moved;
    }
    return offset;
}

void waypoint_update(Query<Entity, Mut<Visibility>, Mut<Style>, With<Waypoint>> markers,
                     Query<Mut<Text>, With<WaypointText>> texts, LaidOutDisplay layout,
                     Query<const race::Racer, const Transform, With<race::PlayerRacer>> player,
                     Query<const Camera, const GlobalTransform, With<render::OrbitCamera>> cameras,
                     const Window& window, const UiScale* scale, const course::Course& course) {
    if (player.count() != 1 || cameras.count() != 1) return;
    const auto [racer, transform] = *player.single();
    const auto [camera, place] = *cameras.single();
    const std::size_t target = racer.node ? *racer.node + 1 : 0;
    if (racer.summit || target >= course.route.size()) {
        for (auto [entity, visibility, style] : markers)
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
    const std::vector<Rect> fixed = fixed_parts(layout.fixed, layout.children, layout.nodes);
    for (auto [entity, visibility, style] : markers) {
        if (!seen) {
            visibility.set(Visibility::Hidden);
            continue;
        }
        const Vec2 q = ahead ? *seen : screen - *seen;
        const Rect cover = marker_cover(entity, layout.children, layout.nodes);
        const Vec2 offset = waypoint_clear_of(waypoint_offset(q / ui, screen / ui), cover, fixed, screen / ui);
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
