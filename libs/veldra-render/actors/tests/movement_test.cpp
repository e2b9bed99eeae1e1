/*
 * Runs units through simulated frames and checks where they end up on flat ground, ledges, walls
 * and moving platforms, in the air and among other bodies. Most tests build a playground, add a
 * unit, steer or jump it, advance a set number of frames and compare its position with one worked
 * out from speed and time. The expected numbers therefore rest on the frame rate: 60 updates of
 * the default playground make one second, in which a run covers 7 units.
 */
#include "veldra-render/actors/crowd.hpp"
#include "veldra-render/actors/testing/playground.hpp"

#include <gtest/gtest.h>

namespace veldra::render {
namespace {

using namespace testing;

Unit racer() {
    return {.air_control = 2.5f, .probe_height = 0.55f, .step_height = 0.62f};
}

Entity add_runner(Playground& play, Vec3 position, Vec3 direction, Unit unit = racer()) {
    unit.steer(direction, run_gait);
    const Entity runner = play.add_unit(position, std::move(unit));
    play.world.edit<Transform>(runner)->look_to(direction);
    return runner;
}

struct Flight {
    float peak = 0.0f;
    int frames = 0;
};

// Must be called once the unit is airborne, as after a jump; otherwise the loop never runs and
// both results stay zero. The limit of 1000 frames ends the test for a unit that never lands. The
// peak is a world height, not a rise above the take-off point, so it equals the jump height only
// for a start at y = 0.
Flight fly(Playground& play, Entity entity) {
    Flight flight;
    for (; play.unit(entity).airborne && flight.frames < 1000; ++flight.frames) {
        play.app.update();
        flight.peak = std::max(flight.peak, play.position(entity).y);
    }
    return flight;
}

TEST(Movement, AJumpIsTheSameAtEveryFrameRate) {
    for (const float rate : {20.0f, 60.0f, 120.0f}) {
        Playground play(rate);
        const Entity runner = add_runner(play, Vec3(0), axis_x);
        play.app.update(2);
        // Taken after the run-up, so that the distance check below covers the flight alone.
        const float take_off = play.position(runner).x;
        play.unit(runner).jump();
        const Flight flight = fly(play, runner);
        const float seconds = static_cast<float>(flight.frames) / rate;
        EXPECT_NEAR(flight.peak, 1.64f, 0.005f) << rate;
        EXPECT_NEAR(play.unit(runner).air_time, 0.83f, 0.01f) << rate;
        // A landing can only be seen at the end of a frame, so the counted time may be off by one
        // frame: 0.05 s at rate 20, where the jump takes about 17 frames.
        EXPECT_NEAR(seconds, 0.83f, 1 / rate) << rate;
        EXPECT_NEAR(play.position(runner).x - take_off, 7 * seconds, 0.01f) << rate;
        EXPECT_TRUE(play.unit(runner).landed);
    }
}

TEST(Movement, ACeilingEndsAJumpAndOnlyAFlyingBodyCanBeLaunched) {
    Playground play;
    play.add_box({-2, 2.5f, -2}, {2, 3, 2});
    const Entity covered = play.add_unit(Vec3(0), racer());
    play.unit(covered).jump();
    // The ceiling's underside is at 2.5, so a peak of 0.65 leaves 1.85 for the body, well short of
    // the free jump's 1.64.
    EXPECT_NEAR(fly(play, covered).peak, 0.65f, 0.06f);

    const Entity free = play.add_unit({10, 0, 0}, racer());
    play.unit(free).launch(9, axis_x);
    EXPECT_FALSE(play.unit(free).airborne);
    play.unit(free).jump();
    // 25 frames are about 0.42 s, half of the 0.83 s flight, so the launch comes at the top of the
    // jump, at 1.64. A launch speed of 7.96 then adds the same rise again, which gives the doubled
    // peak. The y of 5 in the direction adds nothing to it.
    play.app.update(25);
    play.unit(free).launch(7.96f, {3, 5, 0});
    EXPECT_NEAR(fly(play, free).peak, 2 * 1.64f, 0.02f);
    // Holds only because the launch restarts the air time; the 25 frames before it had no sideways
    // motion and must not count.
    EXPECT_NEAR(play.position(free).x, 10 + 3 * play.unit(free).air_time, 0.02f);
}

TEST(Movement, ATeleportedUnitStandsWhereItWasPut) {
    Playground play;
    const Entity runner = add_runner(play, Vec3(0), axis_x);
    play.app.update(2);
    play.unit(runner).jump();
    play.app.update(5);
    play.world.edit<Transform>(runner)->translation = Vec3(30, 0, 0);
    // Ends the jump and the steering together. Only 15 frames, 0.25 s, pass after the take-off, so
    // without this call the unit would still be in its 0.83 s flight at the checks below.
    play.unit(runner).come_to_rest();
    play.app.update(10);
    EXPECT_FALSE(play.unit(runner).airborne);
    EXPECT_NEAR(play.position(runner).x, 30.0f, 1e-4f) << "no leap counted as motion";
    EXPECT_EQ(play.unit(runner).ground_velocity, Vec3(0.0f));
}

TEST(Movement, AUnitSlidesAlongAWallAndStopsInTheCorner) {
    Playground play;
    play.add_box({2, 0, -10}, {3, 3, 10});
    play.add_box({-10, 0, 8}, {3, 3, 9});
    const Entity runner = add_runner(play, Vec3(0), {1, 0, 1});
    play.app.update(60);
    // The wall's face is at x = 2 and the body stops 0.3 short of it. Only the x part of the run
    // is lost: the z part still covers 7 / sqrt(2), about 4.95, in the second.
    EXPECT_NEAR(play.position(runner).x, 1.7f, 0.05f);
    EXPECT_NEAR(play.position(runner).z, 7 / std::sqrt(2.0f), 0.1f);
    play.app.update(120);
    EXPECT_NEAR(play.position(runner).z, 7.6f, 0.1f);
    EXPECT_EQ(play.unit(runner).ground_velocity, Vec3(0));
}

TEST(Movement, LowLedgesAreSteppedUpAndDownAndHighOnesBlockOrDrop) {
    const struct {
        float height;
        bool climbs, falls;
    } ledges[] = {{0.5f, true, false}, {0.75f, false, false}, {0.9f, false, true}};
    for (const auto& ledge : ledges) {
        Playground play;
        play.add_box({-9, 0, -5}, {0, ledge.height, 5});
        const Entity up = add_runner(play, {2, 0, 0}, -axis_x);
        const Entity down = add_runner(play, {-2, ledge.height, 0}, axis_x);
        play.app.update(60);
        EXPECT_EQ(play.position(up).y, ledge.climbs ? ledge.height : 0) << ledge.height;
        EXPECT_EQ(play.position(up).x < 0, ledge.climbs) << ledge.height;
        EXPECT_EQ(play.unit(down).landed, ledge.falls) << ledge.height;
        EXPECT_NEAR(distance(play.position(down), Vec3(5, 0, 0)), 0, 0.15f) << ledge.height;
    }
}

TEST(Movement, APlatformCarriesItsRiderAndThrowsTheirJumpAlong) {
    for (const bool carries : {true, false}) {
        Playground play;
        // As far from the origin as real sites are.
        const Vec3 home{9000, 5, -9000};
        const Entity lift = play.world.spawn(MovingCollider{}, Transform::from_translation(home));
        if (!carries) play.world.insert(lift, NoCarry{});
        play.add_box({-9, -1, -9}, {9, 0, 9}, ChildOf{lift});
        const Entity rider = play.add_unit(home + axis_x * 2.0f, racer());
        Transform place;
        for (int frame = 1; frame <= 120; ++frame) {
            const float seconds = static_cast<float>(frame) / 60;
            place = {home + Vec3(0, 0.5f, 2) * seconds, rotation_y(0.2f * seconds)};
            *play.world.edit<Transform>(lift) = place;
            play.app.update();
        }
        // After two seconds the lift has moved by (0, 1, 4) and turned by 0.4 rad. A carried rider
        // keeps its place on the lift; one that is not carried is only raised by the floor and
        // keeps its x and z.
        const Vec3 expected = carries ? place.transform_point(axis_x * 2.0f) : home + Vec3(2, 1, 0);
        EXPECT_NEAR(distance(play.position(rider), expected), 0, 0.03f) << carries;
        play.unit(rider).jump();
        // The lift's own 2 along z, less the turn's share at the rider's place: 2 - 0.2 x 2 x
        // cos(0.4) = 1.63.
        EXPECT_NEAR(play.unit(rider).air_velocity.z, carries ? 1.63f : 0, 0.1f);
    }
}

TEST(Movement, ARestingUnitWakesWhenItsFloorGoes) {
    Playground play;
    const Entity crate = play.add_box({-1, 0, -1}, {1, 3, 1});
    const Entity stander = play.add_unit({0, 3, 0}, racer());
    const Entity prop = play.world.spawn(FollowGround{}, Transform::from_xyz(0, 9, 0));
    const Entity puppet = play.add_unit({5, 9, 0}, racer(), Puppet{});
    const Entity beyond_the_land = play.add_unit({500, 9, 0}, {.airborne = true});
    play.app.update(3);
    // The stander must be resting on cached ground before the crate goes, or the test would not
    // show that the cache is given up.
    ASSERT_TRUE(play.unit(stander).ground_cache);
    EXPECT_EQ(play.position(prop).y, 3);

    play.world.despawn(crate);
    play.app.update(60);
    EXPECT_EQ(play.position(stander).y, 0);
    EXPECT_EQ(play.position(puppet).y, 9);
    // An airborne unit with no land below it keeps its height instead of falling without end.
    EXPECT_EQ(play.position(beyond_the_land).y, 9);
}

TEST(Movement, SpeedFollowsGaitFacingFlightAndGrip) {
    const struct {
        Unit unit;
        Vec3 wish;
        Gait gait;
        float distance;
    } walks[] = {{{}, -axis_z, walk_gait, 2.5f},
                 {{}, {0.3f, 0.5f, -0.4f}, run_gait, 3.5f},
                 {{}, {3, 0, 4}, run_gait, 4.5f},
                 {{.flying = true}, axis_y, 200, 21},
                 {{.flying = true}, -axis_y, run_gait, 0},
                 {{.state = UnitState::Inactive}, -axis_z, run_gait, 0},
                 {{.smoothing = 1}, -axis_z, run_gait, 5.64f},
                 {{.smoothing = 1, .velocity = {4, 0, 0}}, Vec3(0), run_gait, 2.52f}};
    // Each walk lasts one second, so the distance is also the mean speed. The height of a walker's
    // wish is dropped and a shorter wish slows it: (0.3, 0.5, -0.4) has a level length of 0.5 and
    // gives 3.5. A longer one counts as full, but (3, 0, 4) points backwards and gives 4.5.
    // Smoothing spreads out the change of speed: a start from rest covers 5.64 instead of 7, and a
    // velocity of 4 coasts 2.52 with no wish.
    for (const auto& walk : walks) {
        Playground play;
        play.app.update();
        const Entity walker = play.add_unit(Vec3(0), walk.unit);
        play.unit(walker).steer(walk.wish, walk.gait);
        play.app.update(60);
        EXPECT_NEAR(length(play.position(walker)), walk.distance, 0.02f);
    }
}

TEST(Crowd, BodiesGiveWayByWeightButNotThroughWalls) {
    const struct {
        Vec3 other;
        bool is_puppet, has_wall;
        float pushed;
    } cases[] = {{{0.6f, 0, 0}, false, false, 0.2f},
                 {{0.6f, 2, 0}, false, false, 0},
                 {{0.6f, 0, 0}, true, false, 0.25f},
                 {{0.6f, 0, 0}, false, true, 0},
                 {{0, 0, 0}, false, false, 0.25f}};
    // Two equal bodies 0.6 apart move 0.2 each, 0.4 in all. A puppet does not yield, so the other
    // body has to move alone, yet one update takes it only 0.25, as it does for two bodies on the
    // same spot. A height difference of 2 means no contact, and the wall at -0.3 stops the push
    // towards -x.
    for (const auto& pair : cases) {
        Playground play;
        play.app.add_plugin<CrowdPlugin>();
        if (pair.has_wall) play.add_box({-1, 0, -1}, {-0.3f, 2, 2});
        const Entity body = play.world.spawn(Body{}, Transform{});
        const Entity other = play.world.spawn(Body{}, Transform::from_translation(pair.other));
        if (pair.is_puppet) play.world.insert(other, Puppet{});
        play.app.update();
        EXPECT_NEAR(length(play.position(body)), pair.pushed, 1e-5f);
        // In the wall case the other body still gives way, though its partner cannot.
        EXPECT_EQ(play.position(other) == pair.other, pair.is_puppet || pair.other.y > 0);
    }
}

} // namespace
} // namespace veldra::render
