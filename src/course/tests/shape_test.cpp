/*
 * Checks how model triangles become a grid of walkable heights, how a placed piece answers
 * questions in world space, and how jumps and walks are judged on top of that. Shapes use model
 * axes with z up, while pieces, jumps and walks use world axes with y up. The helpers build level
 * floors and simple blocks, so that the expected numbers can be worked out by hand.
 */
#include "course/movement.hpp"
#include "course/testing/box_world.hpp"

#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace halvoria::course {
namespace {

using testing::StartsWith;

/// A shape of 40 by 40, so that a cell is one unit, made of level rectangles: x, y, width, depth, height.
Shape shape_of(std::initializer_list<std::array<float, 5>> floors, std::vector<Triangle> triangles = {}) {
    // Each rectangle becomes two triangles along its diagonal, wound in opposite directions, so
    // one faces up and the other down.
    for (const auto& [x, y, width, depth, z] : floors) {
        triangles.push_back({Vec3(x, y, z), Vec3(x + width, y, z), Vec3(x + width, y + depth, z)});
        triangles.push_back({Vec3(x, y, z), Vec3(x, y + depth, z), Vec3(x + width, y + depth, z)});
    }
    return Shape::from_triangles(Vec3(0.0f), {40.0f, 40.0f, 9.0f}, triangles);
}

// Gives -infinity where there is nothing to walk on. A point outside the shape has no cell, and
// value() then throws.
float walkable(const Shape& shape, float x, float y) {
    return shape.walk_top[cell_of(shape, x, y).value()];
}

// Runs from x to x + length with its top at the given height and reaches 2 to each side in z. The
// piece is placed by its middle, hence the half length.
PlacedPiece block(float x, float top, float length, float thickness = 1.0f) {
    return PlacedPiece::make(7, box_shape(4.0f, length, thickness), 1.0f, 0.0f, {x + length / 2.0f, top, 0.0f}, 0);
}

TEST(Shape, SteepFacesBlockSpotsAndRoofsAreWalkedOn) {
    // Rises 2 for each unit of y, about 63 degrees, too steep to stand on.
    const Triangle spire{Vec3(18, 18, 1), Vec3(23, 18, 1), Vec3(20.5f, 22, 9)};
    const Shape shape = shape_of({{0, 0, 40, 40, 1}, {0, 0, 5, 5, 3}}, {spire});
    EXPECT_FLOAT_EQ(walkable(shape, 2, 2), 3.0f);
    // The floor below the spire keeps its height, but the cell is not clear, so nobody is placed
    // there.
    EXPECT_FLOAT_EQ(walkable(shape, 20, 20), 1.0f);
    EXPECT_FALSE(shape.is_clear(*cell_of(shape, 20, 20)));
    // The tip is at 9, but the last cell centre below it is y = 21.5, where the spire is 1 + 3.5 *
    // 2 = 8 high.
    EXPECT_NEAR(shape.highest, 8.0f, 0.01f);
    // The middle is taken by the spire, so the nearest free spot is 3 away.
    EXPECT_NEAR(distance(*stand_point(shape), Vec3(20, 20, 1)), 3.0f, 0.01f);
    EXPECT_FALSE(stand_point(shape_of({})));
}

TEST(Shape, OnlySingleLevelGapsAreFilled) {
    const Shape planks =
        shape_of({{0, 0, 10, 40, 1}, {11, 0, 9, 40, 1.2f}, {22, 0, 8, 40, 1.2f}, {31, 0, 9, 40, 1.6f}});
    // The gap from x = 10 to 11 has floors at 1 and 1.2 beside it and takes the lower height. The
    // one at x = 30 lies between 1.2 and 1.6, a difference too large to fill.
    EXPECT_FLOAT_EQ(walkable(planks, 10.5f, 5), 1.0f);
    EXPECT_EQ(walkable(planks, 10.5f, 0.5f), -infinity) << "on the border";
    EXPECT_EQ(walkable(planks, 20.5f, 5), -infinity) << "two cells wide";
    EXPECT_EQ(walkable(planks, 30.5f, 5), -infinity) << "a step";
    EXPECT_TRUE(planks.is_clear(*cell_of(planks, 10.5f, 5)));
}

TEST(Shape, SpotsLieAlongTheLongerSide) {
    const Shape beam = Shape::flat({-1, 0, 0}, {1, 10, 2});
    EXPECT_EQ(stand_point(beam), Vec3(0, 5, 2));
    // A quarter of the length of 10 gives y = 2.5, and the spot is set 0.4 off the middle line. A
    // negative share would lie before the beam and gives nothing.
    EXPECT_EQ(spot_along(beam, 0.25f), Vec3(-0.4f, 2.5f, 2));
    EXPECT_FALSE(spot_along(beam, -0.1f));
    EXPECT_FALSE(cell_of(beam, std::nanf(""), 1.0f));
}

TEST(Piece, QueriesFollowItsTurnAndScale) {
    const auto shape = std::make_shared<const Shape>(shape_of({{0, 0, 40, 40, 1}, {30, 0, 10, 10, 4}}));
    // Half size turns the 40 by 40 floor into x = 80 to 100 and z = 50 to 70 with its top at 10 +
    // 0.5 * 1 = 10.5. The raised corner covers x = 80 to 85 and z = 50 to 55 at 10 + 0.5 * 4 = 12.
    const PlacedPiece piece = PlacedPiece::make(1, shape, 0.5f, half_pi, {100, 10, 50}, 0);
    // Model x points along engine -z, which a quarter turn takes to -x; model y ends up along +z.
    EXPECT_NEAR(distance(piece.to_world({35, 5, 4}), Vec3(82.5f, 12, 52.5f)), 0.0f, 1e-4f);
    EXPECT_EQ(top_height_at(piece, {82.5f, 0, 52.5f}), 12.0f);
    EXPECT_EQ(top_height_at(piece, {85.1f, 0, 52.5f}), 12.0f) << "the higher top is within the stance";
    // Unlike top_height_at, this looks at the point alone, and 85.1 is already past the raised
    // corner.
    EXPECT_EQ(highest_at(piece, {85.1f, 0, 52.5f}), 10.5f);
    EXPECT_EQ(top_height_at(piece, {100.1f, 0, 60}), 10.5f);
    // 0.3 past the edge at x = 100 is beyond the stance, while 0.1 was still within it.
    EXPECT_FALSE(top_height_at(piece, {100.3f, 0, 60}));
    EXPECT_EQ(std::pair(piece.bottom, piece.top), std::pair(10.0f, 12.0f));
    EXPECT_TRUE(footprint_contains(piece, {79.1f, 0, 70.9f}, 1.0f));
    EXPECT_FALSE(footprint_contains(piece, {78.9f, 0, 60}, 1.0f));
}

TEST(Piece, EdgesAndOverlaps) {
    const PlacedPiece piece = block(0, 0, 4);
    // The usable edge stays 0.5 inside the real one at x = 4. A start already beyond 3.5 is
    // returned unchanged and not pulled back.
    EXPECT_NEAR(usable_edge(piece, {2.95f, 0, 0}, axis_x).x, 3.5f, 0.01f);
    EXPECT_EQ(usable_edge(piece, {3.65f, 0, 0}, axis_x).x, 3.65f);
    // Walking may go on to x = 4.15, a little past the edge, because the stance still finds ground
    // there.
    EXPECT_NEAR(walk_extent(piece, {2.95f, 0, 0}, axis_x).value(), 1.2f, 0.01f);
    EXPECT_FALSE(footprints_overlap(piece, block(4.2f, 0, 4), 0.0f));
    EXPECT_TRUE(footprints_overlap(piece, block(4.2f, 0, 4), 0.3f));
    EXPECT_TRUE(near_any_piece({&piece, 1}, {5.9f, 3.9f, 0}, 1.0f));
    EXPECT_FALSE(near_any_piece({&piece, 1}, {5.9f, 4.1f, 0}, 1.0f));
}

TEST(Jump, LandsIsBlockedOrMisses) {
    using enum JumpOutcome::Kind;
    const struct {
        const char* what;
        std::vector<PlacedPiece> pieces;
        JumpOutcome::Kind kind;
        // Stays at the origin for jumps that do not land, and the loop expects jump_sim to report
        // the same.
        Vec3 landing{0.0f};
    } cases[] = {
        {"level", {block(-2, 0, 12)}, Landed, {5.833f, 0, 0}},
        {"a yard up", {block(1, 1, 8)}, Landed, {4.783f, 1, 0}},
        {"far below", {block(6, -10, 8)}, Landed, {10.617f, -10, 0}},
        {"under a high roof", {block(-2, 0, 12), block(0, 5, 8)}, Landed, {5.833f, 0, 0}},
        {"a low roof", {block(-2, 0, 12), block(0, 3.5f, 8)}, Blocked},
        {"a wall", {block(0.35f, 1, 8)}, Blocked},
        {"just past the edge", {block(-2, 0, 7.75f)}, Blocked},
        {"too short", {block(-2, 0, 4)}, Missed},
    };
    // Roofs are 1 thick, so the high one leaves 4 of headroom and the low one 2.5. The wall begins
    // at x = 0.35, before the jump has gained the yard it needs. The block ending at x = 5.75 is
    // just short of the level landing at 5.833, which counts as blocked; the one ending at x = 2
    // is missed altogether.
    for (const auto& [what, pieces, kind, landing] : cases) {
        const JumpOutcome jump = jump_sim(pieces, Vec3(0.0f), axis_x);
        EXPECT_EQ(jump.kind, kind) << what;
        EXPECT_LT(distance(jump.landing, landing), 0.01f) << what << ": " << jump.landing.x;
    }
    EXPECT_NEAR(jump_reach(0.0f).value(), 5.777086f, 1e-5f);
    // No jump rises this high, so there is no distance to give.
    EXPECT_FALSE(jump_reach(1.65f));
}

TEST(Walk, TakesSmallStepsOnly) {
    // Model y runs along world -x here, so the floor is at height 0 down to x = -20 and at the
    // step's height from there to x = -40. Walks start at x = -18, two before the step.
    const auto walk = [](float step, float end_x, float end_y) {
        const auto shape = std::make_shared<const Shape>(shape_of({{0, 0, 40, 20, 1}, {0, 20, 40, 20, 1 + step}}));
        const PlacedPiece floor = PlacedPiece::make(7, shape, 1.0f, 0.0f, {0, -1, 20}, 0);
        const auto result = walk_check({&floor, 1}, {-18, 0, 0}, {end_x, end_y, 0});
        return result ? "ok" : result.error();
    };
    EXPECT_EQ(walk(0.5f, -22, 0.5f), "ok");
    EXPECT_EQ(walk(-0.3f, -22, -0.3f), "ok");
    EXPECT_EQ(walk(0.0f, -18, 0.0f), "ok");
    EXPECT_THAT(walk(0.6f, -22, 0.6f), testing::EndsWith(": ground None from 0.00"))
        << "the stance finds only the step";
    // Going down allows less than going up: a rise of 0.5 passes, a drop of 0.5 does not.
    EXPECT_THAT(walk(-0.5f, -22, -0.5f), testing::EndsWith(": ground Some(-0.5) from 0.00"));
    EXPECT_THAT(walk(0.0f, -45.1f, 0.0f), StartsWith("under piece 0"));
    EXPECT_EQ(walk(0.0f, -22, 0.5f), "ends at 0.00, not 0.50");

    // The second block stands 0.6 out of the floor between x = 2 and 3, across the way. The error
    // names its index in the list and the fdid that block() gives to its pieces.
    const std::array walled{block(0, 0, 4), block(2, 0.6f, 1)};
    EXPECT_EQ(walk_check(walled, {1, 0, 0}, {3.5f, 0, 0}).error(), "wall: piece 1 (fdid 7) at 0.6 over 0.0");
}

} // namespace
} // namespace halvoria::course
