#include "editor/scenery_walls.hpp"

#include <algorithm>
#include <memory>
#include <vector>

namespace halvoria::editor {
namespace {

/// Metres around the course's points within which the scenery is watched: a jump's longest flight, and room.
constexpr float watched_margin = 40.0f;
/// The watched area grows in whole squares of this many metres, so that a piece dragged about does not change it.
constexpr float watched_step = 64.0f;

Rect course_area(const EditedCourse& course) {
    Vec2 low = xz(course.route.front().position);
    Vec2 high = low;
    for (const RouteNode& point : course.route) {
        low = glm::min(low, xz(point.position));
        high = glm::max(high, xz(point.position));
    }
    return {glm::floor((low - watched_margin) / watched_step) * watched_step,
            glm::ceil((high + watched_margin) / watched_step) * watched_step};
}

std::vector<Entity> own_pieces(const Editor& editor) {
    std::vector<Entity> own;
    own.reserve(editor.caches.piece_entities.size());
    for (const auto& [entity, fdid] : editor.caches.piece_entities)
        own.push_back(entity);
    std::ranges::sort(own);
    return own;
}

/// The colliders of the world less the course's pieces. A copy of the collision is a snapshot that shares its cells.
SceneryHit scenery_of(const render::WorldCollision& collision, std::span<const Entity> own) {
    auto scenery = std::make_shared<render::WorldCollision>(collision);
    for (const Entity entity : own) {
        if (scenery->contains(entity)) scenery->remove(entity);
    }
    return [scenery = std::shared_ptr<const render::WorldCollision>(std::move(scenery))](Vec3 from, Vec3 to) {
        return render::collision_raycast(*scenery, from, to).has_value();
    };
}

} // namespace

void watch_scenery(Editor& editor, const render::WorldCollision* collision, Local<SceneryWatch> watch) {
    EditorCourse& course = editor.course;
    if (!collision || course.route.empty() || editor.testing) return;
    const std::vector<Entity> own = own_pieces(editor);
    const std::size_t count = render::collision_entry_count(*collision, course_area(course), own);
    if (watch->count == count) return;
    watch->count = count;
    course.scenery = scenery_of(*collision, own);
    const std::vector<StepCheck> before = course.checks;
    course.recheck();
    // Tiles arrive for a while after the editor opens: a wall that changes no verdict leaves the panel as it stands.
    if (course.checks != before) editor.hud_dirty = true;
}

} // namespace halvoria::editor
