#pragma once

#include "base/action.hpp"
#include "base/built_from.hpp"
#include "base/editor_run.hpp"
#include "base/pause_menu.hpp"
#include "base/phase.hpp"
#include "base/race_choice.hpp"
#include "base/racer.hpp"
#include "base/settings.hpp"
#include "combat/traps.hpp"
#include "course/course_entities.hpp"
#include "course/course_readiness.hpp"
#include "course/wanted_course.hpp"
#include "editor/apply.hpp"
#include "editor/editor_state.hpp"
#include "race/display/race_display.hpp"
#include "race/ghost.hpp"
#include "race/race_result.hpp"
#include "veldra-engine/ecs/param.hpp"
#include "veldra-engine/ecs/query.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-render/actors/camera/orbit_camera.hpp"
#include "veldra-render/models/install.hpp"

#include <optional>

namespace halvoria::online {
struct Online;
}

// A visit to the editor: entering it, opening its course, and leaving for the title or a test run.
namespace halvoria::editor {

/// What the camera did by itself before the editor took it over.
struct CameraOwnWays {
    bool input = true;
    bool keys = false;
    std::optional<MouseButton> button{};
    bool avoid_walls = false;
    std::optional<float> floor{};
    float min_distance = 0.2f;
    float max_distance = 500.0f;
};

/// Resource: kept while the editor holds the cameras.
struct EditorCameras {
    std::vector<std::pair<Entity, CameraOwnWays>> own{};
};

/// The game data as the editor reads them: inserted once they are open.
void watch_editor_data(Commands commands, std::optional<Ref<render::Install>> install);

/// In the title menu: the editor's action, or `HALVORIA_EDITOR` once.
void enter_editor(UiActions& actions, NextState<Phase>& next, Local<bool> honoured);

/// Entering: the menu's racers, ghosts and race display go.
void clear_race(Commands commands, std::optional<Ref<race::Racers>> racers, Query<Entity, With<race::Ghost>> ghosts,
                Query<Entity, With<hud::RaceHud>> huds, Query<render::OrbitCamera> cameras, GameClock& clock,
                race::PauseMenu* pause);

struct OpenCourse {
    using Params =
        SystemParams<Commands, const EditorData*, Editor&, RaceChoice&, course::WantedCourse&, course::PendingCourse&,
                     EditorRun&, EditorRequests&, Query<Entity, WithAny<course::CoursePiece, combat::TrapPart>>,
                     Query<Entity, render::OrbitCamera>, EditorCameras&, const Settings&>;

    Commands commands;
    const EditorData* data;
    Editor& editor;
    RaceChoice& choice;
    course::WantedCourse& wanted;
    course::PendingCourse& pending;
    EditorRun& run;
    EditorRequests& requests;
    Query<Entity, WithAny<course::CoursePiece, combat::TrapPart>> built;
    Query<Entity, render::OrbitCamera> cameras;
    EditorCameras& own_ways;
    const Settings& settings;
};

void open_course(OpenCourse open);

void leave_editor(Commands commands, Editor& editor, Query<Entity, With<EditorThing>> things,
                  Query<Entity, With<combat::TrapPart>> trap_parts, const RaceChoice& choice,
                  course::WantedCourse& wanted, Query<Entity, render::OrbitCamera> cameras, EditorCameras& own_ways);

void leave_request(EditorRequests& requests, NextState<Phase>& next);

/// Once the test course stands with its models, the race begins.
void test_start(const Editor& editor, const course::BuiltFrom* built, const course::WantedCourse& wanted,
                const menu::PieceAnswers& pieces, NextState<Phase>& next);

/// Once the first-steps intro is finished, the settings remember it.
void editor_settings_save(Editor& editor, Mut<Settings> settings);

/// In the title menu after a community track was chosen in the editor: the race starts.
void start_from_title(const State<Phase>& phase, EditorRequests& requests, UiActions& actions);

/// When a run on the community track that the editor started has ended, its finishing time goes to the server. A
/// run on another course forgets the track.
void community_track_time(std::optional<Ref<race::RaceResult>> result, const RaceChoice& choice,
                          menu::PlayedCommunityTrack& played, const online::Online* online);

} // namespace halvoria::editor
