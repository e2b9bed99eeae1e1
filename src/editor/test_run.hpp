#pragma once

#include "base/racer.hpp"
#include "course/course.hpp"
#include "editor/apply.hpp"
#include "veldra-engine/ecs/query.hpp"
#include "veldra-engine/scene/transform.hpp"
#include "veldra-render/actors/units/unit.hpp"

#include <cstdint>
#include <optional>

// Racing the course being edited, and coming back to it.
namespace halvoria::editor {

/// Hands the course to the course build and waits there for it; `point` is where the racer starts, if anywhere but
/// the start.
void start_test_run(Editor& editor, ActionContext& context, std::optional<std::size_t> point, bool rivals);

using TestRacers = Query<Transform, render::Unit, race::Racer, With<race::PlayerRacer>>;

/// System, in the countdown: puts the player's racer onto the chosen point, once.
void place_at_test_point(EditorRun& run, const course::Course* course, TestRacers racers);

} // namespace halvoria::editor
