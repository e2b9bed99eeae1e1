#pragma once

#include "combat/traps.hpp"
#include "editor/editor_state.hpp"
#include "veldra-engine/ecs/commands.hpp"
#include "veldra-engine/ecs/param.hpp"
#include "veldra-engine/ecs/query.hpp"
#include "veldra-engine/render/gizmos.hpp"
#include "veldra-engine/scene/transform.hpp"
#include "veldra-engine/time/clocks.hpp"

// The edited course in the world: its pieces as solid models, its traps, and the marks of its route.
namespace halvoria::editor {

/// Spawns the piece models anew when the list of models changed, else moves them; hands the course to the game.
void world_pieces(Commands commands, Editor& editor, Query<Entity, With<combat::TrapPart>> trap_parts,
                  Query<Mut<Transform>, With<EditorThing>> placed, Local<std::vector<course::CourseTrap>> shown_traps);

/// The route, its problems, section starts and end, the chosen and hovered piece, and the green area.
void route_marks(const Editor& editor, const RealClock& time, Gizmos* lines);

} // namespace halvoria::editor
