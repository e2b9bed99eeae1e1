/*
 * Runs whole races without a window, from the countdown to the results. Each test sets its
 * environment variables, builds an app with headless_race, and steps it until a phase or condition
 * is reached, with a limit on frames so that a race that hangs fails instead of running forever.
 * Most then read the result, the logs or the racers' components; some move the player's racer or
 * push an action to bring about a rare situation. The variables have to be set before the app is
 * built.
 */
#include "base/feed.hpp"
#include "base/race_clock.hpp"
#include "base/storm.hpp"
#include "combat/abilities.hpp"
#include "combat/traps.hpp"
#include "race/testing/headless_race.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-render/actors/camera/orbit_camera.hpp"
#include "veldra-render/scenery/weather.hpp"

#include <gtest/gtest.h>

namespace halvoria::race {
namespace {

/// Frames of a race that has run into its time limit and then some.
constexpr int most_frames = 60 * 60 * 16;

TEST(HeadlessRace, BotsClimbTheWholeCourseThroughAStormAndTheRaceEndsWithAResult) {
    // The autopilot drives the player's racer, and makes this a test run, which saves nothing.
    const ScopedEnv autopilot("HALVORIA_AUTOPILOT", "1");
    // Forces the storm, which would otherwise depend on the race, so that the checks on its
    // weather and its wave can be made.
    const ScopedEnv storm("HALVORIA_WEATHER", "always");
    auto app = testing::headless_race(course::SiteId::Kristallsee);
    World& world = app->world();

    // Stays true once the weather has been seen, since the wave may be over by the end of the
    // race.
    bool blew = false;
    // The limit is 57600 frames, or 16 minutes at 60 a second.
    for (int frame = 0; frame < most_frames && world.resource<State<Phase>>() != Phase::Results; ++frame) {
        app->update();
        const Storm& waves = world.resource<Storm>();
        // Looks only while a wave blows at more than half strength, so that the weather has had
        // time to change with it.
        if (waves.active_wave() && waves.strength > 0.5f) blew = blew || world.resource<render::Weather>().row == 3;
    }

    ASSERT_EQ(world.resource<State<Phase>>(), Phase::Results);
    const RaceResult& result = world.resource<RaceResult>();
    // Stops here on a wrong count, because front() on an empty list is undefined.
    ASSERT_EQ(result.rows.size(), 6u);
    EXPECT_TRUE(result.rows.front().finished) << "nobody reached the summit";
    EXPECT_TRUE(std::ranges::any_of(result.rows, [](const ResultRow& row) { return row.finished && !row.is_player; }))
        << "no bot reached the summit";
    // Summed over all abilities and all racers: the test asks whether any were used at all, not
    // which.
    std::uint32_t casts = 0;
    for (const auto& [id, use] : world.resource<combat::AbilityLog>().uses)
        casts += use.uses;
    EXPECT_GT(casts, 0u) << "nobody used an ability";
    std::uint32_t hits = 0;
    for (const auto& [kind, count] : world.resource<combat::TrapLog>().hits)
        hits += count;
    EXPECT_GT(hits, 0u) << "no trap struck anyone";
    // Sorts by "did not finish", and false comes before true, so every finisher must stand ahead
    // of those who did not make it. The order among the finishers is not checked.
    EXPECT_TRUE(std::ranges::is_sorted(result.rows, {}, [](const ResultRow& row) { return !row.finished; }));
    EXPECT_EQ(std::ranges::count_if(result.rows, &ResultRow::is_player), 1);
    EXPECT_TRUE(blew) << "the storm's weather never came";
    const Storm& waves = world.resource<Storm>();
    ASSERT_EQ(waves.waves.size(), 1u);
    EXPECT_EQ(waves.stages[0], StormStage::Here);
}

TEST(HeadlessRace, GivingUpOnTheRunLeavesEveryRacerStandingBehindTheResults) {
    // The autopilot runs the player's racer as a player's autorun would, and nothing steers it once the race is over.
    const ScopedEnv autopilot("HALVORIA_AUTOPILOT", "1");
    const ScopedEnv calm("HALVORIA_WEATHER", "off");
    auto app = testing::headless_race(course::SiteId::Kristallsee);
    World& world = app->world();
    // True once the race is three seconds old and the player's racer runs on the ground, so that
    // giving up interrupts a real run and not a standing start or a jump.
    const auto player_running = [&] {
        if (world.resource<State<Phase>>() != Phase::Racing || world.resource<RaceClock>().elapsed < 3.0f) return false;
        for (auto [unit] : world.query<const render::Unit, With<PlayerRacer>>())
            if (unit.state == render::UnitState::Walking && !unit.airborne) return true;
        return false;
    };
    for (int frame = 0; frame < most_frames && !player_running(); ++frame)
        app->update();
    // Checked again because the loop also ends when its frames run out.
    ASSERT_TRUE(player_running());

    // Goes the way of a button in the interface; the phase changes in one of the next frames, not
    // at once.
    world.edit_resource<UiActions>().push(Action::GiveUp);
    for (int frame = 0; frame < 10 && world.resource<State<Phase>>() != Phase::Results; ++frame)
        app->update();
    ASSERT_EQ(world.resource<State<Phase>>(), Phase::Results);
    // Places at the moment the results appear. Both queries go in spawn order, so the entry at an
    // index belongs to the same racer in each.
    std::vector<Vec3> at;
    for (auto [place] : world.query<const Transform, With<Racer>>().in_spawn_order())
        at.push_back(place.translation);
    // Three seconds, in which a racer still running would go far beyond the 2 units allowed.
    app->update(180);

    std::size_t index = 0;
    for (auto [place, unit] : world.query<const Transform, const render::Unit, With<Racer>>().in_spawn_order()) {
        const Vec3 moved = place.translation - at[index++];
        // Height is left out, since a racer caught in the air may still come down.
        EXPECT_LT(length(Vec3{moved.x, 0.0f, moved.z}), 2.0f) << "a racer ran on behind the results";
        EXPECT_NE(unit.state, render::UnitState::Walking);
    }
}

// A jump that the end of the race interrupts comes down behind the results; the lake is no place to stand in.
TEST(HeadlessRace, ARacerThatFallsAfterTheRaceIsPutBackWithoutAFall) {
    const ScopedEnv calm("HALVORIA_WEATHER", "off");
    auto app = testing::headless_race(course::SiteId::Kristallsee);
    World& world = app->world();
    for (int frame = 0; frame < most_frames && world.resource<State<Phase>>() != Phase::Racing; ++frame)
        app->update();
    // Given up right after go, so the racer has reached no point on the way and must go back to
    // the first one.
    world.edit_resource<UiActions>().push(Action::GiveUp);
    for (int frame = 0; frame < 10 && world.resource<State<Phase>>() != Phase::Results; ++frame)
        app->update();
    ASSERT_EQ(world.resource<State<Phase>>(), Phase::Results);

    const course::Course& course = world.resource<course::Course>();
    // Expects exactly one player's racer; the entity is kept, as the components are edited and
    // read several times below.
    const Entity player = *world.query<Entity, With<PlayerRacer>>().single();
    // Half a unit under the surface and 30 units to the side of the route, away from the stone
    // itself.
    const Vec3 sinking(course.route[2].position.x + 30.0f, course.water_level - 0.5f, course.route[2].position.z);
    world.edit<Transform>(player)->translation = sinking;
    // Airborne and dropping at 20 units a second, as in a jump that the end of the race cut short.
    world.edit<render::Unit>(player)->airborne = true;
    world.edit<render::Unit>(player)->vertical_speed = -20.0f;
    app->update(30);

    EXPECT_LT(distance(world.get<Transform>(player)->translation, course.route[0].position), 0.2f)
        << "left in the lake";
    EXPECT_EQ(world.get<Racer>(player)->falls, 0u) << "a fall after the race is none of the race's";
    // The result has its own count of falls, which must not grow after the race either.
    EXPECT_EQ(world.resource<RaceResult>().falls, 0u);
}

// The camera stands before a wall beside the lake as the racer falls in; where the racer is put back, that wall is
// nowhere, and the camera stands at its distance at once instead of sliding out.
TEST(HeadlessRace, TheCameraViewsAfreshARacerPutBackAfterAFall) {
    const ScopedEnv calm("HALVORIA_WEATHER", "off");
    // Frames of the software device, at which a put-back this short is no faster than a run.
    auto app = testing::headless_race(course::SiteId::Kristallsee, Mode::Wettkampf, 0.2);
    // Added by the test itself, because the camera's eye distance is what it measures.
    app->add_plugin<render::OrbitCameraPlugin>();
    World& world = app->world();
    const Entity camera = render::spawn_orbit_camera(world.commands(), Vec3(0.0f), 120.0f, 0.0f);
    for (int frame = 0; frame < most_frames && world.resource<State<Phase>>() != Phase::Racing; ++frame)
        app->update();
    // The racer is moved only in a running race, where a dip into the lake counts as a fall.
    ASSERT_EQ(world.resource<State<Phase>>(), Phase::Racing);

    const course::Course& course = world.resource<course::Course>();
    const Entity player = *world.query<Entity, With<PlayerRacer>>().single();
    const Vec3 above_lake(course.route[0].position.x + 10.0f, course.water_level + 3.0f, course.route[0].position.z);
    const render::OrbitCamera& orbit = *world.get<render::OrbitCamera>(camera);
    // The direction from the racer to the camera: the camera looks along its negative z axis, so
    // its positive z axis points back towards it.
    const Vec3 behind = rotation_yxz(orbit.yaw, -orbit.pitch, 0.0f) * axis_z;
    // The middle of the wall lies 4 units out on the line from the camera's target to the camera.
    // The box reaches 1 unit to each side, so the line meets it after 3 units at most, and the
    // camera must come closer than that.
    const Vec3 wall = above_lake + Vec3(0.0f, orbit.target_height, 0.0f) + behind * 4.0f;
    world.spawn(Transform{}, render::testing::box_collider(wall - Vec3(1.0f), wall + Vec3(1.0f)));
    // One frame with the wall in place before the racer is set down beside it.
    app->update();
    world.edit<render::Unit>(player)->put(*world.edit<Transform>(player), above_lake);

    const auto falls = [&] { return world.get<Racer>(player)->falls; };
    // The shortest distance seen before the fall. Without an eye distance of its own the camera
    // stands at the full orbit distance, hence value_or here and below.
    float walled = orbit.distance;
    for (int frame = 0; frame < 30 && falls() == 0; ++frame) {
        app->update();
        // Asked again after the update, because that very frame may have put the racer back, and
        // its distance belongs to the new place.
        if (falls() == 0) walled = std::min(walled, orbit.eye_distance.value_or(orbit.distance));
    }
    ASSERT_EQ(falls(), 1u);
    ASSERT_LT(walled, 3.5f) << "the wall stood between the racer and the camera";
    // Taken in the frame of the fall itself: the camera has to be out already, not on its way.
    const float put_back = orbit.eye_distance.value_or(orbit.distance);
    app->update();
    EXPECT_GT(put_back, walled + 1.0f);
    // A camera that slid out would still gain distance in the next frame; one that was placed at
    // once stays within 0.05.
    EXPECT_NEAR(orbit.eye_distance.value_or(orbit.distance), put_back, 0.05f) << "slid out from the old wall";
}

TEST(HeadlessRace, EveryBotReachesTheSummitOnItsOwn) {
    // The player's racer stands at the start, so the race goes on until the time limit.
    const ScopedEnv no_autopilot("HALVORIA_AUTOPILOT", std::nullopt);
    // Cleared as well, so that a value set in the shell that runs the tests does not reach the
    // race.
    const ScopedEnv no_verify("HALVORIA_VERIFY", std::nullopt);
    auto app = testing::headless_race(course::SiteId::Sulfuronspitze);
    World& world = app->world();
    // Counts the bots that have a summit time; the player's racer has no Bot here and does not
    // count.
    const auto bots_up = [&] {
        std::size_t up = 0;
        for (auto [racer] : world.query<const Racer, With<Bot>>())
            up += racer.summit ? 1 : 0;
        return up;
    };
    // Ends as soon as the fifth bot is up, so the elapsed time checked below is that of the
    // slowest bot.
    for (int frame = 0; frame < most_frames && bots_up() < 5 && world.resource<State<Phase>>() != Phase::Results;
         ++frame)
        app->update();
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ((world.query<const Racer, With<Bot>>().count()), 5u);
    EXPECT_EQ(bots_up(), 5u) << "after " << world.resource<RaceClock>().elapsed << " s";
    EXPECT_LT(world.resource<RaceClock>().elapsed, 300.0f);
}

TEST(HeadlessRace, AtFourFramesASecondTheAutopilotStillReachesTheSummit) {
    // Each frame's orders last a quarter second: long enough to run over the edge of a stone, or to be carried off a
    // riding platform, where a bot had meant to stop.
    const ScopedEnv autopilot("HALVORIA_AUTOPILOT", "1");
    constexpr double step = 0.25;
    auto app = testing::headless_race(course::SiteId::Kristallsee, Mode::Wettkampf, step);
    World& world = app->world();
    // Null until the player's racer has been spawned, which is not yet so in the first frames;
    // looked up anew each time because a pointer kept across updates could go stale.
    const auto player = [&]() -> const Racer* {
        const auto found = world.query<const Racer, With<PlayerRacer>>().first();
        return found ? &*found : nullptr;
    };
    // 400 seconds of race, which at this step are 1600 frames.
    for (int frame = 0; frame < 400 / step && !(player() && player()->summit); ++frame)
        app->update();
    ASSERT_TRUE(player());
    EXPECT_TRUE(player()->summit) << "reached point " << player()->best << " after " << player()->falls << " falls";
    // A few falls are accepted at so coarse a step; five would mean that the autopilot does not
    // cope.
    EXPECT_LT(player()->falls, 5u);
}

// Runs a race in an app of its own and returns a copy of the rows, since the app is gone
// afterwards. The list is empty if the race never came to a result.
std::vector<ResultRow> race_to_the_end() {
    auto app = testing::headless_race(course::SiteId::Dirazud);
    World& world = app->world();
    for (int frame = 0; frame < most_frames && world.resource<State<Phase>>() != Phase::Results; ++frame)
        app->update();
    return world.has_resource<RaceResult>() ? world.resource<RaceResult>().rows : std::vector<ResultRow>{};
}

TEST(HeadlessRace, RepeatsExactly) {
    const ScopedEnv autopilot("HALVORIA_AUTOPILOT", "1");
    const std::vector<ResultRow> first = race_to_the_end();
    // Two races that both failed to end would give equal empty lists, so the first must have all
    // its rows.
    ASSERT_EQ(first.size(), 6u);
    const std::vector<ResultRow> second = race_to_the_end();
    ASSERT_EQ(second.size(), first.size());
    for (std::size_t place = 0; place < first.size(); ++place) {
        EXPECT_EQ(second[place].name, first[place].name);
        // Exact comparison on purpose: a difference in the last digit already shows that the two
        // runs went apart.
        EXPECT_EQ(second[place].time, first[place].time);
        EXPECT_EQ(second[place].height, first[place].height);
    }
}

TEST(HeadlessRace, APadThrowsTheAutopilotOntoItsTargetThoughARescueIsReady) {
    // At the throw the target lies above and ahead, which is just where a falling racer would call its rescue.
    const course::Course course = build_course(course::BuiltFrom::level(course::SiteId::Kristallsee),
                                               course::box_world(course::SiteId::Kristallsee))
                                      .value();
    // The first pad on the course; its node is needed before the app is built, because the start
    // node is read from the environment.
    const auto pad = std::ranges::find(course.traps, course::TrapKind::Pad, &course::CourseTrap::kind);
    ASSERT_NE(pad, course.traps.end());
    // The pad throws to the next node; at() raises an error if the pad should stand on the last
    // one.
    const Vec3 target = course.route.at(pad->node + 1).position;

    const ScopedEnv autopilot("HALVORIA_AUTOPILOT", "1");
    const ScopedEnv start_node("HALVORIA_START_NODE", std::to_string(pad->node));
    auto app = testing::headless_race(course::SiteId::Kristallsee, Mode::Solo);
    World& world = app->world();
    const combat::AbilityList& abilities = world.resource<combat::AbilityList>();
    // A rescue that launches forward, so using it would carry the racer off the pad's own path.
    // The kind is tested first because std::get throws on any other effect.
    const auto rocket = std::ranges::find_if(abilities.list, [](const combat::AbilityDef& ability) {
        return std::holds_alternative<combat::effect::Launch>(ability.effect) &&
               std::get<combat::effect::Launch>(ability.effect).forward > 0.0f;
    });
    ASSERT_NE(rocket, abilities.list.end());
    // The loadout takes the position in the list, while the log below counts by id. Set before the
    // first update, so that the race starts with it.
    world.edit_resource<RaceChoice>().loadout[std::to_underlying(combat::Slot::Rescue)] =
        static_cast<std::size_t>(rocket - abilities.list.begin());

    bool thrown = false;
    std::optional<Vec3> landing;
    for (int frame = 0; frame < 60 * 30 && !landing; ++frame) {
        app->update();
        // Before go the racer may not exist yet, and the query below needs one.
        if (world.resource<State<Phase>>() != Phase::Racing) continue;
        auto [racer, place, unit] =
            *world.query<const Racer, const Transform, const render::Unit, With<PlayerRacer>>().first();
        // A fall would put the racer back on a node, and that could pass for a landing.
        ASSERT_EQ(racer.falls, 0u);
        if (unit.airborne) thrown = true;
        // The first frame on the ground after one in the air. The order of the two lines matters
        // only in that a landing needs an earlier throw.
        if (thrown && !unit.airborne) landing = place.translation;
    }
    ASSERT_TRUE(landing) << "the pad never threw, or the racer never came down";
    EXPECT_LT(distance(*landing, target), 0.5f)
        << "came down at " << landing->x << " " << landing->y << " " << landing->z << ", not on the node after the pad";
    EXPECT_EQ(world.resource<combat::AbilityLog>().uses.count(rocket->id), 0u);
}

} // namespace
} // namespace halvoria::race
