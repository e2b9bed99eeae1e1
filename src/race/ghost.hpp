#pragma once

#include "base/editor_run.hpp"
#include "base/race_choice.hpp"
#include "base/race_clock.hpp"
#include "base/race_rules.hpp"
#include "base/racer.hpp"
#include "base/settings.hpp"
#include "race/ghost_run.hpp"
#include "race/race_result.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/ui/node.hpp"
#include "veldra-engine/ui/style.hpp"
#include "veldra-engine/ui/text.hpp"
#include "veldra-render/actors/camera/orbit_camera.hpp"
#include "veldra-render/actors/units/unit.hpp"

#include <optional>
#include <string>

namespace veldra::render {
struct Install;
}

namespace halvoria::online {
struct Online;
}

namespace halvoria::race {

/// Component: a figure that repeats a recorded run. It is no racer, and takes no part in the race.
struct Ghost {
    GhostRun run{};
    /// The holder of the world record; nothing for the player's own best run.
    std::optional<std::string> name{};
};

/// Component of an absolutely placed text node. The race display spawns one of each kind, and the race moves, hides
/// and fills them.
struct GhostTag {
    /// It belongs to the world record's ghost.
    bool world = false;
};

// Recording the player's run

void reset_recording(Recording& recording, const RaceChoice& choice);
void record_sample(Recording& recording, const RaceClock& clock,
                   Query<const Transform, const render::Unit, With<PlayerRacer>> players);
/// Keeps a new best run as the race's ghost; a test run keeps none.
void save_ghost(Recording& recording, const RaceResult* result, const editor::EditorRun& run);

// Replaying runs

/// The player's own best run, and the world record's when the player wants it and the menu has fetched it.
void spawn_ghosts(Commands commands, Query<Entity, With<Ghost>> earlier, const RaceChoice& choice,
                  const RaceRules& rules, const Settings& settings, const editor::EditorRun& run,
                  const render::Install* install, const online::Online* online);
/// During the countdown: asks for the world record's ghost if the menu had no time to, and lets it join once it is
/// there.
void join_record_ghost(Commands commands, Query<const Ghost> ghosts, const RaceChoice& choice, const RaceRules& rules,
                       const Settings& settings, online::Online* online, const render::Install* install);
void move_ghosts(const RaceClock& clock, Query<const Ghost, Transform, render::Unit> ghosts);
void place_ghost_tags(const UiScale* scale,
                      Query<const Camera, const GlobalTransform, With<render::OrbitCamera>> cameras,
                      Query<const Ghost, const Transform> ghosts,
                      Query<const GhostTag, Mut<Style>, Mut<Visibility>, Mut<Text>> tags);

} // namespace halvoria::race
