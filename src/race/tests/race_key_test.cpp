/*
 * Checks the key under which a race's best time and ghost are filed, and the week arithmetic
 * behind the keys of weekly towers. Short tests call race_key, week_number and tower_week
 * directly. The long one plays a headless race around the turn of the week and follows the tower's
 * week from the rules' seed to the result, the profile and the ghost file.
 */
#include "base/built_from.hpp"
#include "base/race_clock.hpp"
#include "course/site.hpp"
#include "race/ghost_run.hpp"
#include "race/race_key.hpp"
#include "race/testing/headless_race.hpp"
#include "veldra-base/calendar.hpp"
#include "veldra-base/files.hpp"
#include "veldra-base/testing/fake_clock.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-base/testing/temp_folder.hpp"

#include <gtest/gtest.h>

namespace halvoria::race {
namespace {

TEST(RaceKey, NamesEveryKindOfRace) {
    const editor::EditorRun plain;
    const course::OwnTrack own{.name = "Mein Turm"};
    struct Case {
        RaceChoice choice;
        std::string key;
    };
    // An own course takes the place of the site in the key, except in Endlos, which has one key
    // for all courses. The week is passed in every case but shows up in the weekly tower's key
    // alone.
    for (const Case& c : {
             Case{{.mode = Mode::Solo, .site = course::SiteId::Fennhalde}, "Solo-Fennhalde"},
             Case{{.mode = Mode::Wettkampf, .site = course::SiteId::Kueste},
                  "Wettkampf-" + std::string(course::site_row(course::SiteId::Kueste).title)},
             Case{{.own_course = own, .mode = Mode::Solo}, "custom:Solo:Mein Turm"},
             Case{{.own_course = own, .mode = Mode::Wettkampf}, "custom:Wettkampf:Mein Turm"},
             Case{{.own_course = own, .mode = Mode::Endlos}, "endlos"},
             Case{{.mode = Mode::Wochenturm}, "woche-2950"},
         }) {
        EXPECT_EQ(race_key(c.choice, plain, 2950), c.key);
    }
    // A run from the editor overrides mode and site alike.
    EXPECT_EQ(race_key({.mode = Mode::Solo}, editor::EditorRun{true}, 2950), "editor");
}

TEST(RaceKey, TheWeekTurnsOnMondayAtMidnight) {
    EXPECT_EQ(week_number(0), 0u);
    // Unix time starts on a Thursday, so the first Monday comes after four days, at 345600 s. The
    // second before it still belongs to week 0.
    EXPECT_EQ(week_number(4 * seconds_per_day - 1), 0u);
    EXPECT_EQ(week_number(4 * seconds_per_day), 1u);
}

TEST(RaceKey, EveryWeeklyTowerTellsItsWeekAndNoOtherCourseDoes) {
    // The range runs from week 0 to one beyond 32 bits, so the week must come back from the seed
    // without being cut short.
    for (const std::uint64_t week : {0ull, 1ull, 2950ull, 1ull << 40})
        EXPECT_EQ(course::tower_week(course::weekly_site_seed(week)), week);
    course::BuiltFrom elsewhere = course::weekly_site_seed(2950);
    // The seed of one week with the site of the next: both have to fit before a course counts as a
    // weekly tower.
    elsewhere.site = course::weekly_site_seed(2951).site;
    EXPECT_EQ(course::tower_week(elsewhere), std::nullopt);
    EXPECT_EQ(course::tower_week(course::BuiltFrom::seeded(42, course::SiteId::Fennhalde)), std::nullopt);
    EXPECT_EQ(course::tower_week(course::BuiltFrom::level(course::SiteId::Fennhalde)), std::nullopt);
}

// Monday 00:00 UTC brings another tower. A time climbed on last week's tower belongs to it, whether the race ran past
// midnight or was started again after it on the tower still standing.
TEST(RaceKey, ATowerRaceIsFiledUnderTheWeekOfItsTowerWhenMondayComesDuringIt) {
    constexpr std::uint64_t week = 2955;
    // Week n begins on day 7n - 3 since the epoch; for week 1 that is day 4, as in the test of
    // week_number.
    constexpr auto monday = static_cast<std::int64_t>((7 * week - 3) * seconds_per_day);
    for (const std::int64_t start : {monday - 10, monday + 10}) {
        SCOPED_TRACE(start - monday);
        // Set before the race is built, so that everything in it reads this time; the app,
        // declared last of these, is also the first to go.
        FakeClock clock(start);
        const TempFolder saves;
        const ScopedEnv moved("HALVORIA_SAVES", path_text(saves.path()));
        const course::BuiltFrom tower = course::weekly_site_seed(week - 1);
        auto app = testing::headless_race(tower.site, Mode::Wochenturm);
        World& world = app->world();
        // Makes the race stand on the tower of the week before, whichever week the clock shows.
        world.insert_resource(tower);
        for (int frame = 0; frame < 10 * 60 && world.resource<State<Phase>>() != Phase::Racing; ++frame)
            app->update();
        ASSERT_EQ(world.resource<State<Phase>>(), Phase::Racing);
        // The week is mixed into the seed by exclusive or, so a seed taken from the clock's week
        // would differ in the second pass.
        EXPECT_EQ(world.resource<RaceRules>().seed, (week - 1) ^ 0x5745415448455200) << "the storm of the tower's week";

        // From 10 s before midnight this leads to 10 s after it, and from 10 s after to 30 s
        // after, so both passes finish in the new week.
        clock.advance(std::chrono::seconds(20));
        ASSERT_EQ(week_number(unix_seconds()), week);
        const course::Course& course = world.resource<course::Course>();
        Racer& player = *world.edit<Racer>(world.resource<Racers>().list[0]);
        // Puts the player on the last node of the route with the elapsed time as summit time,
        // which makes a finish without a climb.
        player.set_progress(course.route.size() - 1);
        player.summit = world.resource<RaceClock>().elapsed;
        app->update();
        world.send(KeyboardInput{.code = KeyCode::Enter, .pressed = true});
        // Allows 600 frames for the results; the assertion after the loop tells arriving from
        // running out of frames.
        for (int frame = 0; frame < 10 * 60 && world.resource<State<Phase>>() != Phase::Results; ++frame)
            app->update();
        ASSERT_EQ(world.resource<State<Phase>>(), Phase::Results);

        const std::string filed = "woche-" + std::to_string(week - 1);
        EXPECT_EQ(world.resource<RaceResult>().key, filed);
        const profile::Profile& profile = world.resource<profile::Profile>();
        EXPECT_TRUE(profile.best_times.contains(filed));
        EXPECT_FALSE(profile.best_times.contains("woche-" + std::to_string(week)));
        // The ghost is saved under the same key as the time, so the two belong to one tower.
        EXPECT_TRUE(is_file(ghost_file_path(filed)));
    }
}

TEST(RaceKey, AnOldModeNameReadsAsTheEndlessClimb) {
    // The old name is understood when read, but Endlos is written under its present name, and a
    // different case is not accepted.
    EXPECT_EQ(enum_from_name<Mode>("Hardcore"), Mode::Endlos);
    EXPECT_EQ(enum_name(Mode::Endlos), "Endlos");
    EXPECT_FALSE(enum_from_name<Mode>("hardcore"));
}

} // namespace
} // namespace halvoria::race
