/*
 * Waits until the streamed collision stops changing, then puts a new course's only piece and route
 * point at a spot clear of the rock. `move_start_off_rock` is built to be called again and again:
 * while `start_at_axis` is set it keeps waiting, and clearing that value ends its work. Between
 * calls `RockWait` carries the last collider count and when it changed. The new spot is worked out
 * on ground that leaves out the editor's own pieces, so the old start can't get in its way.
 */
#include "editor/rock_start.hpp"

#include "course/geometry.hpp"
#include "course/layout/rock_start.hpp"
#include "course/piece.hpp"
#include "course/settled_world.hpp"
#include "course/site.hpp"
#include "veldra-base/log.hpp"

#include <algorithm>
#include <utility>
#include <vector>

namespace halvoria::editor {
namespace {

constexpr Logger logger{"halvoria::editor::rock_start"};

/// Whether the course is still the start alone, where the new course put it.
bool only_the_new_start(const EditorCourse& course, Vec3 put_at) {
    // The position is compared exactly, so a start that was shifted even slightly stays where it
    // is.
    return course.pieces.size() == 1 && course.route.size() == 1 && course.pieces.front().translation == put_at;
}

/// Whether the collision around the site's start point has come to rest: the site's tiles are in, and on a site with
/// a rock no collider came or went for `rock_quiet_seconds`.
bool collision_rested(const Editor& editor, const render::WorldCollision* collision,
                      const render::SceneryProgress& scenery, double now, RockWait& wait) {
    const course::Site& site = course::site_row(editor.course.site);
    // Tiles still on their way discard the count, so the quiet time starts afresh once they are
    // in.
    if (!course::world_settled(site, scenery)) {
        wait = {};
        return false;
    }
    // The course's own pieces are left out, or their colliders appearing would restart the wait.
    std::vector<Entity> own;
    own.reserve(editor.caches.piece_entities.size());
    for (const auto& [entity, fdid] : editor.caches.piece_entities)
        own.push_back(entity);
    const render::WorldCollision none;
    const std::size_t count =
        render::collision_entry_count(collision ? *collision : none, course::start_area(site), own);
    // An unset count differs from every number, even 0, so the first call starts the clock. If the
    // count goes from 12 to 14 at 3.4 s, the quiet time runs from 3.4 s.
    if (wait.count != count) wait = {count, now};
    return now - wait.changed_at >= course::rock_quiet_seconds;
}

} // namespace

std::optional<render::SceneryProgress> SiteStreaming::progress() const {
    if (!streamer) return std::nullopt;
    return render::SceneryProgress{*streamer, unanswered, unregistered, parents};
}

course::GroundQuery ground_without_pieces(const render::WorldCollision* collision,
                                          const render::TerrainHeights* heights, const Editor& editor, SiteId site) {
    // The pieces are removed from a copy, so the world's own collision keeps them. A null
    // collision gives an empty world.
    render::WorldCollision world = collision ? *collision : render::WorldCollision();
    for (const auto& [entity, fdid] : editor.caches.piece_entities) {
        if (world.contains(entity)) world.remove(entity);
    }
    // Both functions capture copies, not the pointers passed in, so the query doesn't depend on
    // those pointers afterwards.
    course::WorldGround ground{
        .terrain_height = [heights = heights ? *heights : render::TerrainHeights{}](
                              float x, float z) { return render::terrain_ground_height(heights, x, z); },
        .raycast = [world = std::move(world)](Vec3 from,
                                              Vec3 to) { return render::collision_raycast(world, from, to); },
    };
    return course::ground_query(course::site_row(site), std::move(ground));
}

void move_start_off_rock(Editor& editor, const EditorData* data, const render::WorldCollision* collision,
                         const render::TerrainHeights* heights, SiteStreaming streaming, const RealClock& clock,
                         Local<RockWait> wait) {
    EditorCourse& course = editor.course;
    if (!course.start_at_axis || !data || editor.testing) {
        *wait = {};
        return;
    }
    const std::optional<render::SceneryProgress> scenery = streaming.progress();
    if (!scenery) {
        course.start_at_axis.reset();
        return;
    }
    if (!collision_rested(editor, collision, *scenery, clock.elapsed(), *wait)) return;
    // Cleared before the check below, so the decision falls once: a course that was changed
    // meanwhile is not looked at again.
    const Vec3 put_at = *std::exchange(course.start_at_axis, std::nullopt);
    *wait = {};
    if (!only_the_new_start(course, put_at)) return;

    const course::Site& site = course::site_row(course.site);
    const course::GroundQuery ground = ground_without_pieces(collision, heights, editor, course.site);
    // Serves both as the trial piece for `dock_clear_of_rock` and as the final one, so the piece
    // that was tested is the piece that is stored.
    const auto place = [&](Vec3 start) -> PlacedPiece {
        return editor
            .piece_at(*data, start_piece_model, start_piece_scale, 0.0f, course::raised(start, start_piece_lift))
            .value_or(course.pieces.front());
    };
    const Vec3 start = course::dock_clear_of_rock(site, ground, course::start_beyond_rock(site, ground), place);
    const PlacedPiece piece = place(start);
    const Vec3 spot = course::raised(start, start_piece_lift);
    // The route point lies on the piece's top surface: a spot at height 20.0 under a top of 20.3
    // gives 20.3. Where the piece has no top there, the spot's own height stands.
    const Vec3 at = with_y(spot, course::top_height_at(piece, spot).value_or(spot.y));
    course.pieces.front() = piece;
    course.route.front().position = at;
    course.route.front().takeoff = at;
    course.world_dirty = true;
    editor.hud_dirty = true;
    editor.camera.look_at = at;
    // Runs after both the piece and its route point have moved, so the verdicts are about the new
    // place.
    course.recheck();
    logger.info("the new course's start moved off the rock to {:.1f},{:.1f},{:.1f}", at.x, at.y, at.z);
}

} // namespace halvoria::editor
