/*
 * Checks the lookups that tie a racer's position to a piece and a route node, and the timing of
 * traps. Most tests share one small course, a long deck with a stone behind it, and change their
 * own copy of it. The grid test instead builds a crowded course and compares piece_under with and
 * without the grid. The trap tests pick times just inside and just outside the harmful part of a
 * cycle.
 */
#include "course/queries.hpp"
#include "course/testing/box_world.hpp"

#include <gtest/gtest.h>

namespace halvoria::course {
namespace {

/// A deck from x = -10 to 10 that is walked along +x, and a stone at x = 15.
Course deck_and_stone() {
    // A piece's position is the middle of its top: the deck's top is at y = 0, and the stone fills
    // y = -1 to 1. Nodes 0 to 2 lie on piece 0 and node 3 on piece 1.
    Course course;
    course.pieces = {PlacedPiece::make(1, box_shape(2.0f, 20.0f, 1.0f), 1.0f, 0.0f, Vec3(0.0f), 0),
                     PlacedPiece::make(2, box_shape(2.0f, 2.0f, 2.0f), 1.0f, 0.0f, {15, 1, 0}, 1)};
    course.route = {{.position = {-4, 0, 0}, .takeoff = {-3, 0, 0}},
                    {.position = {2, 0, 0}, .walk = true},
                    {.position = {9, 0, 0}},
                    {.piece = 1, .position = {15, 1, 0}}};
    return course;
}

// Spots lie behind node 0 at x = -4 and 0.1 above the deck. The deck reaches only 1 to each side,
// so a spot at z = 0.9 is still on it. Index 60 gets the place of node 0 itself.
TEST(Queries, StartSpotsCloseUpOnANarrowPiece) {
    const Course course = deck_and_stone();
    EXPECT_LT(distance(start_spot(course, 1), Vec3(-5.4f, 0.1f, 0)), 1e-4f);
    EXPECT_LT(distance(start_spot(course, 4), Vec3(-6.7f, 0.1f, 0)), 1e-4f);
    EXPECT_LT(distance(start_spot(course, 3), Vec3(-6.3f, 0.1f, 0.9f)), 1e-4f);
    EXPECT_EQ(start_spot(course, 60), Vec3(-4, 0.1f, 0));
}

TEST(Queries, RacersAreFoundOnMovingPieces) {
    Course course = deck_and_stone();
    // The stone's top is at 1, so feet 0.55 above it still count and feet 0.65 above do not.
    EXPECT_EQ(piece_under(course, {15, 1.55f, 0}), 1u);
    EXPECT_EQ(piece_under(course, {16.25f, -0.5f, 0}), 1u) << "by its box";
    EXPECT_FALSE(piece_under(course, {15, 1.65f, 0}));

    // Moves the stone's top from (15, 1, 0) to (15, -2, 6). Its old place must then be empty, and
    // node 3 has to move along with it.
    course.moving_offsets = {{1, {0, -3, 6}}};
    EXPECT_FALSE(piece_under(course, {15, 1, 0}));
    EXPECT_EQ(piece_under(course, {15, -2, 6}), 1u);
    EXPECT_EQ(node_on_piece(course, {15, -2, 6}, 1), 3u);
    // Node 2 at x = 9 is 3 away and node 1 at x = 2 is 4 away.
    EXPECT_EQ(node_on_piece(course, {6, 0, 0}, 0), 2u);
    EXPECT_FALSE(node_on_piece(course, {6, 3, 0}, 0));
}

TEST(Queries, ATopAtTheFeetComesBeforeABoxAndTheLaterPieceTakesATie) {
    Course course = deck_and_stone();
    // A second deck beside the stone, as low as the point that only the stone's box holds.
    course.pieces.push_back(PlacedPiece::make(3, box_shape(2.0f, 20.0f, 1.0f), 1.0f, 0.0f, {20, -0.5f, 0}, 1));
    // The point is 0.25 past the stone's side, inside its widened box, but exactly at the height
    // of the new deck's top. The top wins over the box.
    EXPECT_EQ(piece_under(course, {16.25f, -0.5f, 0}), 2u);
    course.pieces.push_back(course.pieces[1]);
    EXPECT_EQ(piece_under(course, {15, 1.55f, 0}), 3u);
    // The second deck's top is a full yard below this point, too far to count, so only the boxes
    // of the two equal stones are left.
    EXPECT_EQ(piece_under(course, {16.25f, 0.5f, 0}), 3u) << "by its box";
}

TEST(Queries, TheCoursesGridFindsThePiecesThatAWalkOverAllFinds) {
    // Decks, stones and posts of many sizes and turns, some overlapping and some the same, one far too wide to file,
    // and two that move: one within the grid and one out beyond it.
    Course course;
    for (int index = 0; index < 60; ++index) {
        const float size = 0.5f + static_cast<float>(index % 7) * 1.3f;
        const int row = index / 10;
        const Vec3 place(static_cast<float>(index % 10) * 4.7f - 12.0f, static_cast<float>(index % 5) * 0.8f,
                         static_cast<float>(row) * 5.3f - 14.0f);
        const auto shape = box_shape(0.5f + static_cast<float>(index % 3), size, 0.6f * size + 0.5f);
        course.pieces.push_back(PlacedPiece::make(1, shape, 1.0f + static_cast<float>(index % 4) * 0.25f,
                                                  static_cast<float>(index) * 0.7f, place, 0));
    }
    // An exact copy of piece 23 forces a tie, which the grid has to settle in favour of the later
    // piece as well.
    course.pieces.push_back(course.pieces[23]);
    course.pieces.push_back(PlacedPiece::make(2, box_shape(1.0f, 900.0f, 900.0f), 1.0f, 0.3f, {0, -3, 0}, 0));
    // Piece 40 goes from x = -12 to x = 58, well past the others, which is why the points below
    // run on to x = 90. Piece 12 is given twice, and both ways of searching must treat that alike.
    course.moving_offsets = {{12, {1.5f, 0.4f, -2.0f}}, {40, {70.0f, 1.0f, 3.0f}}, {12, {9.0f, 9.0f, 9.0f}}};
    // Taken before the grid is filled, so piece_under on this course has to go through the pieces
    // one by one.
    const Course walked = course;
    course.piece_grid.fill(course.pieces);
    ASSERT_EQ(walked.piece_grid.get(), nullptr) << "a copy is left without the grid";

    int found = 0;
    for (float x = -30.0f; x < 90.0f; x += 0.37f) {
        for (float z = -36.0f; z < 40.0f; z += 0.41f) {
            for (const float y : {-2.6f, -0.2f, 0.3f, 1.1f, 2.4f, 3.7f, 6.0f}) {
                const Vec3 point(x, y, z);
                const auto expected = piece_under(walked, point);
                ASSERT_EQ(piece_under(course, point), expected) << x << ", " << y << ", " << z;
                // The wide piece's top is at y = -3, so points at y = -2.6 find it almost
                // everywhere. Counting only indices below 60 shows that the small pieces were
                // really hit.
                found += expected && *expected < 60 ? 1 : 0;
            }
        }
    }
    EXPECT_GT(found, 10000) << "the points find the small pieces, not only the wide one";
}

// The last two arguments of node_near are the piece and the node reached so far. Progress holds
// while the racer stays on one piece, but may drop after a fall from a later piece to an earlier
// one.
TEST(Queries, ProgressNeverGoesBackOnOnePiece) {
    const Course course = deck_and_stone();
    EXPECT_EQ(node_near(course, {5, 0, 0.9f}, 0, 0), 1u) << "beside the walked stretch";
    EXPECT_EQ(node_near(course, {7.5f, 0, 0}, 0, 0), 2u);
    EXPECT_EQ(node_near(course, {-4, 0, 0}, 0, 2), 2u);
    EXPECT_EQ(node_near(course, {-4, 0, 0}, 0, 3), 0u) << "fallen back onto the deck";
    // Node 0 is 5 away here, and the answer is the deck's last node instead. At node 0's own
    // position, one line above, it is node 0.
    EXPECT_EQ(node_near(course, {-9, 0, 0}, 0, 3), 2u);
    EXPECT_EQ(node_near(course, {20, 0, 0}, 1, 50), 3u);
    // Landing on the stone skips nodes 1 and 2. Half a yard below its top is accepted, a whole
    // yard is not.
    EXPECT_EQ(advance_node(course, {14, 0.5f, 0}, 0), 3u);
    EXPECT_FALSE(advance_node(course, {14, 0, 0}, 0));
    EXPECT_FALSE(advance_node(course, {-4, 0, 0}, 5));
}

TEST(Traps, StrikeInTheirPartOfTheCycle) {
    using enum TrapKind;
    const struct {
        TrapKind kind;
        float harmful;
        float harmless;
    } cases[] = {{Saw, 0.1f, 0.12f},   {SawPad, 0.57f, 0.58f}, {Spikes, 0.41f, 0.42f},
                 {Fire, 0.27f, 0.28f}, {Float, 0.44f, 0.42f},  {Slide, 0.95f, 0.96f},
                 {Ride, 0.7f, 0.1f},   {Wind, 0.37f, 0.39f},   {Roll, 0.39f, 0.41f}};
    for (const auto& [kind, harmful, harmless] : cases) {
        // With period 4 and phase -0.25, both start times give cycle 0: 1 / 4 - 0.25 = 0, and -7 /
        // 4 - 0.25 = -2, which wraps to 0. The numbers in the table are therefore plain fractions
        // of the cycle.
        CourseTrap trap{.kind = kind, .period = 4.0f, .phase = -0.25f, .reach = 4.0f};
        for (const float start : {1.0f, -7.0f}) {
            EXPECT_TRUE(trap_hits_at(trap, start + 4.0f * harmful)) << names_of(kind).name;
            EXPECT_FALSE(trap_hits_at(trap, start + 4.0f * harmless)) << names_of(kind).name;
        }
        // A zero period makes the cycle not a number, and comparisons with that are false, so no
        // kind may strike.
        trap.period = 0.0f;
        EXPECT_FALSE(trap_hits_at(trap, 1.0f)) << names_of(kind).name;
    }
}

TEST(Traps, AreInTheWayAroundTheArrival) {
    Course course = deck_and_stone();
    course.traps = {{.kind = TrapKind::Spikes, .node = 1, .period = 10.0f},
                    {.kind = TrapKind::Ride, .node = 2, .period = 10.0f, .reach = 8.0f}};
    // This call and the next differ only in the last argument, the margin around the arrival; the
    // wider one brings the spikes into the way.
    EXPECT_FALSE(trap_in_way(course, 1, 8.0f, 1.0f, 0.3f));
    EXPECT_TRUE(trap_in_way(course, 1, 8.0f, 1.0f, 0.7f));
    EXPECT_FALSE(trap_in_way(course, 0, 0.0f, 1.0f, 0.3f));
    // A ride is boarded while it rests at its start, and left while it rests at its end.
    EXPECT_FALSE(trap_in_way(course, 2, 1.0f, 1.0f, 0.3f));
    // With a period of 10 the ride rests at its start up to second 4 and at its end from second 6
    // to 8. Node 3 is reached by leaving the ride of node 2, so that trap is looked at for both
    // nodes.
    EXPECT_TRUE(trap_in_way(course, 3, 1.0f, 1.0f, 0.3f));
    EXPECT_TRUE(trap_in_way(course, 2, 6.0f, 1.0f, 0.3f));
    EXPECT_FALSE(trap_in_way(course, 3, 6.0f, 1.0f, 0.3f));
}

} // namespace
} // namespace halvoria::course
