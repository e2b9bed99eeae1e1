/*
 * Checks the editable course and its undo history without an app around them. A course refers to
 * itself by index: route points name pieces, and traps and section starts name route points. An
 * edit therefore has to renumber the lists together, and most tests start from `six_points` and
 * compare indices before and after one. The history tests push and swap whole snapshots. The last
 * test compares a partial recheck with a full one.
 */
#include "editor/edited_course.hpp"
#include "editor/editor_state.hpp"
#include "editor/history.hpp"
#include "editor/testing/blocks.hpp"

#include <gtest/gtest.h>

namespace halvoria::editor {
namespace {

using namespace testing;
using course::TrapKind;

/// Six points on five crates in a row; piece 3 carries points 3 and 4.
EditedCourse six_points() {
    EditedCourse course;
    for (int i = 0; i < 5; ++i)
        course.pieces.push_back(block(crate, {0, 0, -3.0f * static_cast<float>(i)}));
    // Points 0 to 5 stand on pieces 0, 1, 2, 3, 3 and 4. From point 4 on, the point number is one
    // more than its piece number, so a mix-up of the two shows in the tests.
    for (const std::size_t piece : {0, 1, 2, 3, 3, 4})
        course.route.push_back(point_on(piece, course.pieces[piece].translation));
    return course;
}

TEST(History, KeepsTheNewestHundredAndTwentyAndForgetsRedoOnAChange) {
    History history;
    CourseSnapshot course{.title = CourseTitle{}};
    // This makes 121 pushes, named "0" to "120". The limit of 120 drops the oldest, so "1" is at
    // the front.
    for (int i = 0; i <= 120; ++i) {
        course.lists.section_names = {std::to_string(i)};
        history.push({course.lists, course.site});
    }
    EXPECT_EQ(history.undo_list.size(), 120u);
    EXPECT_EQ(history.undo_list.front().lists.section_names[0], "1");

    // The newest entry equals the current course, so the first undo still shows "120" and the last
    // one arrives at "1". One redo from there gives "2".
    for (int i = 0; i < 120; ++i)
        ASSERT_TRUE(history.undo(course));
    EXPECT_FALSE(history.undo(course));
    EXPECT_EQ(course.lists.section_names[0], "1");

    ASSERT_TRUE(history.redo(course));
    EXPECT_EQ(course.lists.section_names[0], "2");
    history.push({course.lists, course.site});
    EXPECT_FALSE(history.redo(course));
}

TEST(History, UndoAndRedoShareTheShapesAndBringTheSiteBack) {
    CourseSnapshot course{.lists = six_points(), .site = course::SiteId::Dirazud, .title = CourseTitle{}};
    History history;
    history.push({course.lists, course.site});
    const EditedCourse before = course.lists;
    course.lists.remove_piece(2);
    // A course of another site came in, as a paste or an import brings it.
    course.site = course::SiteId::Kueste;
    ASSERT_TRUE(history.undo(course));
    EXPECT_EQ(course.lists, before);
    EXPECT_EQ(course.site, course::SiteId::Dirazud);
    // The pointers are compared, not the contents: a snapshot has to share the shape with the
    // course and must not make another copy of it.
    EXPECT_EQ(course.lists.pieces[1].shape.get(), before.pieces[1].shape.get());
    ASSERT_TRUE(history.redo(course));
    EXPECT_EQ(course.lists.pieces.size(), 4u);
    EXPECT_EQ(course.site, course::SiteId::Kueste);
}

// The name and file come back over a step to another course only: over an edit, the course keeps the name that was
// typed and the file it was saved to since, in both directions.
TEST(History, ANameAndAFileComeBackOnlyOverAStepToAnotherCourse) {
    History history;
    const CourseTitle old_title{"Alt", "alt.toml"};
    // An entry with a title is a step to another course, and an entry without one is an edit. The
    // edit is pushed last, so it is the first to be undone.
    history.push({.title = old_title});
    history.push({});
    CourseSnapshot course{.title = CourseTitle{"Neu", "neu.toml"}};

    ASSERT_TRUE(history.undo(course));
    EXPECT_FALSE(course.title) << "an edit brings no title back";
    // The title of the course being left is filled in before the step, because the entry for redo
    // takes it from there. That is how the first redo below can bring back "Neu".
    course.title = CourseTitle{"Neu", "neu.toml"};
    ASSERT_TRUE(history.undo(course));
    ASSERT_TRUE(course.title);
    EXPECT_EQ(course.title->name, "Alt");
    EXPECT_EQ(course.title->file, old_title.file);

    ASSERT_TRUE(history.redo(course));
    ASSERT_TRUE(course.title);
    EXPECT_EQ(course.title->name, "Neu");
    EXPECT_EQ(course.title->file, std::filesystem::path("neu.toml"));
    // A rename between two steps. The next two steps cross the edit, so they have to leave the
    // title empty and not offer "Neu" or "Alt" in place of the new name.
    course.title = CourseTitle{"Umbenannt", "umbenannt.toml"};
    ASSERT_TRUE(history.redo(course));
    EXPECT_FALSE(course.title);
    course.title = CourseTitle{"Umbenannt", "umbenannt.toml"};
    ASSERT_TRUE(history.undo(course));
    EXPECT_FALSE(course.title);
}

TEST(EditedCourse, RemovingAPieceTakesItsPointsAndTheTrapsOfTheirMoves) {
    EditedCourse course = six_points();
    course.traps = {{.kind = TrapKind::Saw, .node = 2},
                    {.kind = TrapKind::Spikes, .node = 5},
                    {.kind = TrapKind::Mount, .node = 2, .reach = 3.0f}};
    // Point 4 goes with piece 3, and point 5 becomes point 3 because two points before it are
    // gone. A single start at 3 has to remain, without a duplicate for the point that was removed.
    course.section_starts = {4, 5};
    course.remove_piece(3);

    ASSERT_EQ(course.route.size(), 4u);
    EXPECT_EQ(course.route[3].piece, 3u) << "the last crate is piece 3 now";
    ASSERT_EQ(course.traps.size(), 2u);
    EXPECT_EQ(course.traps[0].kind, TrapKind::Spikes);
    EXPECT_EQ(course.traps[0].node, 3u);
    EXPECT_EQ(course.traps[1].kind, TrapKind::Mount);
    EXPECT_EQ(course.traps[1].node, 2u);
    EXPECT_EQ(course.traps[1].reach, 1.0f) << "two of its points went, one at a time";
    EXPECT_EQ(course.section_starts, std::vector<std::size_t>{3});

    const EditedCourse kept = course;
    // Piece 0 carries the start and 9 is past the end of the list. Both calls have to leave the
    // course untouched.
    course.remove_piece(0);
    course.remove_piece(9);
    EXPECT_EQ(course, kept);
}

TEST(EditedCourse, AnInsertedPointLeavesEveryTrapWithItsOwnPoint) {
    EditedCourse course = six_points();
    // A saw on the move from point 3, and a saw platform that stands on point 3 but is stored on point 2.
    course.traps = {{.kind = TrapKind::Saw, .node = 3}, {.kind = TrapKind::SawPad, .node = 2}};
    course.section_starts = {3, one_section};
    // Both traps belong to point 3, and the answer is the index of the first in the list, the saw.
    ASSERT_EQ(trap_at_point(course, 3), 0u);

    course.insert_point(3, point_on(1, Vec3(0.0f)));
    EXPECT_EQ(course.traps[0].node, 4u);
    EXPECT_EQ(course.traps[1].node, 3u);
    EXPECT_EQ(trap_at_point(course, 4), 0u) << "the saw platform went with its point";
    EXPECT_EQ(course.section_starts, (std::vector<std::size_t>{4, one_section}));

    // An index past the end is accepted and the point still goes in: six points plus the two
    // inserted make eight.
    course.insert_point(99, point_on(1, Vec3(0.0f)));
    EXPECT_EQ(course.route.size(), 8u);
}

TEST(EditedCourse, AMovedPieceCarriesItsPointsOntoItsTop) {
    EditedCourse course = six_points();
    course.route[3].position = {0.5f, 0.0f, -9.0f};
    course::PlacedPiece moved = course.pieces[3];
    moved.translation += Vec3(2.0f, 1.0f, 0.0f);
    // A tilt of 0.3 on top of a quarter turn. The checks expect the tilt to be gone and the turn
    // to be kept, and the uneven scale to become 1.5 on every axis.
    moved.rotation = glm::angleAxis(0.3f, Vec3(1, 0, 0)) * course::yaw_rotation(half_pi);
    moved.scale = Vec3(1.5f, 2.0f, 2.0f);
    course.set_piece(3, moved);

    const course::PlacedPiece& piece = course.pieces[3];
    EXPECT_EQ(piece.scale, Vec3(1.5f));
    EXPECT_NEAR(glm::dot(piece.rotation * Vec3(0, 1, 0), Vec3(0, 1, 0)), 1.0f, 1e-5f) << "no tilt";
    EXPECT_NEAR(piece.bottom, 1.0f - 1.5f, 1e-5f);
    EXPECT_NEAR(course.route[3].position.y, 1.0f, 1e-5f);
    // The point stood 0.5 m to the side of the middle; turned a quarter and grown, it is 0.75 m along -z.
    EXPECT_NEAR(course.route[3].position.x, 2.0f, 1e-4f);
    // The piece's middle is now at (2, 1, -9). The offset of 0.5 along x grows by 1.5 to 0.75 and
    // turns onto -z, which puts the point at (2, 1, -9.75).
    EXPECT_NEAR(course.route[3].position.z, -9.0f - 0.75f, 1e-4f);
    EXPECT_EQ(course.route[3].takeoff, course.route[3].position);
}

TEST(EditedCourse, PointsSwapWithTheirNeighboursButNeverWithTheStart) {
    EditedCourse course = six_points();
    // The result is the point's new index. It is empty when the step would pass the end of the
    // route or touch point 0.
    EXPECT_EQ(shift_point(course.route, 2, 1), 3u);
    EXPECT_EQ(course.route[3].piece, 2u);
    EXPECT_FALSE(shift_point(course.route, 1, -1));
    EXPECT_FALSE(shift_point(course.route, 5, 1));
    EXPECT_FALSE(shift_point(course.route, 0, 1));
    EXPECT_EQ(shift_point(course.route, 4, 0), 5u) << "a step of 0 goes forward";
}

} // namespace
} // namespace halvoria::editor

namespace halvoria::editor {
namespace {

TEST(Recheck, JudgingOnlyTheMovesNearAMovedPieceGivesWhatJudgingAllGives) {
    using namespace testing;
    Editor editor;
    for (int i = 0; i < 12; ++i) {
        const Vec3 at(static_cast<float>(i % 3) * 2.0f, 0.2f * static_cast<float>(i), -3.5f * static_cast<float>(i));
        editor.course.pieces.push_back(block(i == 0 ? start_piece_model : crate, at));
        editor.course.route.push_back(point_on(static_cast<std::size_t>(i), at));
    }
    editor.course.recheck();
    for (const Vec3& offset : {Vec3(0, 0, -3), Vec3(4, 0, 0), Vec3(-1, 0, 2)}) {
        const course::PlacedPiece before = editor.course.pieces[5];
        course::PlacedPiece moved = before;
        moved.translation += offset;
        editor.course.set_piece(5, moved);
        // The placement from before the change is needed as well as the index, so it has to be
        // copied before `set_piece` overwrites it.
        editor.course.recheck_piece(5, before);
        Editor full;
        full.course = editor.course;
        full.course.recheck();
        EXPECT_EQ(editor.course.checks, full.course.checks);
        EXPECT_EQ(editor.course.problems, full.course.problems);
        EXPECT_EQ(editor.course.route, full.course.route);
    }
    // If nothing had broken, the comparisons above could pass on two empty lists of problems.
    EXPECT_FALSE(editor.course.problems.empty()) << "the moves did break something";
}

} // namespace
} // namespace halvoria::editor
