/*
 * Feeds a run log with hand-made frames and checks what it records about hangs, falls, jumps and
 * summit times, and how the German report words it. The course is three crates in a rising row,
 * small enough to work out heights and point numbers by hand. Log and clock belong to the fixture,
 * so successive calls within a test continue one run.
 */
#include "course/testing/box_world.hpp"
#include "race/test_run.hpp"

#include <gmock/gmock.h>

namespace halvoria::course {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr float frame_step = 0.1f;

Course three_crates() {
    Course course{.name = "Probe", .sections = {"Gipfel"}, .water_level = 0.0f, .site = SiteId::Kueste};
    for (std::size_t index = 0; index < 3; ++index) {
        // The points are (0, 1, 0), (0, 2, -4) and (0, 3, -8). Points are numbered from 0, so the
        // report says "von 2" for the last point and "von 3 m" for its height.
        const Vec3 at(0.0f, 1.0f + static_cast<float>(index), -4.0f * static_cast<float>(index));
        course.pieces.push_back(PlacedPiece::make(1000, box_shape(3.0f, 3.0f, 1.0f), 1.0f, 0.0f, at, 1));
        course.route.push_back({.piece = index, .section = 1, .position = at, .takeoff = at});
    }
    course.end = course.route.back().position;
    return course;
}

/// Stands at `node` for `seconds`, one frame after the other.
void stand(VerifyLog& log, float& time, std::size_t node, float seconds, RunFrame frame = {}) {
    // Adding 0.1 repeatedly does not hit round numbers exactly. The small margin prevents an extra
    // frame when the sum ends just short of `seconds`, so 0.2 s gives two frames.
    for (float waited = 0.0f; waited < seconds - 1e-4f; waited += frame_step) {
        time += frame_step;
        frame.time = time;
        frame.step = frame_step;
        frame.node = node;
        // Keeps `best` from falling behind the node. `frame` is a copy, so a best reached in one
        // call is not carried into the next.
        frame.best = std::max(frame.best, node);
        record_frame(log, frame);
    }
}

std::string report(const Course& course, const VerifyLog& log, bool finished = false) {
    // The time is fixed at 30 s whatever the log holds, hence the "00:30.0" in the expected texts.
    return test_report(course, log, {.mode = "Solo", .hero = "Zwerg", .time = 30.0f, .finished = finished});
}

/// A run on three crates that has just begun.
struct TestRun : ::testing::Test {
    // Starts the log at time 0 with the number of route points, before a frame is recorded.
    TestRun() { begin_run(log, course.route.size(), 0.0f); }

    Course course = three_crates();
    VerifyLog log;
    /// Race seconds so far.
    float time = 0.0f;
};

TEST_F(TestRun, AStallBecomesOneHangThatStaysOpenUntilTheNextPoint) {
    stand(log, time, 0, 10.0f);
    ASSERT_EQ(log.hangs.size(), 1u);
    // The hang is dated from the start of the stall, not from the moment it had lasted long enough
    // to count.
    EXPECT_NEAR(log.hangs[0].start, 0.0f, 1e-4f);
    EXPECT_NEAR(log.hangs[0].duration, 10.0f, 0.15f);
    // Ten seconds at the point less the first five, which are allowed, leave five of hanging.
    EXPECT_NEAR(log.points[0].hanging, 5.0f, 0.15f);
    EXPECT_THAT(report(course, log), HasSubstr("bei Punkt 0: 10.0 s ("));
    EXPECT_THAT(report(course, log), HasSubstr(" – hängt noch\n"));

    stand(log, time, 1, 1.0f);
    // Progress closes the hang but keeps it in the list.
    EXPECT_FALSE(log.hangs[0].open);
    EXPECT_EQ(log.hangs.size(), 1u);
    EXPECT_THAT(report(course, log), HasSubstr("**Ergebnis:** läuft: Punkt 1 von 2 (2 m) nach 00:30.0  \n"));
}

TEST_F(TestRun, AFallLandsAtTheFirstFootingAfterAMoment) {
    stand(log, time, 1, 1.0f);
    // The fall counter rising from 0 to 1 marks the fall, in the frame at 1.1 s. Two frames in the
    // air follow the usual stand at point 1.
    stand(log, time, 1, 0.2f, {.falls = 1, .airborne = true, .falling = true});
    // On its feet again at 1.3 s, which is 0.2 s after the fall and does not count as landed yet.
    stand(log, time, 0, 0.1f, {.falls = 1});
    ASSERT_EQ(log.falls.size(), 1u);
    EXPECT_EQ(log.falls[0].point, 1u);
    EXPECT_EQ(log.points[1].falls, 1u);
    EXPECT_FALSE(log.falls[0].landed) << "too soon after the fall";
    EXPECT_THAT(report(course, log), HasSubstr("(noch in der Luft)"));

    // Two more frames on the ground, up to 1.5 s, are enough. The landing is at point 0, while the
    // fall stays booked at point 1.
    stand(log, time, 0, 0.2f, {.falls = 1});
    ASSERT_TRUE(log.falls[0].landed);
    EXPECT_EQ(log.falls[0].landed->first, 0u);
    EXPECT_THAT(report(course, log), HasSubstr("– wieder bei Punkt 0 ("));
    EXPECT_EQ(log.points[1].jumps, 0u) << "falling off is no jump";
}

TEST_F(TestRun, TheResultNamesTheSummitTimeOrHowFarTheRacerGot) {
    stand(log, time, 1, 1.0f);
    EXPECT_THAT(report(course, log, true),
                HasSubstr("NICHT geschafft: höchster Punkt 1 von 2 (2 von 3 m) nach 00:30.0"));
    stand(log, time, 2, 1.0f, {.summit = 12.34f});
    // A later summit time must not replace the first; the report below still shows 12.3 s.
    stand(log, time, 2, 1.0f, {.summit = 99.0f});
    EXPECT_THAT(report(course, log, true), HasSubstr("**Ergebnis:** Gipfel erreicht in 00:12.3  \n"));
}

TEST_F(TestRun, TheWaitAtTheSummitIsNoHangAndNoProblemSpot) {
    stand(log, time, 1, 1.0f);
    // The summit time comes a frame before the racer stands at the last point; then it waits for the others.
    stand(log, time, 1, 0.1f, {.summit = 1.1f});
    // Far longer than the 5 s that make a hang elsewhere, yet it must leave no trace.
    stand(log, time, 2, 45.0f, {.summit = 1.1f});
    EXPECT_TRUE(log.hangs.empty());
    EXPECT_TRUE(problem_spots(log.points).empty());
    ASSERT_TRUE(log.points[2].reached);
    // One second and one frame at point 1 end at 1.1 s, so the first frame at point 2 is at 1.2 s.
    EXPECT_NEAR(log.points[2].first_reached, 1.2f, 1e-4f);
    const std::string text = report(course, log, true);
    EXPECT_THAT(text, HasSubstr("**Hänger** (über 5 s ohne Fortschritt): 0 (0 s)"));
    EXPECT_THAT(text, HasSubstr("## Problemstellen\n\nKeine.\n"));
    EXPECT_THAT(text, HasSubstr("| 2 | 00:01.2 | 0.0 s | 0.0 s | 0 |\n"));
}

TEST_F(TestRun, TheTrapTableListsEveryKindOnceACourseHasTraps) {
    EXPECT_THAT(report(course, log), HasSubstr("## Fallen\n\nKeine auf dieser Strecke.\n"));

    course.traps.push_back({.kind = TrapKind::Saw, .node = 1});
    // One counter for each of the 14 trap kinds. Once the course has a single trap, kinds it lacks
    // are listed too, with zeros.
    const std::string text =
        test_report(course, log, {.trap_hits = std::vector<std::uint32_t>(14, 0), .abilities = {{"Blitz", 3, 1}}});
    EXPECT_THAT(text, HasSubstr("| Sägependel | 1 | 0 |\n"));
    EXPECT_THAT(text, HasSubstr("| Drehplattform | 0 | 0 |\n"));
    EXPECT_THAT(text, HasSubstr("| Blitz | 3 | 1 |\n"));
    EXPECT_THAT(text, Not(HasSubstr("Keine eingesetzt.")));
}

TEST_F(TestRun, ProblemSpotsAreTheThirtyWorstAboveTheirThreshold) {
    std::vector<PointStats> points(40);
    for (std::size_t index = 0; index < points.size(); ++index)
        points[index].hanging = 3.0f + static_cast<float>(index);
    points[5] = {.reached = true, .time_there = 3.5f, .jumps = 1};
    // Replaces the point's hanging time with a single fall. That weighs 20, the same as point 17
    // with 3 + 17.
    points[6] = {.falls = 1};
    const auto spots = problem_spots(points);
    ASSERT_EQ(spots.size(), 30u);
    EXPECT_EQ(spots.front().first, 39u);
    EXPECT_EQ(spots[1].first, 38u);
    // Points 39 to 17 make 23 and point 6 makes 24, so six more, 16 to 11, fill the list of
    // thirty.
    EXPECT_EQ(spots.back().first, 11u);
    const auto at = [&](std::size_t point) {
        return std::ranges::find(spots, point, &std::pair<std::size_t, float>::first);
    };
    // Neighbours in the list, with the lower point first, although their weights are equal.
    EXPECT_EQ(at(6) + 1, at(17)) << "a fall weighs 20, and a tie keeps route order";
    EXPECT_TRUE(std::ranges::none_of(spots, [](const auto& spot) { return spot.first == 5; }));
}

} // namespace
} // namespace halvoria::course
