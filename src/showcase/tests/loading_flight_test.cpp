/*
 * Checks the geometry of the flight shown while loading: flight_target picks the point to circle
 * and the distance from it, turn_towards gives a signed turn between two angles, and
 * clear_yaw_offset searches for an angle with a free view. The functions are called directly with
 * small made-up towers, points and predicates, without an App.
 */
#include "course/course.hpp"
#include "showcase/loading_flight.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace halvoria {
namespace {

course::Course tower(course::SiteId site) {
    course::Course course;
    course.site = site;
    course.water_level = 10.0f;
    course.end = Vec3(0.0f, 110.0f, 0.0f);
    course.axis = Vec3(5.0f, 10.0f, -5.0f);
    return course;
}

TEST(LoadingFlight, CirclesTheTowersMiddleWithoutBackdropRacers) {
    const FlightTarget target = flight_target(tower(course::SiteId::Kristallsee), {});
    // x and z come from the course's axis. The height lies between the water at 10 and the end at
    // 110, somewhat below their midpoint of 60.
    EXPECT_EQ(target.focus, Vec3(5.0f, 50.0f, -5.0f));
    EXPECT_NEAR(target.distance, 130.0f, 1e-4f);
}

TEST(LoadingFlight, CirclesTheLargestGroupAndOnATieTheLaterOne) {
    const std::vector<Vec3> three_and_two{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {50, 0, 0}, {51, 0, 0}};
    const FlightTarget larger = flight_target(tower(course::SiteId::Kristallsee), three_and_two);
    // The mean of 0, 1 and 2; the two points near x = 50 have no pull on it. The focus sits 0.8
    // above the points' own height of 0.
    EXPECT_NEAR(larger.focus.x, 1.0f, 1e-5f);
    EXPECT_NEAR(larger.focus.y, 0.8f, 1e-5f);
    EXPECT_EQ(larger.distance, 15.0f);

    const std::vector<Vec3> two_and_two{{0, 0, 0}, {1, 0, 0}, {50, 0, 0}, {51, 0, 0}};
    EXPECT_NEAR(flight_target(tower(course::SiteId::Kristallsee), two_and_two).focus.x, 50.5f, 1e-5f);
    EXPECT_EQ(flight_target(tower(course::SiteId::Fennhalde), two_and_two).distance, 17.0f)
        << "farther on the site with the rock";
}

TEST(LoadingFlight, TurnsTheShortWayRound) {
    // The result is the turn to make, not the angle reached. Going from 3 to -3 directly would be
    // -6; across the seam it is 2 pi - 6, about +0.28.
    EXPECT_NEAR(turn_towards(3.0f, -3.0f), 2.0f * pi - 6.0f, 1e-5f);
    EXPECT_NEAR(turn_towards(-3.0f, 3.0f), 6.0f - 2.0f * pi, 1e-5f);
    EXPECT_NEAR(turn_towards(0.5f, 1.0f), 0.5f, 1e-6f);
}

TEST(LoadingFlight, ANothingThatHidesMakesEveryViewClear) {
    EXPECT_TRUE(clear_view(Vec3(0.0f), 10.0f, 1.0f, {}));
}

TEST(LoadingFlight, TurnsAsideToTheFirstClearView) {
    // Accepts a single offset, so a test can see whether the search reaches it. The inner lambda
    // copies wanted because it outlives the call that made it.
    const auto only = [](float wanted) { return [wanted](float offset) { return std::abs(offset - wanted) < 1e-4f; }; };
    EXPECT_EQ(clear_yaw_offset(0.7f, [](float) { return true; }), 0.7f) << "a clear view keeps its offset";
    EXPECT_NEAR(clear_yaw_offset(0.0f, only(-0.8f)), -0.8f, 1e-6f);
    EXPECT_EQ(clear_yaw_offset(0.0f, [](float) { return false; }), 0.0f) << "nothing clear: straight at the aim";
    // The clear offset is 4.4, but the answer is held at 2.4, so the returned offset need not be
    // one that the predicate accepts.
    EXPECT_NEAR(clear_yaw_offset(2.0f, only(4.4f)), 2.4f, 1e-6f) << "never beyond the widest turn";
}

} // namespace
} // namespace halvoria
