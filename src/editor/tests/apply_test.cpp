/*
 * Checks how apply_action changes an editor, and also the checks on pasted codes and the measures
 * of a course, all without a running app. The usual test builds a row of blocks with crates, sets
 * the selection by hand, runs actions through the fixture's context and reads the course, the
 * message or the requests. Actions within a test build on what the earlier ones left, so their
 * order counts.
 */
#include "base/i18n.hpp"
#include "course/share_code.hpp"
#include "editor/apply.hpp"
#include "editor/level_measures.hpp"
#include "editor/pasted_code.hpp"
#include "editor/testing/blocks.hpp"
#include "editor/trap_builder.hpp"
#include "veldra-base/files.hpp"
#include "veldra-base/testing/temp_folder.hpp"

#include <fmt/format.h>

#include <gtest/gtest.h>

namespace halvoria::editor {
namespace {

using namespace testing;
using Kind = EditorAction::Kind;
using course::TrapKind;

/// Crates 3 m apart in a row, one point on each; point 0 stands on the start piece.
Editor crates(std::size_t points) {
    Editor editor;
    editor.course.pieces.push_back(block(start_piece_model, Vec3(0.0f)));
    editor.course.route.push_back(point_on(0, Vec3(0.0f)));
    for (std::size_t i = 1; i < points; ++i) {
        // Crate 1 stands at z = -7 and crate 2 at z = -10. The start piece reaches to z = -4,
        // which leaves a gap of 2 m before the first crate and of 1 m between crates.
        const Vec3 at(0.0f, 0.0f, -4.0f - 3.0f * static_cast<float>(i));
        editor.course.pieces.push_back(block(crate, at));
        // Piece and point are added together, so point i stands on piece i.
        editor.course.route.push_back(point_on(i, at));
    }
    // Pieces and points were pushed in directly and not through actions, so the check has to be
    // run by hand.
    editor.course.recheck();
    return editor;
}

class Apply : public ::testing::Test {
protected:
    // The tests compare message texts in English. The language outlives a test, so TearDown sets
    // it back to German.
    void SetUp() override { set_language(Language::English); }
    void TearDown() override { set_language(Language::German); }

    void run(Editor& editor, EditorAction action) { apply_action(action, editor, context); }

    EditorData data = block_data();
    RaceChoice choice;
    course::WantedCourse wanted;
    course::PendingCourse pending;
    Clipboard clipboard;
    render::OrbitCamera orbit;
    // The single camera is marked active and points at the fixture's own orbit, which therefore
    // has to be declared before it.
    std::array<CameraHandle, 1> cameras{CameraHandle{&orbit, true}};
    EditorRequests requests;
    // Declared last, because it is built from the members above and members are initialised in the
    // order of their declaration. No services are given, so saving is not possible unless a test
    // sets them.
    ActionContext context{.data = data,
                          .choice = choice,
                          .wanted = wanted,
                          .pending = pending,
                          .clipboard = &clipboard,
                          .requests = &requests,
                          .cameras = cameras};
};

TEST_F(Apply, DeleteTakesTheChosenOrTheLastPieceButNeverTheStart) {
    Editor editor = crates(3);
    // Nothing is selected, so the last of the three pieces goes.
    run(editor, Kind::Delete);
    EXPECT_EQ(editor.course.pieces.size(), 2u);
    EXPECT_EQ(editor.message.text, "Piece removed.");
    EXPECT_EQ(editor.course.history.undo_list.size(), 1u);

    // A selected start piece is refused and not replaced by the last piece.
    editor.selection.selected = 0;
    run(editor, Kind::Delete);
    EXPECT_EQ(editor.message.text, "The start stays.");
    EXPECT_FALSE(editor.message.ok);
    editor.selection.selected.reset();
    // The first of these two takes the last crate, and the second finds only the start left and is
    // refused. That makes two undo steps for four attempts.
    run(editor, Kind::Delete);
    run(editor, Kind::Delete);
    EXPECT_EQ(editor.course.pieces.size(), 1u);
    EXPECT_EQ(editor.course.history.undo_list.size(), 2u) << "a refusal leaves no step";
}

TEST_F(Apply, SizesTurnsAndHeightsStayWithinTheirBounds) {
    Editor editor = crates(2);
    editor.selection.selected = 1;
    editor.tool = EditTool::Select;
    // Close enough to the limit that a single step would overshoot 8, so the result shows the
    // clamp.
    editor.course.pieces[1].scale = Vec3(7.9f);
    run(editor, {Kind::Grow, 1});
    EXPECT_EQ(editor.course.pieces[1].scale, Vec3(8.0f));

    // Piece 1 stays selected, which shows that the tool and not the selection decides what the
    // actions change.
    editor.tool = EditTool::Place;
    for (int i = 0; i < 40; ++i) {
        run(editor, {Kind::Grow, 1});
        run(editor, {Kind::Lift, -1});
        run(editor, {Kind::Turn, 1});
    }
    EXPECT_EQ(editor.course.pieces[1].scale, Vec3(8.0f)) << "the Build tool changes only the next piece";
    EXPECT_EQ(editor.placing.scale, 4.0f);
    EXPECT_EQ(editor.placing.lift, -12.0f);
    // Forty steps of 15 degrees make 600 degrees, or about 10.47 radians, well past a full turn.
    EXPECT_NEAR(editor.placing.turn, 40 * 0.2617994f, 1e-4f) << "no wrap";
}

TEST_F(Apply, TrapStepOffersOnlyWhatFitsThePoint) {
    Editor editor = crates(4);
    // On the last point only the traps without a move after them fit, and those stored one point back.
    std::vector<TrapKind> seen;
    for (int i = 0; i < 15; ++i) {
        run(editor, {Kind::TrapStep, 1});
        // Mount only fills the list where the point has no trap, so its count says nothing about
        // offered traps. The point is looked up as 3, the last of four, because none is selected.
        if (const auto trap = trap_at_point(editor.course, 3))
            seen.push_back(editor.course.traps[*trap].kind);
        else
            seen.push_back(TrapKind::Mount);
    }
    EXPECT_EQ(std::ranges::count(seen, TrapKind::Saw), 0);
    EXPECT_GT(std::ranges::count(seen, TrapKind::SawPad), 0);
    EXPECT_GT(std::ranges::count(seen, TrapKind::Ice), 0);
    // Stepping replaces the point's trap, so fifteen steps do not pile up traps.
    EXPECT_EQ(editor.course.traps.size() <= 1, true);

    // Point 0 is a valid index but takes no trap, and it gets the same answer as a missing choice.
    editor.selection.selected_point = 0;
    run(editor, {Kind::TrapStep, 1});
    EXPECT_EQ(editor.message.text, "Pick a point first (2, then click its ring).");
}

TEST_F(Apply, TrapValuesStopWhereALoadedLevelWouldChangeThem) {
    Editor editor = crates(4);
    editor.selection.selected_point = 1;
    struct Case {
        TrapKind kind;
        TrapField field;
        // The sign gives the direction and the size the number of single steps, chosen to run well
        // into the limit.
        int steps;
        float CourseTrap::* value;
        float expected;
    };
    // The lower limit of a reach depends on the kind of trap: 1 for Mount, 0.5 for Float and -0.3
    // for Spin. A period is held between 1 and 20 seconds' worth of value, whichever way it is
    // stepped.
    const std::vector<Case> cases{
        {TrapKind::Saw, TrapField::Period, -20, &CourseTrap::period, 1.0f},
        {TrapKind::Saw, TrapField::Period, 80, &CourseTrap::period, 20.0f},
        {TrapKind::Mount, TrapField::Reach, -10, &CourseTrap::reach, 1.0f},
        {TrapKind::Float, TrapField::Reach, -10, &CourseTrap::reach, 0.5f},
        {TrapKind::Spin, TrapField::Reach, -12, &CourseTrap::reach, -0.3f},
        {TrapKind::Saw, TrapField::Span, 50, &CourseTrap::span, 8.0f},
        {TrapKind::Saw, TrapField::Length, -50, &CourseTrap::length, 0.4f},
    };
    for (const Case& c : cases) {
        // A fresh trap for every case, so that no value carries over from the one before.
        editor.course.traps = {*make_trap(c.kind, 1, editor.course.route)};
        for (int i = 0; i < std::abs(c.steps); ++i)
            run(editor, {Kind::TrapParam, c.field, c.steps > 0 ? 1 : -1});
        EXPECT_NEAR(editor.course.traps[0].*c.value, c.expected, 1e-4f) << course::names_of(c.kind).name;
    }
    editor.course.traps = {*make_trap(TrapKind::Saw, 1, editor.course.route)};
    // Phase wraps where the other values stop: one step of 0.1 takes 0.95 to 1.05, which becomes
    // 0.05.
    editor.course.traps[0].phase = 0.95f;
    run(editor, {Kind::TrapParam, TrapField::Phase, 1});
    EXPECT_NEAR(editor.course.traps[0].phase, 0.05f, 1e-4f);
    editor.course.traps.clear();
    run(editor, {Kind::TrapParam, TrapField::Phase, 1});
    EXPECT_EQ(editor.message.text, "There's no trap here (T places one).");
}

TEST_F(Apply, SectionsAndPointOrder) {
    Editor editor = crates(6);
    // Point 1 is too early for a section to start, so the toggle is refused.
    editor.selection.selected_point = 1;
    run(editor, Kind::SectionToggle);
    EXPECT_FALSE(editor.message.ok);
    editor.selection.selected_point = 3;
    run(editor, Kind::SectionToggle);
    EXPECT_EQ(editor.course.section_starts, std::vector<std::size_t>{3});
    // Toggling the last section start off leaves the one_section mark and not an empty list, so
    // the course stays at a single section.
    run(editor, Kind::SectionToggle);
    EXPECT_EQ(editor.course.section_starts, std::vector<std::size_t>{one_section}) << "not automatic again";
    EXPECT_EQ(route_sections(editor.course).count, 1u);

    editor.selection.selected_point = 1;
    // Counted beforehand, because the refused shift below still adds an undo step, unlike a
    // refused Delete.
    const std::size_t steps = editor.course.history.undo_list.size();
    run(editor, {Kind::NodeShift, -1});
    EXPECT_EQ(editor.message.text, "Can't go further (the start stays first).");
    EXPECT_EQ(editor.course.history.undo_list.size(), steps + 1) << "the step is taken before the shift is tried";
    // The selection moves along with the shifted point, from 1 to 2.
    run(editor, {Kind::NodeShift, 1});
    EXPECT_EQ(editor.selection.selected_point, 2u);
}

TEST_F(Apply, UnsavedChangesAskBeforeLeaving) {
    Editor editor = crates(2);
    editor.course.unsaved = true;
    // Nothing is selected or open, so Deselect turns into Leave, and the unsaved changes turn that
    // into a question.
    run(editor, Kind::Deselect);
    EXPECT_EQ(editor.panels.confirm, EditorAction(Kind::Leave)) << "with nothing open or chosen, Escape leaves";
    EXPECT_FALSE(requests.leave);

    // The context has no services here, so the course cannot be saved, and leaving without saving
    // would lose the changes.
    run(editor, {Kind::Confirm, ConfirmChoice::Save});
    EXPECT_FALSE(editor.panels.confirm) << "saving was not possible, so the action is dropped";
    EXPECT_FALSE(requests.leave);

    editor.opened = true;
    // The course is still unsaved, so this asks once more, and Discard then carries out the kept
    // action.
    run(editor, Kind::Leave);
    run(editor, {Kind::Confirm, ConfirmChoice::Discard});
    EXPECT_TRUE(requests.leave);
    EXPECT_FALSE(editor.opened);
}

TEST_F(Apply, SavingFirstOpensTheTrackThatWasAskedFor) {
    const veldra::TempFolder folder;
    std::vector<course::OwnTrack> tracks;
    // The tracks have 3 and 5 points and the open course has 2, so the route's size tells which
    // one is loaded.
    for (const std::size_t points : {3, 5}) {
        Editor made = crates(points);
        made.course.name = fmt::format("{} points", points);
        const Path file = folder.path() / fmt::format("{}.toml", points);
        // Loading reads the track from its path, so real files are needed.
        ASSERT_TRUE(replace_file(file, course::level_to_text(made.course.level_file())));
        tracks.push_back({.name = made.course.name, .path = file});
    }
    Editor editor = crates(2);
    editor.panels.own_tracks = tracks;
    editor.course.unsaved = true;
    // Saving lists the tracks anew, and the newest comes first.
    const EditorServices services{.save = [&](Editor& saved) {
        saved.course.unsaved = false;
        saved.panels.own_tracks = {tracks[1], tracks[0]};
    }};
    context.services = &services;
    // Index 1 is the track with 5 points now. After the save the same index holds the one with 3,
    // so the confirmed action must not go by the old index.
    run(editor, {Kind::LevelLoad, 1});
    ASSERT_TRUE(editor.panels.confirm);
    EXPECT_EQ(editor.course.route.size(), 2u);
    run(editor, {Kind::Confirm, ConfirmChoice::Save});
    EXPECT_EQ(editor.course.route.size(), 5u) << "the track chosen, not the one now in its place";
    EXPECT_EQ(editor.course.file, tracks[1].path);
}

TEST_F(Apply, TraySteppingAndEras) {
    Editor editor;
    editor.tray.tiles = {{.fdid = crate, .scale = 1.0f, .tab = Tab::Crates},
                         {.fdid = deck, .scale = 1.0f, .tab = Tab::Decks}};
    // The tray shows traps while the choice is still a Special, which is not in that list.
    editor.tray.tab = Tab::Traps;
    editor.placing.pick_kind = PickKind::Special;
    run(editor, {Kind::PieceStep, 1});
    EXPECT_EQ(editor.placing.pick_kind, PickKind::Trap) << "a choice outside the list counts from its start";
    EXPECT_EQ(editor.placing.pick_item, static_cast<std::uint8_t>(TrapKind::Spikes));
    // Two steps back from Spikes run past the front of the list and come in again from its end.
    run(editor, {Kind::PieceStep, -2});
    EXPECT_EQ(editor.placing.pick_item, static_cast<std::uint8_t>(TrapKind::Spin)) << "it wraps";

    // A step down from a new tray's era lands on 11, and the step up from 11 gives 255 and not 12.
    run(editor, {Kind::LibEra, -1});
    EXPECT_EQ(editor.tray.era, 11);
    run(editor, {Kind::LibEra, 1});
    EXPECT_EQ(editor.tray.era, 255);
}

TEST_F(Apply, PasteChecksSayWhatIsWrong) {
    Editor editor = crates(3);
    const std::string code = course::level_to_share_code(editor.course.level_file());
    // Blanks alone count as an empty clipboard.
    EXPECT_EQ(check_pasted_code("  ", data).message, "The clipboard is empty. Copy a track code first.");
    EXPECT_NE(check_pasted_code("HV", data).message->find("not a track code"), std::string::npos);
    // The beginning is recognised here, so the answer speaks of an incomplete code and not of
    // something else on the clipboard.
    EXPECT_NE(check_pasted_code("HV1:abc", data).message->find("incomplete"), std::string::npos);
    const PastedCode good = check_pasted_code(code, data);
    ASSERT_TRUE(good.level);
    EXPECT_FALSE(good.message);

    Editor other = crates(3);
    // A model that cannot be read does not reject the code: the level comes back together with a
    // message that counts the pieces concerned.
    other.course.pieces[2].fdid = unreadable;
    const PastedCode missing = check_pasted_code(course::level_to_share_code(other.course.level_file()), data);
    ASSERT_TRUE(missing.level);
    EXPECT_NE(missing.message->find("1 piece"), std::string::npos) << *missing.message;

    // The second piece has no route point, so the level has two pieces but a route of one point.
    Editor one = crates(1);
    one.course.pieces.push_back(block(crate, {0, 0, -9}));
    EXPECT_NE(check_pasted_code(course::level_to_share_code(one.course.level_file()), data).message->find("incomplete"),
              std::string::npos)
        << "a single route point";
}

TEST_F(Apply, SizeAndHardnessOfAFinishedCourse) {
    Editor editor = crates(4);
    const course::LevelFile level = editor.course.level_file();
    const CourseSize size = course_size(level);
    EXPECT_EQ(size.pieces, 4u);
    EXPECT_EQ(size.points, 4u);
    // The points stand at z = 0, -7, -10 and -13, which makes a length of 13, and all at the same
    // height.
    EXPECT_EQ(size.length, 13u);
    EXPECT_EQ(size.height, 0u);
    EXPECT_EQ(track_hardness(level), 1);

    // Two traps on four points raise the hardness from 1 to 4.
    editor.course.traps = {*make_trap(TrapKind::Saw, 1, editor.course.route),
                           *make_trap(TrapKind::Fire, 2, editor.course.route)};
    EXPECT_EQ(track_hardness(editor.course.level_file()), 4) << "1 + 6 x 2 / 4";
}

} // namespace
} // namespace halvoria::editor
