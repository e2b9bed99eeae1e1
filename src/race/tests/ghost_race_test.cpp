/*
 * Checks ghosts in play: that a solo race is recorded, stored and shown again in the next one, who
 * gets no ghost, how a ghost follows its run, and where its name tag stands. The first two tests
 * run whole races without drawing, with a bot in the player's place, and need environment
 * variables and a save folder of their own before the race is built. The other two set up a few
 * entities and run one system by hand.
 */
#include "base/i18n.hpp"
#include "race/ghost.hpp"
#include "race/testing/headless_race.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-base/testing/temp_folder.hpp"
#include "veldra-render/actors/units/player_control.hpp"

#include <gtest/gtest.h>

namespace halvoria::race {
namespace {

// Sixteen minutes at 60 frames a second, 57,600 frames. It ends a loop whose race never gets to
// the awaited phase, and the check after the loop then fails instead of hanging.
constexpr int most_frames = 60 * 60 * 16;

/// A race that counts as a player's own: no autopilot, and saves of its own.
struct PlayersRace {
    // Cleared for as long as the test runs, since a value set outside would change what kind of
    // race this is.
    const ScopedEnv no_autopilot{"HALVORIA_AUTOPILOT", std::nullopt};
    const ScopedEnv no_verify{"HALVORIA_VERIFY", std::nullopt};
    const ScopedEnv no_start{"HALVORIA_START_NODE", std::nullopt};
    // Must stand before `moved`: members are initialised in the order of their declaration, and
    // `moved` reads this folder's path. They are destroyed in reverse, so the variable is restored
    // while the folder's object still exists.
    const TempFolder saves;
    const ScopedEnv moved{"HALVORIA_SAVES", path_text(saves.path())};
};

Phase phase(World& world) {
    return world.resource<State<Phase>>().get();
}

/// Hands the player's racer to a bot as the race starts, as a player's hands would steer it, until `until`.
void drive_until(App& app, Phase until) {
    World& world = app.world();
    for (int frame = 0; frame < most_frames && phase(world) != until; ++frame) {
        app.update();
        // Collected first and changed after the loop, so that the query is not altered while it is
        // being walked. A racer that was handed over has no PlayerControl left and does not match
        // again, so it gets its bot once. The fixed seed gives the bot the same rolls in each run.
        std::vector<Entity> steered;
        for (auto [player] : world.query<Entity, With<PlayerRacer>, With<render::PlayerControl>>())
            steered.push_back(player);
        for (const Entity player : steered)
            world.commands().entity(player).remove<render::PlayerControl>().insert(Bot{.rng = Xorshift32{7}});
        // Applies the change before the next update, so that the next frame already has the bot
        // steering.
        world.flush();
    }
}

TEST(GhostRace, ASecondSoloRaceShowsTheFirstOnesGhost) {
    const PlayersRace own;
    auto app = testing::headless_race(course::SiteId::Kristallsee, Mode::Solo);
    World& world = app->world();
    // Set before the first update, so that the whole race, and with it the recording, has this
    // hero.
    world.edit_resource<RaceChoice>().hero = 5;

    drive_until(*app, Phase::Results);
    ASSERT_EQ(phase(world), Phase::Results);
    const RaceResult& result = world.resource<RaceResult>();
    ASSERT_TRUE(result.finished && result.new_best);
    EXPECT_EQ(world.query<const Ghost>().count(), 0u) << "no ghost stands about in the results";
    // A copy, because the next countdown empties the recording, as is checked below.
    const GhostRun recorded = world.resource<Recording>().run;
    EXPECT_EQ(recorded.time, result.time);
    EXPECT_EQ(recorded.hero, 5u);
    ASSERT_GT(recorded.samples.size(), 20u);
    // Samples are 0.05 s apart, but a sample can only be taken on a frame, so the gap may be off
    // by up to one frame.
    EXPECT_NEAR(recorded.samples[1].time - recorded.samples[0].time, 0.05f, 1.0f / 60.0f);
    EXPECT_TRUE(std::ranges::any_of(recorded.samples, &GhostSample::jumping)) << "a climb has jumps";
    EXPECT_LE(recorded.samples.back().time, *world.resource<RaceClock>().summit) << "none after the summit";
    // Read back from the save folder, so this covers storing as well as recording.
    EXPECT_EQ(load_ghost(result.key), recorded);

    world.edit_resource<NextState<Phase>>().set(Phase::Countdown);
    app->update();
    app->update();
    ASSERT_EQ(world.query<const Ghost>().count(), 1u);
    EXPECT_TRUE(world.resource<Recording>().run.samples.empty());
    for (int frame = 0; frame < most_frames && phase(world) != Phase::Racing; ++frame)
        app->update();
    // At 60 frames a second this is five seconds of racing, enough for the ghost to have left its
    // start.
    for (int frame = 0; frame < 300; ++frame)
        app->update();

    auto [ghost, place] = *world.query<const Ghost, const Transform>().single();
    EXPECT_EQ(ghost.run, recorded);
    EXPECT_FALSE(ghost.name);
    // The expected pose is worked out anew from the first race's samples at the second race's
    // clock, so a ghost that lagged or ran on a clock of its own would be found out.
    const GhostSample pose = ghost_pose(recorded.samples, world.resource<RaceClock>().elapsed).value();
    EXPECT_LT(distance(place.translation, pose.position), 0.001f) << "the ghost keeps to the race clock";
    EXPECT_GT(distance(place.translation, recorded.samples.front().position), 1.0f) << "it has moved off the start";
}

TEST(GhostRace, NoGhostInAContestOrATestRun) {
    const PlayersRace own;
    // A ghost is stored under the contest's own key, so that its absence comes from the mode and
    // not from a missing file.
    store_ghost("Wettkampf-Kristallsee", GhostRun{.samples = {GhostSample{}}});
    auto contest = testing::headless_race(course::SiteId::Kristallsee, Mode::Wettkampf);
    contest->update();
    EXPECT_EQ(contest->world().query<const Ghost>().count(), 0u);

    // Overrides the cleared variable from here on; the race built next is a test run.
    const ScopedEnv autopilot("HALVORIA_AUTOPILOT", "1");
    auto test_run = testing::headless_race(course::SiteId::Kristallsee, Mode::Solo);
    World& world = test_run->world();
    drive_until(*test_run, Phase::Results);
    ASSERT_TRUE(world.resource<RaceResult>().new_best);
    // The run is recorded all the same; it is only never stored.
    EXPECT_GT(world.resource<Recording>().run.time, 0.0f);
    EXPECT_FALSE(load_ghost(world.resource<RaceResult>().key)) << "a test run keeps no ghost";
}

TEST(GhostMotion, FollowsThePoseAndLeavesAnInactiveUnitItsState) {
    App app;
    World& world = app.world();
    // Halfway between the first two samples, at 0 s and 1 s, so the position must come out as half
    // of 4 m.
    world.insert_resource(RaceClock{.elapsed = 0.5f});
    GhostSample flying{.time = 0.0f, .position = Vec3(0.0f), .airborne = true};
    GhostSample walking{.time = 1.0f,
                        .position = Vec3(4.0f, 0.0f, 0.0f),
                        .heading = 1.0f,
                        .direction = Vec3(1.0f, 0.0f, 0.0f),
                        .air_time = 0.2f,
                        .run = true};
    // The same pose one second later, so that at 1.5 s both neighbours agree and no blending shows
    // in the checks.
    GhostSample later = walking;
    later.time = 2.0f;
    const GhostRun landing{.samples = {flying, walking, later}};
    render::Unit in_the_air;
    in_the_air.airborne = true;
    const Entity ghost = world.spawn(Ghost{.run = landing}, Transform{}, in_the_air);
    render::Unit inactive;
    inactive.state = render::UnitState::Inactive;
    inactive.airborne = true;
    // This one has the same run and differs only in its unit, which starts inactive and airborne
    // and has to stay so.
    const Entity held = world.spawn(Ghost{.run = landing}, Transform{}, inactive);

    world.run(move_ghosts);
    EXPECT_EQ(world.get<Transform>(ghost)->translation, Vec3(2.0f, 0.0f, 0.0f));
    EXPECT_TRUE(world.get<render::Unit>(ghost)->airborne) << "the first sample's flags, not a blend";
    EXPECT_EQ(world.get<render::Unit>(ghost)->state, render::UnitState::Standing);

    world.edit_resource<RaceClock>().elapsed = 1.5f;
    world.run(move_ghosts);
    const render::Unit& unit = *world.get<render::Unit>(ghost);
    // The ghost was airborne after the first call and is not after this one, which counts as a
    // landing.
    EXPECT_TRUE(unit.landed);
    EXPECT_FALSE(unit.airborne);
    EXPECT_EQ(unit.air_time, 0.2f);
    EXPECT_EQ(unit.state, render::UnitState::Walking);
    EXPECT_EQ(unit.gait, render::run_gait);
    EXPECT_NEAR(EulerAngles::of(world.get<Transform>(ghost)->rotation).yaw, 1.0f, 1e-5f);

    EXPECT_EQ(world.get<Transform>(held)->translation, Vec3(4.0f, 0.0f, 0.0f)) << "it is placed all the same";
    EXPECT_TRUE(world.get<render::Unit>(held)->airborne);
    EXPECT_EQ(world.get<render::Unit>(held)->state, render::UnitState::Inactive);
}

TEST(GhostTags, StandAboveTheirGhostsInInterfacePixelsAndShowTheRunTime) {
    set_language(Language::English);
    App app;
    World& world = app.world();
    // Two screen pixels make one interface pixel, hence the halved positions below.
    world.insert_resource(UiScale{2.0f});
    Camera camera;
    camera.target_size = UVec2(800, 600);
    const GlobalTransform eye(Transform::from_xyz(0, 2, 10));
    world.spawn(camera, render::OrbitCamera{}, Transform::from_xyz(0, 2, 10), eye);
    world.spawn(Ghost{.run = {.time = 65.3f}}, Transform::from_xyz(1, 0, -5));
    // Both tags start with the opposite of the visibility they should end with, so neither check
    // can pass if the system does nothing. The flag marks the tag for the record's ghost.
    const Entity own = world.spawn(GhostTag{false}, Style{}, Visibility::Hidden, Text{});
    const Entity record = world.spawn(GhostTag{true}, Style{}, Visibility::Inherited, Text{});

    world.run(place_ghost_tags);
    world.flush();
    EXPECT_EQ(*world.get<Visibility>(record), Visibility::Hidden) << "there is no record's ghost";
    EXPECT_EQ(*world.get<Visibility>(own), Visibility::Inherited);
    // The tag hangs from a point 2.6 m above the ghost's feet, then moves 60 interface pixels to
    // the left and 12 up.
    const Vec2 seen = *camera.world_to_viewport(eye, Vec3(1, 2.6f, -5));
    EXPECT_NEAR(world.get<Style>(own)->left.value, seen.x / 2 - 60, 1e-3f);
    EXPECT_NEAR(world.get<Style>(own)->top.value, seen.y / 2 - 12, 1e-3f);
    EXPECT_EQ(world.get<Text>(own)->value, "GHOST 01:05.3");

    // Having a name is what makes this the record's ghost; the one without a name is the player's
    // own.
    const Entity holder = world.spawn(Ghost{.run = {.time = 600.0f}, .name = "Brakka"}, Transform::from_xyz(0, 0, 0));
    world.run(place_ghost_tags);
    world.flush();
    EXPECT_EQ(*world.get<Visibility>(record), Visibility::Inherited);
    EXPECT_EQ(world.get<Text>(record)->value, "WORLD RECORD · Brakka 10:00.0");
    // The camera stands at z = 10 and looks towards -z, so z = 30 is behind it.
    world.insert(holder, Transform::from_xyz(0, 0, 30));
    world.run(place_ghost_tags);
    world.flush();
    EXPECT_EQ(*world.get<Visibility>(record), Visibility::Hidden) << "behind the camera";
    world.spawn(camera, render::OrbitCamera{}, Transform::from_xyz(0, 2, 10), eye);
    const Style before = *world.get<Style>(own);
    world.run(place_ghost_tags);
    world.flush();
    EXPECT_EQ(world.get<Style>(own)->left.value, before.left.value) << "with two cameras nothing moves";
}

} // namespace
} // namespace halvoria::race
