/*
 * Plays whole editing sessions in a headless app, with the mouse and keys aimed through the
 * editor's own camera. The `EditorSession` fixture adds collision, the course plugin and a settled
 * site. Its helpers wait out the two things that move by themselves: the start of a new course,
 * until the collision has come to rest, and the camera's glide. Rock and walls are box colliders
 * that a test spawns when they are meant to arrive. Two tests at the end use a bare `EditorApp`,
 * one of them for the community track that a race result belongs to.
 */
#include "base/editor_run.hpp"
#include "base/i18n.hpp"
#include "base/played_track.hpp"
#include "course/course_entities.hpp"
#include "course/course_plugin.hpp"
#include "course/layout/rock_start.hpp"
#include "course/own_tracks.hpp"
#include "course/share_code.hpp"
#include "course/testing/course_app.hpp"
#include "editor/apply.hpp"
#include "editor/course_files.hpp"
#include "editor/display/editor_display_plugin.hpp"
#include "editor/display/editor_hud.hpp"
#include "editor/testing/editor_app.hpp"
#include "race/race_result.hpp"
#include "veldra-base/files.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-base/testing/temp_folder.hpp"
#include "veldra-engine/ui/interface_plugin.hpp"
#include "veldra-render/actors/collision/collider.hpp"
#include "veldra-render/actors/testing/shapes.hpp"
#include "veldra-render/models/model_request.hpp"
#include "veldra-render/scenery/streaming.hpp"

#include <gtest/gtest.h>

namespace halvoria::editor {
namespace {

using namespace testing;

class EditorSession : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests compare message texts word for word in English. The language is shared by the
        // whole program, so `TearDown` sets it back to German.
        set_language(Language::English);
        auto& app = *editor_app.app;
        // Makes this a world that streams scenery, in which a new course on the rock site waits
        // for its rock. Without this resource the start would stay where it is, as
        // `EditorWithoutStreaming` shows.
        app.init_resource<render::TerrainStreamer>();
        app.add_plugin<render::CollisionPlugin>();
        app.insert_resource(course::CourseModels{block_data().shape_of});
        app.add_plugin<course::CoursePlugin>();
        course::testing::settle_site(app, course::SiteId::Fennhalde);
    }
    void TearDown() override { set_language(Language::German); }

    /// Opens the editor and waits until a new course's start stands where it stays.
    void enter() {
        editor_app.enter();
        wait_for_start();
    }

    void wait_for_start() {
        // The bound keeps a start that does not settle from hanging the run. After 600 frames the
        // assertion reports it instead.
        for (int frame = 0; frame < 600 && editor().course.start_settling(); ++frame)
            editor_app.frames();
        ASSERT_FALSE(editor().course.start_settling()) << "the collision has come to rest";
    }

    /// Once the camera has come to rest, points the mouse at a spot and clicks.
    void click_world(Vec3 point) {
        // While the camera glides, the same spot in the world moves across the screen. The pixel
        // is worked out once, after the glide, so that the click still lands on the point.
        for (int frame = 0; frame < 600 && editor().camera.look_at; ++frame)
            editor_app.frames();
        const auto pixel = editor_app.on_screen(point);
        // A failed assertion returns from this helper only. The failure is recorded, but the
        // calling test goes on, so callers check the outcome of the click themselves.
        ASSERT_TRUE(pixel) << "the point is behind the camera";
        editor_app.click_at(*pixel);
    }

    Editor& editor() { return editor_app.editor(); }

    EditorApp editor_app;
};

TEST_F(EditorSession, BuildsACourseFromTheTrayAndWorksOnIt) {
    enter();
    ASSERT_EQ(editor_app.phase(), Phase::Editor);
    ASSERT_EQ(editor().course.pieces.size(), 1u) << "a new course has its start piece";
    ASSERT_EQ(editor().course.route.size(), 1u);
    EXPECT_EQ(editor().course.pieces[0].fdid, start_piece_model);
    // The start piece is either still waiting to be put into the world or already there. Both are
    // fine at this point.
    EXPECT_TRUE(editor().course.world_dirty || !editor().caches.piece_entities.empty());

    // A crate from the tray, clicked into the green area beside the start.
    editor_app.act(EditorAction(EditorAction::Tab, Tab::Crates));
    ASSERT_EQ(editor().placing.pick_kind, PickKind::Tile);
    const Vec3 start = editor().course.route[0].position;
    click_world(start + Vec3(0.0f, 0.0f, -7.5f));
    ASSERT_EQ(editor().course.pieces.size(), 2u) << editor().message.text.value_or("no message");
    // A click that places a piece also adds the route point on it, so both lists grow together.
    ASSERT_EQ(editor().course.route.size(), 2u);
    EXPECT_TRUE(editor().course.checks.at(0).fails == false) << editor().course.checks[0].text;
    EXPECT_TRUE(editor().course.unsaved);
    editor_app.frames();
    EXPECT_EQ(editor().caches.piece_entities.size(), 2u);
    EXPECT_TRUE(editor_app.world().find_resource<course::Course>()) << "the game sees the edited course";

    // Dragged far away, the jump to it is marked as too far.
    editor_app.key(KeyCode::Digit2);
    ASSERT_EQ(editor().tool, EditTool::Select);
    const Vec3 top = editor().course.route[1].position;
    // A drag in its parts: point at the crate, press, move, release. The press selects piece 1,
    // and the move is reported after the release.
    editor_app.point_at(*editor_app.on_screen(top));
    editor_app.press(true);
    EXPECT_EQ(editor().selection.selected, 1u);
    editor_app.point_at(*editor_app.on_screen(top + Vec3(0.0f, 0.0f, -6.0f)));
    editor_app.press(false);
    EXPECT_EQ(editor().message.text, "Moved.");
    // `problems` names the point a jump arrives at, while `checks` is counted by the jump itself.
    // The jump from point 0 to point 1 is therefore problem 1 and check 0.
    EXPECT_EQ(editor().course.problems, std::vector<std::size_t>{1});
    EXPECT_NE(editor().course.checks[0].text.find("too far"), std::string::npos) << editor().course.checks[0].text;

    // Undo takes the drag back, redo does it again.
    const EditedCourse dragged = editor().course;
    // Ctrl stays down over both keys, so Z undoes the drag and Y brings it back. The whole course
    // is compared with the copy, not just the piece that moved.
    editor_app.hold(KeyCode::ControlLeft, true);
    editor_app.key(KeyCode::KeyZ);
    EXPECT_TRUE(editor().course.problems.empty());
    editor_app.key(KeyCode::KeyY);
    editor_app.hold(KeyCode::ControlLeft, false);
    EXPECT_EQ(editor().course, dragged);
    editor_app.key(KeyCode::KeyZ);

    // Turned with Q, as one step of the history.
    editor().selection.selected = 1;
    // Counted right before the key, so that the comparison measures the turn alone and not the
    // edits before it.
    const std::size_t steps = editor().course.history.undo_list.size();
    const Quat before = editor().course.pieces[1].rotation;
    editor_app.key(KeyCode::KeyQ);
    EXPECT_NE(editor().course.pieces[1].rotation, before);
    EXPECT_EQ(editor().course.history.undo_list.size(), steps + 1);

    // A saw from the Traps tab goes onto the crate, for the jump to the next one.
    editor_app.key(KeyCode::Digit1);
    editor().selection.selected_point.reset();
    click_world(editor().course.route[1].position + Vec3(0.0f, 0.0f, -4.0f));
    ASSERT_EQ(editor().course.route.size(), 3u) << editor().message.text.value_or("");
    editor_app.act(EditorAction(EditorAction::Tab, Tab::Traps));
    ASSERT_EQ(editor().placing.pick_kind, PickKind::Trap);
    // The click goes to the crate at point 1, which has a jump after it now that the route has
    // three points.
    click_world(editor().course.route[1].position);
    ASSERT_EQ(editor().course.traps.size(), 1u) << editor().message.text.value_or("");
    EXPECT_EQ(editor().course.traps[0].kind, course::TrapKind::Saw);
}

TEST_F(EditorSession, ANewTrackOnTheRockSiteStartsOffTheRockOnceItHasArrived) {
    // The rock of the site streams in as colliders: a spire around its axis, and a low foot beside the line out.
    const course::Site& site = course::site_row(course::SiteId::Fennhalde);
    const Vec3 axis = course::rock_axis(site);
    const Vec3 out = course::rock_outwards(site);
    // The edges below are worked out along z. If the site's outward direction were another one,
    // the comparisons would measure the wrong side of the boxes.
    ASSERT_FLOAT_EQ(out.z, -1.0f) << "the boxes below stand along this direction";
    const Vec3 spire_min = axis + Vec3(-15.0f, -40.0f, -15.0f);
    // The foot begins 2 to the side of the axis, so the middle line out is free and only the width
    // of the deck meets it. It reaches 25 out, 10 further than the spire, so five yards beyond the
    // spire is not yet enough.
    const Vec3 foot_min = axis + Vec3(2.0f, -40.0f, -25.0f);
    editor_app.world().spawn(Transform{}, render::testing::box_collider(spire_min, axis + Vec3(15.0f, 20.0f, 15.0f)));
    editor_app.world().spawn(Transform{}, render::testing::box_collider(foot_min, axis + Vec3(10.0f, 2.0f, 0.0f)));
    editor_app.enter();
    ASSERT_EQ(editor().course.pieces.size(), 1u);

    wait_for_start();
    const Vec3 start = editor().course.route[0].position;
    EXPECT_FLOAT_EQ(start.x, axis.x) << "on the rock's line";
    EXPECT_LE(start.z, spire_min.z - 5.0f) << "five yards beyond the spire's edge at least";
    // Moved on from there a yard at a time until the foot no longer comes through the deck or its half-yard rim.
    const course::Footprint deck = course::world_bounds(editor().course.pieces[0]);
    // Works out the deck's edge on the side of the rock. A footprint lies in the ground plane, so
    // its `y` is the world's z. The two half sizes are projected onto that direction, which stays
    // right for a turned deck, and the half-yard rim is added.
    const float rim =
        deck.centre.y + std::abs(deck.axis_u.y) * deck.half.x + std::abs(deck.axis_v.y) * deck.half.y + 0.5f;
    EXPECT_LT(rim, foot_min.z);
    // With steps of one yard the start overshoots by a yard at most. Clearing the foot at -25 from
    // the axis, the rim ends between -25 and about -26. The extra 0.01 allows for rounding.
    EXPECT_GE(rim, foot_min.z - 1.01f);
    EXPECT_EQ(editor().camera.look_at, start) << "the view follows the start";
}

TEST_F(EditorSession, ANewTrackOnTheRockSiteTakesNoPieceUntilItsStartHasMovedOffTheRock) {
    // Calls the app's own `enter` and not the fixture's, which would wait until the start has
    // settled and so skip the state under test.
    editor_app.enter();
    editor_app.act(EditorAction(EditorAction::Tab, Tab::Crates));
    ASSERT_TRUE(editor().course.start_settling());
    const Vec3 at_axis = editor().course.route[0].position;

    // The rock has not arrived yet: nothing in the world says that the green area around the start is stone.
    click_world(at_axis + Vec3(0.0f, 0.0f, -7.5f));
    // The click has to be refused with a reason. A crate taken now would stay behind when the
    // start moves.
    EXPECT_EQ(editor().course.pieces.size(), 1u);
    EXPECT_EQ(editor().message.text, "One moment: the start is still finding its place.");
    EXPECT_FALSE(editor().placing.zone) << "no green area is offered around a start that is about to move";
    EXPECT_FALSE(editor().placing.aim);

    const Vec3 axis = course::rock_axis(course::site_row(course::SiteId::Fennhalde));
    const Vec3 spire_min = axis + Vec3(-15.0f, -40.0f, -15.0f);
    editor_app.world().spawn(Transform{}, render::testing::box_collider(spire_min, axis + Vec3(15.0f, 20.0f, 15.0f)));
    wait_for_start();
    // Read again, because the start has moved since `at_axis` was taken. A click measured from the
    // old place would aim into the rock.
    const Vec3 start = editor().course.route[0].position;
    EXPECT_LE(start.z, spire_min.z - 5.0f) << "off the rock";
    click_world(start + Vec3(0.0f, 0.0f, -7.5f));
    ASSERT_EQ(editor().course.pieces.size(), 2u) << editor().message.text.value_or("no message");
    // The new crate is beyond the spire's edge too, since it was placed from the start's final
    // position.
    EXPECT_LT(editor().course.pieces[1].translation.z, spire_min.z) << "the piece follows the start, off the rock";
}

TEST_F(EditorSession, APieceInsideTheSitesRockIsRefusedThoughNoTerrainIsThere) {
    enter();
    editor_app.act(EditorAction(EditorAction::Tab, Tab::Crates));
    const Vec3 start = editor().course.route[0].position;
    // The rock of this site is a collider, not terrain: racers on a piece inside it meet its faces on every side.
    const Vec3 buried = start + Vec3(0.0f, 0.0f, -7.5f);
    editor_app.world().spawn(Transform{},
                             render::testing::box_collider(buried - Vec3(3.0f, 20.0f, 3.0f), buried + Vec3(3.0f)));
    // Gives the collider time to enter the world's collision. The assertion after it makes sure
    // that there are triangles to hit; without them, this would not test the rock at all.
    editor_app.frames(2);
    ASSERT_TRUE(editor_app.world().resource<render::WorldCollision>().triangle_count() > 0);

    click_world(buried);
    EXPECT_EQ(editor().course.pieces.size(), 1u);
    // The refusal has to name the rock and be marked as a failure. The course keeps its start
    // piece alone.
    EXPECT_EQ(editor().message.text, "Stuck in the rock");
    EXPECT_FALSE(editor().message.ok);

    // The box covers x from -3 to 3 and z from -10.5 to -4.5, measured from the start. This spot,
    // 7 to the side at z = 0, is clear of it, so the rock must not block the rest of the site.
    click_world(start + Vec3(-7.0f, 0.0f, 0.0f));
    EXPECT_EQ(editor().course.pieces.size(), 2u) << "beside the rock: " << editor().message.text.value_or("");
}

TEST_F(EditorSession, AJumpThroughABuildingsWallIsRedOnceTheBuildingHasArrived) {
    enter();
    editor_app.act(EditorAction(EditorAction::Tab, Tab::Crates));
    click_world(editor().course.route[0].position + Vec3(0.0f, 0.0f, -7.5f));
    ASSERT_EQ(editor().course.route.size(), 2u) << editor().message.text.value_or("no message");
    // The jump is good before the wall comes, so a problem found later can only be due to the
    // wall.
    ASSERT_EQ(editor().course.problems, std::vector<std::size_t>{});

    // A building's wall streams in across the jump, between two pieces that stand outside it.
    const Vec3 middle = glm::mix(editor().course.route[0].takeoff, editor().course.route[1].position, 0.5f);
    editor_app.world().spawn(
        Transform{}, render::testing::box_collider(middle - Vec3(4.0f, 6.0f, 0.2f), middle + Vec3(4.0f, 6.0f, 0.2f)));
    // Nothing is edited in these frames. The course has to be judged again because the collision
    // changed.
    editor_app.frames(3);
    EXPECT_EQ(editor().course.problems, std::vector<std::size_t>{1});
    EXPECT_EQ(editor().course.checks.at(0).text, "a wall of the site is in the way");
}

TEST_F(EditorSession, AClickPicksAPieceOffTheGridWithoutMovingIt) {
    enter();
    ASSERT_TRUE(editor().snap) << "a new course has the grid on";
    editor_app.act(EditorAction(EditorAction::Tab, Tab::Crates));
    click_world(editor().course.route[0].position + Vec3(0.0f, 0.0f, -7.5f));
    ASSERT_EQ(editor().course.pieces.size(), 2u) << editor().message.text.value_or("no message");
    // A fifth of a metre beside the grid, as a loaded course or the edge of the green area leaves a piece.
    auto off_grid = editor().course.pieces[1];
    // Rounds to the nearest half metre and adds 0.2. An x of 3.1 becomes 3.0 and then 3.2, which
    // snapping would pull back to 3.0, so an unwanted snap shows as a move.
    off_grid.translation.x = std::round(off_grid.translation.x * 2.0f) / 2.0f + 0.2f;
    editor().course.set_piece(1, off_grid);
    // The piece was changed directly and not through an action, so the flag is set by hand. The
    // next frame then brings the world in line with the course before the click.
    editor().course.world_dirty = true;
    editor_app.frames();
    const std::size_t steps = editor().course.history.undo_list.size();

    editor_app.key(KeyCode::Digit2);
    editor_app.click_at(*editor_app.on_screen(editor().course.route[1].position));
    EXPECT_EQ(editor().selection.selected, 1u);
    // Compared exactly, without a tolerance: a press and release on the same pixel must not shift
    // the piece at all, nor leave a step in the history.
    EXPECT_EQ(editor().course.pieces[1].translation, off_grid.translation) << "the press only picked it";
    EXPECT_EQ(editor().course.history.undo_list.size(), steps);
    EXPECT_NE(editor().message.text, "Moved.");
}

TEST_F(EditorSession, ATestRunComesBackWithTheCameraAndTheHistory) {
    enter();
    editor_app.act(EditorAction(EditorAction::Tab, Tab::Crates));
    click_world(editor().course.route[0].position + Vec3(0.0f, 0.0f, -7.5f));
    ASSERT_EQ(editor().course.route.size(), 2u);
    auto& orbit = *editor_app.world().edit<render::OrbitCamera>(editor_app.camera);
    // Values that the test can recognise later. The yaw is changed again during the race, so
    // finding 1.0 after the return means that the editor restored it.
    orbit.yaw = 1.0f;
    orbit.distance = 30.0f;
    const auto history = editor().course.history.undo_list.size();
    const EditedCourse course = editor().course;

    editor_app.key(KeyCode::F5);
    ASSERT_TRUE(editor().testing);
    EXPECT_TRUE(editor_app.world().resource<EditorRun>().run_from_editor);
    // The request carries the editor's build ticket as well as the site, so it has to match this
    // very build and not just any custom course.
    EXPECT_EQ(editor_app.world().resource<course::WantedCourse>().request,
              course::BuiltFrom::custom(course::SiteId::Fennhalde, editor().build_ticket));
    // The editor's own pieces have to be out of the world, since the race builds the course again
    // from the request.
    EXPECT_TRUE(editor().caches.piece_entities.empty());

    // The build of the pending course stands once its models have answered.
    for (int frame = 0; frame < 300 && editor_app.phase() == Phase::Editor; ++frame) {
        // No model files are loaded here, so the test answers for them: a piece marked as failed
        // counts as answered, and the build can finish. `Without` leaves out the pieces that have
        // their mark already. The loop goes on until the phase changes, because further pieces may
        // appear in later frames.
        auto pieces = editor_app.world().query<Entity, With<course::CoursePiece>, Without<render::ModelFailed>>();
        for (const Entity piece : pieces.entities())
            editor_app.world().insert(piece, render::ModelFailed{});
        editor_app.frames();
    }
    ASSERT_EQ(editor_app.phase(), Phase::Countdown);
    EXPECT_TRUE(editor_app.world().find_resource<course::Course>()) << "the race keeps the built course";

    // The race's way back, as its pause menu takes it.
    orbit.yaw = -2.0f;
    // The change of phase is only requested here and takes effect in an update, so frames have to
    // run before the editor's state is read.
    editor_app.world().edit_resource<NextState<Phase>>().set(Phase::Editor);
    editor_app.frames(2);
    ASSERT_EQ(editor_app.phase(), Phase::Editor);
    EXPECT_FALSE(editor().testing);
    EXPECT_FALSE(editor_app.world().resource<EditorRun>().run_from_editor);
    EXPECT_EQ(editor().course, course);
    EXPECT_EQ(editor().course.history.undo_list.size(), history);
    EXPECT_FLOAT_EQ(orbit.yaw, 1.0f);
    EXPECT_FLOAT_EQ(orbit.distance, 30.0f);
    // One more frame puts the pieces back into the world, the start and the crate.
    editor_app.frames();
    EXPECT_EQ(editor().caches.piece_entities.size(), 2u);
}

TEST_F(EditorSession, APastedCodeOpensItsCourseOnItsSiteWithTheCameraOnIt) {
    enter();
    // A friend's course of two crates on another site, far from this one's start.
    Editor friend_editor;
    // The site differs from the one that is open, so the test also shows that a paste changes the
    // site and not just the lists.
    friend_editor.course.site = course::SiteId::Kueste;
    const Vec3 far_away(300.0f, 4.0f, -250.0f);
    friend_editor.course.pieces = {block(crate, far_away), block(crate, far_away + Vec3(0.0f, 0.0f, -3.0f))};
    friend_editor.course.route = {point_on(0, far_away), point_on(1, far_away + Vec3(0.0f, 0.0f, -3.0f))};
    friend_editor.course.section_starts = {one_section};
    Clipboard clipboard;
    ASSERT_TRUE(clipboard.set_text(course::level_to_share_code(friend_editor.course.level_file())));
    // Replaces the clipboard resource, so the paste reads the code from here.
    editor_app.world().insert_resource(std::move(clipboard));
    const std::size_t steps = editor().course.history.undo_list.size();

    editor_app.act(Action::EditorPaste);
    ASSERT_EQ(editor().course.route.size(), 2u) << editor().message.text.value_or("");
    EXPECT_EQ(editor().course.site, course::SiteId::Kueste);
    EXPECT_EQ(editor().course.history.undo_list.size(), steps + 1) << "one undo goes back to the course before";
    EXPECT_TRUE(editor().course.unsaved);
    const auto& orbit = *editor_app.world().get<render::OrbitCamera>(editor_app.camera);
    // Checked without waiting for a glide: the view has to be on the last point of the pasted
    // course already, although that lies hundreds of metres away.
    EXPECT_LT(distance(orbit.focus, editor().course.route.back().position), 0.01f);
}

TEST_F(EditorSession, TheTopBarSaysSavedOnlyOnceAFileHoldsTheCourse) {
    const TempFolder saves;
    // Declared after the folder, so it is destroyed first: the variable is put back before the
    // folder that it names goes away.
    const ScopedEnv saves_here{"HALVORIA_SAVES", path_text(saves.path())};
    // The fixture leaves out the interface and the display. This test needs both, because it reads
    // the text that the top bar shows.
    editor_app.app->add_plugin<InterfacePlugin>().add_plugin<EditorDisplayPlugin>();
    // Saves where the game saves, as the game's own service does.
    editor_app.world().insert_resource(
        EditorServices{.save = [](Editor& edited) { save_course(edited, course::levels_folder()); }});
    // Finds the mark among the text lines in the world. "(none)" makes a missing line show up as
    // such in the failure and not as an empty text.
    const auto mark = [&] {
        for (auto [text, line] : editor_app.world().query<const Text, const Line>())
            if (line.which == Line::SavedMark) return text.value;
        return std::string("(none)");
    };
    enter();
    editor_app.frames(5);
    EXPECT_EQ(mark(), "· not saved") << "a new course is in no file";

    editor_app.act(EditorAction(EditorAction::Tab, Tab::Crates));
    click_world(editor().course.route[0].position + Vec3(0.0f, 0.0f, -7.5f));
    ASSERT_GE(editor().course.route.size(), 2u) << editor().message.text.value_or("no message");
    editor_app.act(Action::EditorSave);
    // Lets the bar catch up with the save before its text is read.
    editor_app.frames();
    ASSERT_TRUE(editor().course.file.has_value()) << editor().message.text.value_or("no message");
    EXPECT_EQ(mark(), "· saved");
}

TEST_F(EditorSession, LeavingGivesTheCameraBackAndKeepsTheCourse) {
    auto& orbit = *editor_app.world().edit<render::OrbitCamera>(editor_app.camera);
    // Set to values that the editor has to change for its own use and give back on leaving.
    // `input` is checked in both directions.
    orbit.input = true;
    orbit.button = MouseButton::Left;
    editor_app.enter();
    EXPECT_FALSE(orbit.input) << "the editor moves the camera itself";
    // With nothing unsaved, one Escape leads back to the title.
    editor().course.unsaved = false;
    editor_app.key(KeyCode::Escape);
    editor_app.frames();
    ASSERT_EQ(editor_app.phase(), Phase::Title);
    EXPECT_TRUE(orbit.input);
    EXPECT_EQ(orbit.button, MouseButton::Left);
    // The title screen must not inherit the edited course or anything that the editor spawned.
    EXPECT_FALSE(editor_app.world().find_resource<course::Course>());
    EXPECT_TRUE((editor_app.world().query<Entity, With<EditorThing>>().empty()));

    // The `Editor` resource outlives the visit. The name is written while the title is showing, so
    // finding it after the second entry means that no new course was started.
    editor().course.section_names = {"kept"};
    editor_app.enter();
    EXPECT_EQ(editor().course.section_names, std::vector<std::string>{"kept"}) << "a second visit goes on";
}

TEST(EditorWithoutStreaming, ANewTrackOnTheRockSiteTakesPiecesAtOnceAndNoSystemFails) {
    // A world that streams no scenery, as the editor's bench runs it: no rock will come, so the start stays.
    EditorApp editor_app;
    std::vector<std::string> errors;
    // Collects the errors that systems report, so that one from a missing streaming resource fails
    // the test.
    editor_app.world().set_error_handler([&](const SystemError& error) { errors.push_back(error.text); });
    editor_app.enter();
    ASSERT_EQ(editor_app.phase(), Phase::Editor);
    // Checked right after entering, without a frame of waiting: the start counts as settled from
    // the beginning.
    EXPECT_FALSE(editor_app.editor().course.start_settling());
    EXPECT_EQ(errors, std::vector<std::string>{});
}

} // namespace
} // namespace halvoria::editor

namespace halvoria::editor {
namespace {

// The title menu and the editor both start community tracks; the report reads what either of them started.
TEST(CommunityTrackTime, ARunOnAnotherCourseForgetsThePlayedTrack) {
    testing::EditorApp app;
    app.world().edit_resource<menu::PlayedCommunityTrack>().track =
        menu::PlayedTrack{.id = 7, .file = "/saves/shared/track-7.toml"};
    // The same path as the played track's file. This is what ties the run to the community track.
    app.world().edit_resource<RaceChoice>().own_course = course::OwnTrack{.path = "/saves/shared/track-7.toml"};
    app.world().insert_resource(halvoria::race::RaceResult{.finished = true, .time = 41.5f});
    app.frames();
    EXPECT_TRUE(app.world().resource<menu::PlayedCommunityTrack>().track) << "the run was on the played track";

    // The choice changes, but the last result is still the old one. Changing the course alone must
    // not forget the track, as its run may still have to be reported.
    app.world().edit_resource<RaceChoice>().own_course.reset();
    app.frames();
    EXPECT_TRUE(app.world().resource<menu::PlayedCommunityTrack>().track) << "nothing ended since";
    // A new result arrives while no own course is chosen. The run was therefore not on the played
    // track, which has to be forgotten so that this time is not reported for it.
    app.world().insert_resource(halvoria::race::RaceResult{.finished = true, .time = 50.0f});
    app.frames();
    EXPECT_FALSE(app.world().resource<menu::PlayedCommunityTrack>().track);
}

} // namespace
} // namespace halvoria::editor
