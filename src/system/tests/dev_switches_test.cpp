/*
 * Drives the developer switches, which are read from environment variables, and checks what they
 * do to a world and to the log. A test holds a variable with ScopedEnv for the length of a scope,
 * runs the system through an App or a World, and then reads components, resources or captured log
 * lines. The teleport tests share a fixture and depend on the order of updates, since a switch
 * that has acted stays spent for that App. The value parser and the floor probe are plain
 * functions and are called directly.
 */
#include "system/dev_switches.hpp"

#include <gmock/gmock.h>

#include "veldra-base/testing/log_capture.hpp"
#include "veldra-base/testing/scoped_env.hpp"

namespace halvoria {
namespace {

TEST(DevSwitches, TheTeleportSwitchNamesATimeAndARouteNode) {
    // The part before the colon is the race time in seconds and the part after it the index of the
    // node. A plus sign before the index is accepted, while a minus sign, a second colon or an
    // empty part makes the whole value nullopt.
    EXPECT_EQ(teleport_switch_of("12.5:40")->node, 40u);
    EXPECT_EQ(teleport_switch_of("12.5:40")->seconds, 12.5f);
    EXPECT_EQ(teleport_switch_of("0:+3")->node, 3u);
    for (const std::string_view wrong : {"12.5", "x:4", "1:-4", "1:4:5", ":"})
        EXPECT_EQ(teleport_switch_of(wrong), std::nullopt) << wrong;
}

class Teleport : public testing::Test {
protected:
    Teleport() {
        course::Course course;
        // Three nodes give the indices 0 to 2, so 2 is the last that exists and 3 the first beyond
        // the end. Both tests of this fixture rest on that.
        course.route.resize(3);
        course.route[2].position = Vec3(5, 20, -3);
        app.insert_resource(std::move(course)).insert_resource(race::RaceClock{}).add(Update, dev_teleport);
        // The player starts in the air and falling, so that a test can see the teleport clear
        // both. The bot has the same components but is not the player, and must stay where it is.
        player = world.spawn(race::Racer{.best = 1, .is_player = true},
                             render::Unit{.vertical_speed = -9, .airborne = true});
        bot = world.spawn(race::Racer{}, render::Unit{});
    }

    App app;
    // This refers into `app`, so it has to stay declared after it.
    World& world = app.world();
    Entity player, bot;
};

TEST_F(Teleport, PutsThePlayerOnTheNodeOnceTheRaceTimeHasCome) {
    const ScopedEnv teleport("HALVORIA_DEV_TELEPORT", "1.5:2");
    // The race clock still stands at 0, short of the 1.5 seconds asked for, so this update must
    // leave the player at the origin.
    app.update();
    EXPECT_EQ(world.get<Transform>(player)->translation, Vec3(0));
    world.edit_resource<race::RaceClock>().elapsed = 1.5f;
    const LogCapture log;
    app.update();
    // The player is set 0.1 above the node's own height of 20.
    EXPECT_EQ(world.get<Transform>(player)->translation, Vec3(5, 20.1f, -3));
    EXPECT_FALSE(world.get<render::Unit>(player)->airborne);
    EXPECT_EQ(world.get<render::Unit>(player)->vertical_speed, 0);
    EXPECT_EQ(world.get<Transform>(bot)->translation, Vec3(0));
    EXPECT_EQ(log.messages(), std::vector<std::string>{"dev: teleport to point 2 (best 1)"});

    // The clock still reads 1.5 and the variable is still set, so a switch that could act twice
    // would move the player again here.
    world.edit<Transform>(player)->translation = Vec3(0);
    app.update();
    EXPECT_EQ(world.get<Transform>(player)->translation, Vec3(0));
}

TEST_F(Teleport, ANodeBeyondTheRouteUsesTheSwitchUp) {
    {
        // The time 0 has come at once, but node 3 is past the end of the route, so the attempt
        // moves nobody and still spends the switch. The value 0:2 below would be valid in a fresh
        // App and has no effect in this one.
        const ScopedEnv teleport("HALVORIA_DEV_TELEPORT", "0:3");
        app.update();
    }
    const ScopedEnv teleport("HALVORIA_DEV_TELEPORT", "0:2");
    app.update();
    EXPECT_EQ(world.get<Transform>(player)->translation, Vec3(0));
}

TEST(DevSwitches, AutostartGoesBackToTheMenuOnTheSecondSite) {
    // Matching of `again` minds the case, so `Again` presses nothing. Site names match in either
    // case for plain letters, as DIRAZUD shows, but the capital Ü is not matched with ü. A name
    // that finds no site still presses Menu and ends on Fennhalde.
    const struct {
        std::optional<std::string> autostart, site;
        bool pressed;
        course::SiteId site_after;
    } cases[] = {
        {"again", "dalaran", true, course::SiteId::Fennhalde},
        {"again", "DIRAZUD", true, course::SiteId::Dirazud},
        {"again", "verheerte küste", true, course::SiteId::Kueste},
        {"again", "VERHEERTE KÜSTE", true, course::SiteId::Fennhalde},
        {"again", "Himmelsleiter", true, course::SiteId::Fennhalde},
        {"Again", "Dirazud", false, course::SiteId::Fennhalde},
    };
    for (const auto& [autostart, site, pressed, site_after] : cases) {
        const ScopedEnv autostart_switch("HALVORIA_AUTOSTART", autostart);
        const ScopedEnv site_switch("HALVORIA_SITE2", site);
        World world;
        world.insert_resource(UiActions{});
        world.insert_resource(RaceChoice{});
        world.run(autostart_again);
        EXPECT_EQ(world.resource<UiActions>().contains(Action::Menu), pressed) << *site;
        EXPECT_EQ(world.resource<RaceChoice>().site, site_after) << *site;
    }
}

TEST(DevSwitches, ACleanScreenHidesEveryInterfaceRootAndNothingElse) {
    App app;
    app.add(Update, clean_screen);
    World& world = app.world();
    const Entity root = world.spawn(Style{});
    const Entity child = world.spawn(Style{});
    world.commands().entity(child).set_parent(root);
    const Entity model = world.spawn(Transform{});
    // The parent is set by a queued command, which must be applied before the update, or the child
    // would still count as a root.
    world.flush();
    app.update();
    EXPECT_EQ(*world.get<Visibility>(root), Visibility::Inherited);
    const ScopedEnv clean("HALVORIA_CLEAN", "");
    app.update();
    EXPECT_EQ(*world.get<Visibility>(root), Visibility::Hidden);
    // The child's own value is left alone, because it inherits being hidden from its root.
    EXPECT_EQ(*world.get<Visibility>(child), Visibility::Inherited);
    EXPECT_EQ(world.get<Visibility>(model), nullptr);
}

TEST(DevSwitches, AProbeRingFindsTheHighestFloorInEachDirection) {
    render::WorldCollision collision;
    // A floor 20 across round the middle, and a roof above the 150 that the search reaches up.
    const Vec3 a(-10, 3, -10), b(10, 3, -10), c(10, 3, 10), d(-10, 3, 10);
    const std::vector<render::Triangle> floor{
        {a, c, b}, {a, d, c}, {a + Vec3(0, 400, 0), c + Vec3(0, 400, 0), b + Vec3(0, 400, 0)}};
    collision.insert(Entity{}, floor);
    const Vec3 middle(0, 1, 0);
    // At distance 0 the probes all fall on the middle, and find the floor at 3 although they start
    // from 1, below it. At 40 they land outside the square, which ends 10 from the middle, and a
    // dash stands for no floor.
    EXPECT_THAT(probe_ring(middle, 0, collision), testing::Each("3.0"));
    EXPECT_THAT(probe_ring(middle, 40, collision), testing::Each("-"));
}

TEST(DevSwitches, SlowFramesAndTheFrameRateAreLoggedUnderTheSwitch) {
    // Each frame lasts 95 ms, so 22 frames make 2.09 seconds. That yields 22 slow frame lines but
    // one summary, whose rate of 1 / 0.095 = 10.5 is shown rounded as 11.
    App app(RunMode::headless(0.095));
    app.init_state(Phase::Racing).add(Update, log_frames);
    const LogCapture log;
    app.update(3);
    EXPECT_THAT(log.messages(), testing::IsEmpty());
    const ScopedEnv frames("HALVORIA_FRAMES", "");
    app.insert_resource(race::RaceClock{.countdown = -2.0f});
    app.update(22);
    EXPECT_EQ(log.count("slow frame 95 ms: Racing at "), 22);
    EXPECT_TRUE(log.contains("countdown Some(-2.0), 0 pipelines building"));
    EXPECT_EQ(log.count("frames Racing: 11 fps, slowest 95.0 ms"), 1);
}

} // namespace
} // namespace halvoria
