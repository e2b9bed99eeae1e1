/*
 * Checks the verdicts on moves between pieces: jumps and walks from check_move, throws from
 * check_pad_throw, and whole stretches of a route from check_route, which picks the way across by
 * the traps on it. Each test builds a few crates and decks as plain values, asks for a verdict and
 * compares its flags, take-off point and text. Walls of the site are no pieces and come in as a
 * function that is asked about segments. The texts depend on the language, so the fixture fixes it
 * around each test.
 */
#include "base/i18n.hpp"
#include "course/movement.hpp"
#include "editor/move_check.hpp"
#include "editor/testing/blocks.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace halvoria::editor {
namespace {

using namespace testing;

// The language set here outlives a test, so TearDown puts German back even after a failed ASSERT.
// A test may therefore switch languages midway without undoing it.
class MoveCheckTest : public ::testing::Test {
protected:
    void SetUp() override { set_language(Language::English); }
    void TearDown() override { set_language(Language::German); }
};

// One target for a jump from a crate at the origin. `problem` is compared only when `bad` is set,
// so good rows leave it at its default.
struct Hop {
    const char* what;
    Vec3 target;
    bool bad;
    MoveProblem problem;
    /// Part of the text.
    const char* says;
};

TEST_F(MoveCheckTest, JumpsBetweenTwoCratesAreJudgedByDistanceAndRise) {
    // The texts give the distance from the start point to the target, so 6.0 m passes although the
    // limit named in the "too far" row is 5.8 m: the run up to the crate's edge comes on top. The
    // last row also rises 3 m, far more than a jump makes, yet it must be told as too close, so
    // closeness is decided before height.
    const std::vector<Hop> hops{
        {"a short hop", {0, 0, -3.5f}, false, {}, "Jump 3.5 m, +0.0 m"},
        {"a hop that is too long at full speed", {0, 0, -4.0f}, false, {}, "Jump 4.0 m, +0.0 m (holding back)"},
        {"a long hop", {0, 0, -6.0f}, false, {}, "Jump 6.0 m, +0.0 m"},
        {"a hop up", {0, 1.0f, -3.0f}, false, {}, "Jump 3.0 m, +1.0 m"},
        {"too far", {0, 0, -9.0f}, true, MoveProblem::Far, "too far: 9.0 m (at +0.0 m at most 5.8 m)"},
        {"too high", {0, 1.3f, -3.0f}, true, MoveProblem::High, "too high: +1.3 m (a jump makes at most 1.2 m)"},
        {"too close", {0, 3.0f, -0.29f}, true, MoveProblem::Close, "too close"},
    };
    for (const Hop& hop : hops) {
        const std::vector pieces{block(crate, Vec3(0.0f)), block(crate, hop.target)};
        // The start is a point on piece 0; the target is given as the index of its piece and a
        // position on it.
        const MoveCheck verdict = check_move(pieces, point_on(0, Vec3(0.0f)), 1, hop.target);
        EXPECT_EQ(verdict.bad, hop.bad) << hop.what << ": " << verdict.text;
        if (hop.bad) {
            EXPECT_EQ(verdict.problem, hop.problem) << hop.what;
        }
        EXPECT_NE(verdict.text.find(hop.says), std::string::npos) << hop.what << ": " << verdict.text;
        EXPECT_FALSE(verdict.walk) << hop.what;
    }
}

TEST_F(MoveCheckTest, AJumpTakesOffAtTheEdgeAndAWalkFromTheStart) {
    const std::vector pieces{block(deck, Vec3(0.0f)), block(crate, {0, 0, -13.0f})};
    // From the start at z = -3 it is 10 m to the crate, more than a jump spans. Taking off beyond
    // z = -9 leaves less than 4 m.
    const MoveCheck jump = check_move(pieces, point_on(0, {0, 0, -3}), 1, {0, 0, -13});
    ASSERT_FALSE(jump.bad) << jump.text;
    EXPECT_LT(jump.takeoff.z, -9.0f) << "near the deck's far end, not at the point";

    // Both ends lie on piece 0, so this is a walk: from z = 5 to z = -3 makes 8.0 m, and the
    // take-off is exactly the start.
    const MoveCheck walk = check_move(pieces, point_on(0, {0, 0, 5}), 0, {0, 0.0f, -3});
    EXPECT_TRUE(walk.walk) << walk.text;
    EXPECT_EQ(walk.takeoff, Vec3(0, 0, 5));
    EXPECT_EQ(walk.text, "on foot, 8.0 m");
}

TEST_F(MoveCheckTest, APieceInTheWayOrInBetweenIsNamed) {
    // A wall two metres high between two crates, and a crate that a jump to the far one lands on first.
    const std::vector walled{
        block(crate, Vec3(0.0f)), block(crate, {0, 0, -4}),
        PlacedPiece::make(9, course::box_shape(0.4f, 6.0f, 3.0f), 1.0f, 0.0f, {0, 2.0f, -2.0f}, 0)};
    // The hop test lets the same 4 m between two crates pass, so only the wall can be what turns
    // this into Blocked.
    EXPECT_EQ(check_move(walled, point_on(0, Vec3(0.0f)), 1, {0, 0, -4}).problem, MoveProblem::Blocked);

    // The target crate stands inside a bigger, higher one.
    const std::vector stepping{block(crate, Vec3(0.0f)), block(crate, {0, 0, -5}), block(crate, {0, 0.3f, -5}, 0, 2)};
    const MoveCheck early = check_move(stepping, point_on(0, Vec3(0.0f)), 1, {0, 0, -5});
    EXPECT_EQ(early.problem, MoveProblem::LandsEarly) << early.text;
}

TEST_F(MoveCheckTest, MissingPiecesAndPadThrows) {
    EXPECT_EQ(check_move({}, point_on(0, Vec3(0.0f)), 1, {0, 0, -3}).problem, MoveProblem::Missing);
    // Only 0.2 m along the ground, with the 5 m of height not counted, so Close is found before
    // the missing piece is noticed.
    EXPECT_EQ(check_move({}, point_on(0, Vec3(0.0f)), 1, {0, 5, -0.2f}).problem, MoveProblem::Close);
    // Unlike check_move, a throw does not ask for the pieces at its ends; with no pieces there is
    // nothing to hit.
    EXPECT_FALSE(check_pad_throw({}, point_on(0, Vec3(0.0f)), point_on(1, {0, 6, -6})).bad);

    // The turned deck hangs at z = -4, halfway along the throw and 2.5 m above the higher crate. A
    // straight line between the two points would pass below it; the arc does not.
    const std::vector pieces{block(crate, Vec3(0.0f)), block(crate, {0, 5, -8}), block(deck, {0, 7.5f, -4}, half_pi)};
    const MoveCheck hit = check_pad_throw(pieces, point_on(0, Vec3(0.0f)), point_on(1, {0, 5, -8}));
    EXPECT_TRUE(hit.bad);
    EXPECT_EQ(hit.text, "the jump pad's throw hits a piece");
}

TEST_F(MoveCheckTest, ARouteUsesThePadOrTheRideOfItsTraps) {
    // Two crates that could be walked between, and a third one far beyond a gap that only a ride crosses.
    const std::vector pieces{block(crate, Vec3(0.0f)), block(crate, {0, 0, -1.5f}), block(crate, {0, 0, -14})};
    const std::vector route{point_on(0, Vec3(0.0f)), point_on(1, {0, 0, -1.5f}), point_on(2, {0, 0, -14})};
    // Both traps carry node 0 but act on different moves: the pad on the one from point 0 to point
    // 1, the ride on the one from point 1 to point 2. The ride carries the player 9 m from z =
    // -1.5 to z = -10.5, which leaves 3.5 m to the crate at z = -14.
    const std::vector<course::CourseTrap> traps{
        {.kind = course::TrapKind::Pad, .node = 0},
        {.kind = course::TrapKind::Ride, .node = 0, .across = {0, 0, -1}, .reach = 9.0f},
    };
    // The range 1 to 3 names the points moved to, without the last, so checks[0] is the move to
    // point 1 and checks[1] the move to point 2.
    const std::vector checks = check_route(pieces, route, traps, 1, 3);
    ASSERT_EQ(checks.size(), 2u);
    EXPECT_FALSE(checks[0].bad) << checks[0].text;
    EXPECT_FALSE(checks[0].walk) << "a pad throws even where one could walk";
    EXPECT_NE(checks[0].text.find("Jump pad throw"), std::string::npos);
    EXPECT_FALSE(checks[1].bad) << checks[1].text;
    EXPECT_NE(checks[1].text.find("(from the end of the ride)"), std::string::npos);

    const std::vector plain = check_route(pieces, route, {}, 1, 3);
    EXPECT_TRUE(plain[0].walk);
    // Without the ride the gap is 12.5 m. The failed verdict still carries a take-off, the route
    // point itself.
    EXPECT_TRUE(plain[1].bad);
    EXPECT_EQ(plain[1].takeoff, route[1].position);
}

/// A wall of the site across the line at `z`, from the water up to `top`, as a segment meets it.
SceneryHit wall_at(float z, float top = 10.0f) {
    // `z` and `top` are captured by value because the function is used after this call has
    // returned.
    return [z, top](Vec3 from, Vec3 to) {
        // With both ends on one side the product is positive and nothing is crossed. The second
        // test keeps a segment that runs within the wall's plane from dividing by zero below.
        if ((from.z - z) * (to.z - z) > 0.0f || from.z == to.z) return false;
        const float t = (z - from.z) / (to.z - from.z);
        // The height where the segment crosses decides. From y = 1 to y = 0 with the wall halfway,
        // t is 0.5 and the height 0.5: a hit with top 10, none with top 0.5.
        return glm::mix(from.y, to.y, t) < top;
    };
}

TEST_F(MoveCheckTest, AWallOfTheSiteBetweenTwoPiecesStopsEveryWayAcross) {
    struct Case {
        const char* what;
        Vec3 target;
        SceneryHit scenery;
        bool bad;
        const char* says;
    };
    // The wall at z = -6 lies behind the target at z = -4.5, so the check must not look past the
    // landing. The last row passes an empty function, which has to count as no wall at all.
    const std::vector<Case> cases{
        {"a jump through a wall", {0, 0, -4.5f}, wall_at(-2.5f), true, "a wall of the site is in the way"},
        {"a walk through a wall", {0, 0, -1.5f}, wall_at(-0.75f), true, "a wall of the site is in the way"},
        {"a jump over a wall up to the knees", {0, 0, -4.5f}, wall_at(-2.5f, 0.5f), false, "Jump 4.5 m"},
        {"a jump beside a wall", {0, 0, -4.5f}, wall_at(-6.0f), false, "Jump 4.5 m"},
        {"a jump where the world is not known", {0, 0, -4.5f}, {}, false, "Jump 4.5 m"},
    };
    for (const Case& c : cases) {
        const std::vector pieces{block(crate, Vec3(0.0f)), block(crate, c.target)};
        const MoveCheck verdict = check_move(pieces, point_on(0, Vec3(0.0f)), 1, c.target, Search::Near, c.scenery);
        EXPECT_EQ(verdict.bad, c.bad) << c.what << ": " << verdict.text;
        EXPECT_NE(verdict.text.find(c.says), std::string::npos) << c.what << ": " << verdict.text;
        if (c.bad) {
            EXPECT_EQ(verdict.problem, MoveProblem::Blocked) << c.what;
        }
    }

    // A pad's throw goes up and over a low wall, but not through a high one.
    const std::vector pieces{block(crate, Vec3(0.0f)), block(crate, {0, 0, -8})};
    // The wall stands at z = -4, the middle of the 8 m throw, so its top alone decides whether the
    // arc clears it.
    const auto throw_over = [&](float top) {
        return check_pad_throw(pieces, point_on(0, Vec3(0.0f)), point_on(1, {0, 0, -8}), Search::Near,
                               wall_at(-4.0f, top));
    };
    EXPECT_FALSE(throw_over(1.0f).bad) << throw_over(1.0f).text;
    EXPECT_EQ(throw_over(20.0f).text, "the jump pad's throw hits a wall of the site");
}

TEST_F(MoveCheckTest, TextsForThePlayer) {
    // A rise just below zero is printed as "-0.0"; it must reach the player as "+0.0", with the
    // first letter made a capital.
    EXPECT_EQ(signed_metres(false, "jump 3.5 m, -0.0 m"), "Jump 3.5 m, +0.0 m");
    EXPECT_EQ(signed_metres(true, "too far: 7.0 m"), "Too far: 7.0 m");
    // In UTF-8 "ü" takes two bytes, so changing the first byte alone would not do.
    EXPECT_EQ(capitalise_first("über"), "Über");
    EXPECT_EQ(capitalise_first(""), "");
    // The sentence comes from `problem` alone; this verdict has no text of its own.
    EXPECT_EQ(plain_problem({.bad = true, .problem = MoveProblem::High}),
              "Too high: at most 1.2 m above the piece before.");

    set_language(Language::German);
    // signed_metres gets a text with decimal points here and turns them into commas itself.
    EXPECT_EQ(signed_metres(false, "Sprung 3.5 m, -0.0 m"), "Sprung 3,5 m, +0,0 m");
    EXPECT_EQ(signed_metres(true, "zu weit: 7.0 m"), "Zu weit: 7.0 m");
    // A problem is told with the decimal comma too, as every other number on a German screen.
    const std::vector pieces{block(crate, Vec3(0.0f)), block(crate, {0, 0, -9.0f})};
    EXPECT_EQ(check_move(pieces, point_on(0, Vec3(0.0f)), 1, {0, 0, -9.0f}).text,
              "zu weit: 9,0 m (bei +0,0 m höchstens 5,8 m)");
    EXPECT_EQ(plain_problem({.bad = true, .problem = MoveProblem::High}),
              "Zu hoch: höchstens 1,2 m über dem Teil davor.");
}

} // namespace
} // namespace halvoria::editor
