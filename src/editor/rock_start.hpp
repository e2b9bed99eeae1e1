#pragma once

#include "course/ground.hpp"
#include "editor/editor_state.hpp"
#include "veldra-engine/ecs/param.hpp"
#include "veldra-engine/time/clocks.hpp"
#include "veldra-render/actors/collision/world_collision.hpp"
#include "veldra-render/scenery/streaming.hpp"
#include "veldra-render/scenery/terrain_heights.hpp"

#include <cstddef>
#include <optional>

// A new course on a site with a rock starts where a laid-out course of the site starts: off the rock.
namespace halvoria::editor {

/// The ground of the site as a layout sees it: terrain and colliders, without the editor's own pieces.
course::GroundQuery ground_without_pieces(const render::WorldCollision* collision,
                                          const render::TerrainHeights* heights, const Editor& editor, SiteId site);

/// How far the streaming of the site has come. A world that streams no scenery (a bench or a test of the editor alone)
/// has no `TerrainStreamer`, and no rock will arrive in it.
struct SiteStreaming {
    const render::TerrainStreamer* streamer;
    render::SceneryProgress::Requests unanswered;
    render::SceneryProgress::Colliders unregistered;
    Query<const ChildOf> parents;

    using Params = SystemParams<const render::TerrainStreamer*, render::SceneryProgress::Requests,
                                render::SceneryProgress::Colliders, Query<const ChildOf>>;

    /// None where the world streams nothing.
    std::optional<render::SceneryProgress> progress() const;
};

/// How long the collision around the site's start point has stayed as it is.
struct RockWait {
    std::optional<std::size_t> count;
    double changed_at = 0.0;
};

/// The start of a new course on a site with a rock is put down at the rock's axis, as the rock is a collider that
/// streams in with the site. Once the site's collision has come to rest as a build waits for it, the start moves to
/// the start of a laid-out course, as long as the course is still only that start where it was put; until then the
/// course takes no edits (`EditorCourse::start_settling`). In a world that streams nothing the start stays.
void move_start_off_rock(Editor& editor, const EditorData* data, const render::WorldCollision* collision,
                         const render::TerrainHeights* heights, SiteStreaming streaming, const RealClock& clock,
                         Local<RockWait> wait);

} // namespace halvoria::editor
