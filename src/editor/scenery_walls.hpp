#pragma once

#include "editor/editor_state.hpp"
#include "veldra-engine/ecs/system.hpp"
#include "veldra-render/actors/collision/world_collision.hpp"

#include <cstddef>
#include <optional>

// The walls of a site's buildings and rock, for the move check: a jump through a wall is no move.
namespace halvoria::editor {

/// How much of the site's scenery stood around the course when the move check last learnt of it.
struct SceneryWatch {
    std::optional<std::size_t> count;
};

/// Gives the move check the world's colliders without the course's own pieces, as a snapshot taken whenever the
/// scenery around the course changes (it streams in after a course is opened), and judges the route again then.
void watch_scenery(Editor& editor, const render::WorldCollision* collision, Local<SceneryWatch> watch);

} // namespace halvoria::editor
