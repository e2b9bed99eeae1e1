/*
 * Checks how storm waves are planned from a site, a seed and a time limit, how the seed itself is
 * chosen, and what a running wave does to the sky, the feed and the racers. The planning tests
 * call plain functions. The system tests use a small app that starts in the countdown, then moves
 * the race clock by hand, one frame at a time, and read the weather, storm and unit state
 * afterwards.
 */
#include "base/feed.hpp"
#include "base/i18n.hpp"
#include "base/phase.hpp"
#include "base/race_clock.hpp"
#include "base/race_rules.hpp"
#include "base/racer.hpp"
#include "base/storm.hpp"
#include "course/course.hpp"
#include "race/race_plugin.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/ui/text.hpp"
#include "veldra-render/actors/camera/orbit_camera.hpp"
#include "veldra-render/actors/units/unit.hpp"
#include "veldra-render/scenery/weather.hpp"

#include <gtest/gtest.h>

namespace halvoria::race {
namespace {

using course::SiteId;

TEST(StormWaves, FitTheTimeLimitAndRepeatForTheSameSeed) {
    struct Case {
        float limit;
        std::size_t most;
    };
    // The limits sit on both sides of a step: just under 480 s allows one wave and 480 s allows
    // two, just under 1200 s allows two and 1200 s allows three. An hour still allows no more than
    // three.
    for (const Case c : {Case{479.9f, 1}, Case{480.0f, 2}, Case{1199.0f, 2}, Case{1200.0f, 3}, Case{3600.0f, 3}}) {
        for (std::uint64_t seed = 1; seed <= 40; ++seed) {
            const std::vector<StormWave> waves = storm_waves(SiteId::Kristallsee, seed, c.limit);
            ASSERT_LE(waves.size(), c.most) << c.limit;
            // Must be an assertion that stops the test, since `waves[0]` is read below.
            ASSERT_FALSE(waves.empty()) << c.limit << " " << seed;
            // A second call with the same arguments has to give the same waves, so a seed is
            // enough to reproduce them.
            EXPECT_EQ(waves, storm_waves(SiteId::Kristallsee, seed, c.limit));
            EXPECT_GE(waves[0].start, 60.0f);
            EXPECT_LT(waves[0].start, 150.0f);
            for (std::size_t i = 0; i < waves.size(); ++i) {
                EXPECT_EQ(waves[i].kind, StormKind::Rain);
                // Waves end at least 30 s before the limit: by 450 s in a race of 480 s. The small
                // margin absorbs float rounding.
                EXPECT_LE(waves[i].end(), c.limit - 30.0f + 1e-3f);
                EXPECT_LE(waves[i].length, 45.0f);
                if (i > 0) {
                    // Measured from the end of one wave to the start of the next, so there are 90
                    // s of calm between them.
                    EXPECT_GE(waves[i].start - waves[i - 1].end(), 90.0f - 1e-3f);
                }
            }
        }
    }
}

// Too short a race, a race without a limit, and a site without weather each give no wave. The test
// seed does not override the last of these, as the second Himmelsleiter line shows.
TEST(StormWaves, NoneWithoutRoomOrWeatherAndOneLongWaveForTheTestSeed) {
    EXPECT_TRUE(storm_waves(SiteId::Kristallsee, 7, 119.0f).empty());
    EXPECT_TRUE(storm_waves(SiteId::Kristallsee, 7, infinity).empty());
    EXPECT_TRUE(storm_waves(SiteId::Himmelsleiter, 7, 900.0f).empty());
    EXPECT_TRUE(storm_waves(SiteId::Himmelsleiter, endless_storm_seed, 900.0f).empty());
    // The test seed ignores the limit: with 10 s it still yields one wave from 5 s that lasts 3600
    // s.
    const std::vector<StormWave> test = storm_waves(SiteId::Fennhalde, endless_storm_seed, 10.0f);
    ASSERT_EQ(test.size(), 1u);
    // The extra parentheses are needed because the preprocessor would otherwise split the braced
    // value at its commas.
    EXPECT_EQ(test[0], (StormWave{5.0f, 3600.0f, 1.0f, StormKind::Snow}));
    EXPECT_EQ(storm_waves(SiteId::Sulfuronspitze, 3, 900.0f)[0].kind, StormKind::Ash);
    EXPECT_EQ(storm_waves(SiteId::Dirazud, 3, 900.0f)[0].kind, StormKind::Arcane);
}

TEST(StormWaves, RampRisesAndFallsOverThreeSeconds) {
    // Runs from 10 to 40 s. At 11.5 s it is 1.5 s into the 3 s rise, giving 0.5; at 38.5 s it is
    // 1.5 s before the end, giving 0.5 again; at 41 s it is over.
    const StormWave wave{10.0f, 30.0f, 0.0f, StormKind::Rain};
    EXPECT_EQ(wave.ramp(10.0f), 0.0f);
    EXPECT_FLOAT_EQ(wave.ramp(11.5f), 0.5f);
    EXPECT_EQ(wave.ramp(25.0f), 1.0f);
    EXPECT_FLOAT_EQ(wave.ramp(38.5f), 0.5f);
    EXPECT_EQ(wave.ramp(41.0f), 0.0f);
}

TEST(PickWeather, FollowsTheSwitchThenTheGroupThenTheMode) {
    constexpr std::uint64_t seed = 77;
    // The second argument is an optional that holds an optional. When the outer one is empty the
    // mode decides, and for Wettkampf the flag after it then turns weather on or off.
    EXPECT_EQ(pick_weather(Mode::Wettkampf, std::nullopt, true, 2950, seed), seed);
    EXPECT_EQ(pick_weather(Mode::Wettkampf, std::nullopt, false, 2950, seed), std::nullopt);
    EXPECT_EQ(pick_weather(Mode::Solo, std::nullopt, true, 2950, seed), std::nullopt);
    EXPECT_EQ(pick_weather(Mode::Endlos, std::nullopt, true, 2950, seed), std::nullopt);
    // The seed is made from 2950 and a constant, not from the 77 passed in, and the flag being
    // false does not prevent it.
    EXPECT_EQ(pick_weather(Mode::Wochenturm, std::nullopt, false, 2950, seed), 2950u ^ 0x5745415448455200u);
    // A value in the outer optional overrides the mode, even for Solo, which has no weather of its
    // own.
    EXPECT_EQ(pick_weather(Mode::Solo, StormSeed{5}, false, 2950, seed), 5u);
    // Here the outer optional is filled and the inner one empty. That is a decision for no
    // weather, unlike `std::nullopt`, which leaves the question open.
    EXPECT_EQ(pick_weather(Mode::Wettkampf, StormSeed{}, true, 2950, seed), std::nullopt);

    struct Case {
        std::string_view value;
        StormSeed wanted;
    };
    // A number that parses becomes the seed, and a leading plus is accepted. The largest 64-bit
    // value gives the same seed as "always"; one more overflows. Text that does not parse whole,
    // such as "12a", counts as not set, so the mode's own seed 77 comes back.
    for (const Case c : {Case{"off", std::nullopt}, Case{"always", endless_storm_seed}, Case{"+12", 12},
                         Case{"18446744073709551615", endless_storm_seed}, Case{"", seed}, Case{"+", seed},
                         Case{"-", seed}, Case{"-3", seed}, Case{"12a", seed}, Case{"18446744073709551616", seed}}) {
        // Needs a name: a temporary would end with this statement, before the call that reads the
        // variable.
        const ScopedEnv weather("HALVORIA_WEATHER", std::string(c.value));
        EXPECT_EQ(pick_weather(Mode::Wettkampf, std::nullopt, true, 2950, seed), c.wanted) << c.value;
    }
}

// An app with just the storm plugin and the resources a test needs. The constructor ends with one
// update, so the countdown's first frame has already run when a test begins to look.
struct StormApp {
    StormApp(SiteId site, std::uint64_t seed) {
        app.world().insert_resource(course::Course{.site = site});
        app.world().insert_resource(RaceRules{.seed = seed});
        app.world().insert_resource(RaceClock{.limit = 900.0f});
        app.add_plugin<StormPlugin>();
        app.init_state(Phase::Countdown);
        app.update();
    }

    // Asks for the racing phase, then adds a sixtieth of a second to the clock before each update;
    // 10 s take about 600 frames. If the clock has already reached `time`, no update runs and the
    // phase change stays a request.
    void race_until(float time) {
        app.world().edit_resource<NextState<Phase>>().set(Phase::Racing);
        while (app.world().resource<RaceClock>().elapsed < time) {
            app.world().edit_resource<RaceClock>().elapsed += 1.0f / 60.0f;
            app.update();
        }
    }

    std::vector<std::string> feed() const {
        std::vector<std::string> lines;
        for (const FeedLine& line : app.world().resource<Feed>().lines)
            lines.push_back(line.text);
        return lines;
    }

    App app;
};

TEST(StormSystems, AnnounceTheWaveChangeTheWeatherAndPushOnlyWhoIsInTheAir) {
    StormApp storm(SiteId::Kristallsee, endless_storm_seed);
    World& world = storm.app.world();
    // The warning comes already in the countdown, where the race time counts as 0.
    EXPECT_EQ(storm.feed(), std::vector{translate("storm-rain-coming")});
    EXPECT_EQ(world.resource<render::Weather>().row, 0u);

    render::Unit flying;
    flying.airborne = true;
    // Three racers separate the conditions for a push: one in the air, one standing, and one in
    // the air who has finished. The first alone may be moved.
    const Entity jumper = world.spawn(Racer{}, flying, Transform{});
    const Entity stander = world.spawn(Racer{}, render::Unit{}, Transform{});
    const Entity finished = world.spawn(Racer{.summit = 3.0f}, flying, Transform{});
    storm.race_until(10.0f);

    EXPECT_EQ(storm.feed(), (std::vector{translate("storm-rain-coming"), translate("storm-rain-here")}));
    const render::Weather& weather = world.resource<render::Weather>();
    EXPECT_EQ(weather.row, 3u);
    EXPECT_EQ(weather.kind, render::WeatherKind::Snow) << "what falls where the data lack the row";
    // The test wave begins at 5 s and takes 3 s to rise, so at 10 s it is at full strength.
    EXPECT_FLOAT_EQ(weather.amount, 1.0f);
    // The wave's direction is 1 rad and the full wind is 7, so x is about 3.78.
    EXPECT_NEAR(weather.wind.x, 7.0f * std::cos(1.0f), 1e-4f);
    EXPECT_TRUE(world.resource<Storm>().ambience);

    const Vec3 drift = world.get<render::Unit>(jumper)->air_velocity;
    EXPECT_GT(drift.x, 0.0f);
    // Follows from the direction: the sine of 1 rad, 0.84, is larger than its cosine, 0.54, so the
    // racer drifts more along z than along x.
    EXPECT_GT(drift.z, drift.x);
    EXPECT_EQ(world.get<render::Unit>(stander)->air_velocity, Vec3(0.0f));
    EXPECT_EQ(world.get<render::Unit>(finished)->air_velocity, Vec3(0.0f));
}

TEST(StormSystems, CalmAfterTheRaceAndNothingInASnowlessCalm) {
    StormApp storm(SiteId::Fennhalde, endless_storm_seed);
    World& world = storm.app.world();
    render::Unit flying;
    flying.airborne = true;
    const Entity jumper = world.spawn(Racer{}, flying, Transform{});
    storm.race_until(10.0f);
    // Snow makes the ground slippery and pushes nobody.
    EXPECT_TRUE(world.resource<Storm>().slippery());
    EXPECT_EQ(world.get<render::Unit>(jumper)->air_velocity, Vec3(0.0f));
    EXPECT_EQ(world.resource<render::Weather>().row, 7u);

    // The phase change is requested here and takes one update to reach the storm. The wave would
    // last until 3605 s, so it is the phase and not the clock that ends it.
    world.edit_resource<NextState<Phase>>().set(Phase::Results);
    storm.app.update();
    EXPECT_FALSE(world.resource<Storm>().active);
    EXPECT_FALSE(world.resource<Storm>().ambience);
    // Back to the site's own light snow.
    EXPECT_EQ(world.resource<render::Weather>().row, 7u);
    // The row is the same as during the wave; the amount tells the site's light snow from the
    // storm.
    EXPECT_FLOAT_EQ(world.resource<render::Weather>().amount, 0.45f);
}

TEST(StormSystems, TheCoastKeepsItsOwnRainInTheWeatherStateOfAWave) {
    StormApp storm(SiteId::Kueste, 7);
    // Read straight after the countdown frame. The row is the one a rain wave shows at
    // Kristallsee, but the amount is 0.35 instead of the full 1.
    const render::Weather& weather = storm.app.world().resource<render::Weather>();
    EXPECT_EQ(weather.row, 3u);
    EXPECT_EQ(weather.kind, render::WeatherKind::Snow);
    EXPECT_FLOAT_EQ(weather.amount, 0.35f);
}

TEST(StormSystems, TheLineSaysWhereTheWindComesFromAndTheSecondsLeft) {
    StormApp storm(SiteId::Kristallsee, endless_storm_seed);
    World& world = storm.app.world();
    const Entity camera = world.spawn(render::OrbitCamera{});
    // A short run is enough to enter the racing phase; the loop below then sets the clock
    // directly.
    storm.race_until(0.1f);
    const float direction = 1.0f;
    struct Case {
        float turn;
        std::string_view from;
    };
    // `turn` is the camera's yaw plus the wind's direction, so the yaw is found by subtracting the
    // direction. The four quarter turns cover the four wordings.
    for (const Case c : {Case{-pi / 2, "storm-from-behind"}, Case{pi / 2, "storm-from-ahead"},
                         Case{0.0f, "storm-from-left"}, Case{pi, "storm-from-right"}}) {
        world.edit<render::OrbitCamera>(camera)->yaw = c.turn - direction;
        // The wave ends at 5 + 3600 = 3605 s. With 29.2 s left the line must say 30, so the
        // remaining time is rounded up.
        world.edit_resource<RaceClock>().elapsed = 3605.0f - 29.2f;
        storm.app.update();
        const auto texts = world.query<const Text>();
        // One text in the whole world means the line is updated in place and not spawned again
        // every frame.
        ASSERT_EQ(texts.count(), 1u);
        EXPECT_EQ(texts.first()->value,
                  translate("storm-line-wind",
                            {{"what", translate("storm-rain-name")}, {"from", translate(c.from)}, {"left", 30.0}}))
            << c.from;
    }
}

} // namespace
} // namespace halvoria::race
