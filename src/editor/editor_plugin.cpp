/*
 * Wires the editor into the app: its shared resources, the systems that enter and leave it, and
 * the order of work within an editor frame. Entry is watched for in the title phase, setup and
 * teardown hang on entering and leaving `Phase::Editor`, and the frame then runs from input
 * through world and display to the test start. A test run leaves that phase, so placing at the
 * test point is tied to the countdown instead.
 */
#include "editor/editor_plugin.hpp"

#include "base/editor_run.hpp"
#include "base/menu_state.hpp"
#include "base/phase.hpp"
#include "course/wanted_course.hpp"
#include "editor/editor_input.hpp"
#include "editor/editor_session.hpp"
#include "editor/editor_state.hpp"
#include "editor/rock_start.hpp"
#include "editor/scenery_walls.hpp"
#include "editor/test_run.hpp"
#include "editor/world_display.hpp"
#include "veldra-engine/engine.hpp"

namespace halvoria::editor {

void EditorPlugin::build(App& app) {
    app.init_resource<Editor, EditorCameras, EditorRun, EditorRequests, DevSwitchState, menu::PlayedCommunityTrack,
                      course::PendingCourse>();
    app.add(Update, chain(watch_editor_data, start_from_title, community_track_time));
    app.add(Update, group(enter_editor).before(menu::MenuSet::Input).run_if(in_state(Phase::Title)));
    // The order matters: `clear_race` turns camera keys off and drops targets before `open_course`
    // records each camera's own settings.
    app.add(OnEnter(Phase::Editor), chain(clear_race, open_course));
    app.add(OnExit(Phase::Editor), group(leave_editor));
    app.add(Update, chain(move_start_off_rock, watch_scenery, editor_input, leave_request)
                        .in_set(EditorSet::Input)
                        .run_if(in_state(Phase::Editor)));
    app.add(Update, chain(world_pieces, route_marks)
                        .in_set(EditorSet::World)
                        .after(EditorSet::Input)
                        .run_if(in_state(Phase::Editor)));
    app.add(
        Update,
        group(editor_settings_save).in_set(EditorSet::Display).after(EditorSet::World).run_if(in_state(Phase::Editor)));
    app.add(Update, group(test_start)
                        .in_set(EditorSet::TestStart)
                        .after(EditorSet::World)
                        .after(EditorSet::Display)
                        .run_if(in_state(Phase::Editor)));
    app.add(Update, group(place_at_test_point).run_if(in_state(Phase::Countdown)));
}

} // namespace halvoria::editor
