/*
 * Checks how a bot chooses its abilities and how it steers, on three levels. The ability tests and
 * the first steering tests call the bot's functions on plain structs with no world, so a single
 * call shows the whole effect. The last two tests run a real app with the movement plugin, because
 * the fault they guard against appears only when a long frame carries a wish further than the bot
 * meant. There the bot steers first and the app then updates, once per frame.
 */
#include "combat/ability_file.hpp"
#include "course/build_job.hpp"
#include "course/testing/box_world.hpp"
#include "race/bot_abilities.hpp"
#include "race/racer_bundles.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-render/actors/testing/shapes.hpp"
#include "veldra-render/actors/units/movement_plugin.hpp"

#include <gtest/gtest.h>

namespace halvoria::race {
namespace {

// Built on the first call and then shared, so the tests that use it pay for one layout. It is
// const because a change would reach the tests after it.
const course::Course& kristallsee() {
    static const course::Course course = build_course(course::BuiltFrom::level(course::SiteId::Kristallsee),
                                                      course::box_world(course::SiteId::Kristallsee))
                                             .value();
    return course;
}

const combat::AbilityList& abilities() {
    static const combat::AbilityList list{combat::load_ability_file()};
    return list;
}

/// One bot, its abilities and the rivals around it, outside any world.
struct Fixture {
    // The height of 10 is what the rivals' heights in the tests are measured against.
    Fixture() { transform.translation = Vec3(0.0f, 10.0f, 0.0f); }

    // The body refers to the fixture's own members, which is how a test reads the effect of a call
    // afterwards. The fixture must therefore outlive it.
    BotBody body(float dt = 1.0f / 60.0f) { return {Entity{1, 1}, bot, racer, unit, transform, dt}; }
    BotKit kit(float elapsed = 30.0f, float aggression = 1.0f) {
        return {abilities(), loadout, cooldowns, buffs, intent, aggression, elapsed};
    }

    Bot bot{.rng = Xorshift32{99}};
    Racer racer{.skill = 1.0f};
    render::Unit unit;
    Transform transform;
    // A wish names a slot, 0 to 3, and not the ability in it. The tests swap a single slot to
    // change what the bot can do: slot 2 holds the attack, and slot 3 the circle or the rescue.
    combat::Loadout loadout{{0, 1, 5, 19}};
    combat::Cooldowns cooldowns;
    combat::Buffs buffs;
    combat::Intent intent;
};

TEST(BotAbilities, PushAndAttackOnlyAfterTheTruceAndWithAggression) {
    const std::vector<Rival> crowd{{Entity{2, 1}, Vec3(1.0f, 10.2f, 0.0f), 3}};
    struct Case {
        float elapsed;
        float aggression;
        std::optional<std::uint8_t> slot;
    };
    // The first case falls within the truce at 10 s, the second is past it but has no aggression,
    // and only the third may act.
    for (const Case c : {Case{10.0f, 1.0f, std::nullopt}, Case{30.0f, 0.0f, std::nullopt}, Case{30.0f, 1.0f, 2}}) {
        Fixture bot;
        // With a long enough frame every chance is taken; the attack's wish overrides the shove's.
        bot.racer.best = 2;
        push_and_attack(bot.body(1000.0f), bot.kit(c.elapsed, c.aggression), crowd);
        EXPECT_EQ(bot.intent.slot, c.slot) << c.elapsed << " " << c.aggression;
    }

    Fixture blinker;
    // Slot 2 now holds the same ability as slot 1, so nothing is left to override the shove in
    // slot 0.
    blinker.loadout.slots[2] = 1;
    push_and_attack(blinker.body(1000.0f), blinker.kit(), crowd);
    EXPECT_EQ(blinker.intent.slot, 0) << "a blink is no attack, so the shove stays";
}

TEST(BotAbilities, PullsOnlyARivalAheadAndWellAbove) {
    // The two rises lie on either side of one metre, so the pull must be refused at 0.9 and wished
    // for at 1.1.
    for (const float rise : {0.9f, 1.1f}) {
        Fixture bot;
        bot.loadout.slots[2] = 7;
        const std::vector<Rival> ahead{{Entity{2, 1}, Vec3(5.0f, 10.0f + rise, 0.0f), 9}};
        push_and_attack(bot.body(1000.0f), bot.kit(), ahead);
        EXPECT_EQ(bot.intent.slot == 2, rise > 1.0f) << rise;
    }
}

TEST(BotAbilities, PlacesACircleOnTheFirstNodeButTheStartAndAgainTenNodesOn) {
    struct Case {
        std::optional<std::size_t> node;
        // The outer optional says whether there is a circle at all, the inner one whether that
        // circle has a node.
        std::optional<std::optional<std::size_t>> circle;
        bool places;
    };
    // With a circle on node 5, node 15 is still too near and node 16 is far enough. A circle
    // without a node counts as one at the start: 10 places nothing, 11 does. A bot without a node
    // places nothing either.
    for (const Case c :
         {Case{0, std::nullopt, false}, Case{1, std::nullopt, true}, Case{15, std::optional<std::size_t>{5}, false},
          Case{16, std::optional<std::size_t>{5}, true}, Case{10, std::optional<std::size_t>{}, false},
          Case{11, std::optional<std::size_t>{}, true}, Case{std::nullopt, std::nullopt, false}}) {
        Fixture bot;
        bot.racer.node = c.node;
        if (c.circle) bot.buffs.circle = combat::CircleSpot{.node = *c.circle};
        place_circle(bot.body(), bot.kit());
        EXPECT_EQ(bot.intent.slot == 3 && bot.intent.new_circle, c.places) << c.node.value_or(99);
    }
}

TEST(BotAbilities, AFallingBotRollsForItsRescueOncePerFlight) {
    Fixture bot;
    bot.loadout.slots[3] = 14;
    bot.unit.airborne = true;
    Vec3 facing(0.0f, 0.0f, -1.0f);
    const Vec3 goal(5.0f, 20.0f, 0.0f);
    rescue_in_air(bot.body(), bot.kit(), goal, facing);
    EXPECT_TRUE(bot.bot.rescue_tried);
    EXPECT_EQ(bot.intent.slot, 3) << "a skill of 1 always takes it";
    // The goal lies 5 m along x and 10 m up. Only the flat part counts, so the facing turns from
    // -z to +x.
    EXPECT_NEAR(facing.x, 1.0f, 1e-5f);

    // An unchanged generator proves that no second roll was made, which an empty wish alone would
    // not, since a roll can also fail.
    const Xorshift32 before = bot.bot.rng;
    bot.intent = {};
    rescue_in_air(bot.body(), bot.kit(), goal, facing);
    EXPECT_EQ(bot.bot.rng, before);
    EXPECT_FALSE(bot.intent.slot);
}

/// A jump step with no trap on it or before it.
std::size_t plain_jump_node() {
    const course::Course& course = kristallsee();
    // The bounds keep the node off the start and leave at least two nodes after it, so that the
    // goal, node + 1, is not the last one.
    for (std::size_t node = 2; node + 2 < course.route.size(); ++node) {
        const bool trapped = std::ranges::any_of(course.traps, [&](const course::CourseTrap& trap) {
            // For node 5 this rules out traps on nodes 4, 5 and 6. The 1 is added to the trap's
            // node and not taken from the other, since unsigned numbers would wrap below zero.
            return trap.node + 1 >= node && trap.node <= node + 1;
        });
        if (!course.route[node].walk && !trapped) return node;
    }
    // Zero means that none was found; the search starts at 2, so it can't be mistaken for a
    // result.
    return 0;
}

TEST(BotSteering, AGoodBotHesitatesLittleAndSeldomTakesOffEarly) {
    const std::size_t node = plain_jump_node();
    ASSERT_NE(node, 0u);
    const BotView view{.course = kristallsee()};
    int early = 0;
    for (std::uint32_t seed = 1; seed <= 400; ++seed) {
        Fixture bot;
        bot.racer.skill = 0.97f;
        bot.racer.node = node;
        bot.bot.rng = Xorshift32{seed};
        bot.transform.translation = kristallsee().route[node].position + Vec3(0.0f, 0.05f, 0.0f);
        steer_on_ground(bot.body(), view);
        ASSERT_EQ(bot.bot.goal, node + 1);
        // The call has already taken its own frame off the pause, so the frame is added back
        // before the pause is held against its range of 0.25 to 0.277 s.
        EXPECT_LE(bot.bot.hesitate + 1.0f / 60.0f, 0.277f + 1e-5f);
        EXPECT_GE(bot.bot.hesitate + 1.0f / 60.0f, 0.25f);
        // An early takeoff slips by 0.3 to 1.5, so 0.2 parts it from the ordinary small slips.
        if (bot.bot.takeoff_slip > 0.2f) {
            ++early;
            EXPECT_GE(bot.bot.takeoff_slip, 0.3f);
            EXPECT_LE(bot.bot.takeoff_slip, 1.5f);
        }
        EXPECT_EQ(bot.unit.state, render::UnitState::Standing);
    }
    // One in a hundred would be about 4 of the 400 seeds; 20 leaves room for chance.
    EXPECT_LT(early, 20) << "about one step in a hundred";
}

TEST(BotSteering, StandsAtTheLastNodeAndJumpsWhenStalled) {
    const course::Course& course = kristallsee();
    const BotView view{.course = course};
    Fixture last;
    last.racer.node = course.route.size() - 1;
    last.transform.translation = course.route.back().position + Vec3(0.0f, 0.05f, 0.0f);
    // Set to walking so that standing afterwards must come from the call.
    last.unit.state = render::UnitState::Walking;
    steer_on_ground(last.body(), view);
    EXPECT_EQ(last.unit.state, render::UnitState::Standing);

    Fixture stuck;
    stuck.racer.node = 3;
    stuck.bot.stall_key = 4;
    // One frame more makes about 8.007 s, which takes the stall past eight seconds. The bot then
    // drops its goal, jumps and starts the count again.
    stuck.bot.stall_time = 7.99f;
    stuck.bot.goal = 4;
    stuck.transform.translation = course.route[3].position + Vec3(0.0f, 0.05f, 0.0f);
    steer_on_ground(stuck.body(), view);
    EXPECT_FALSE(stuck.bot.goal);
    EXPECT_TRUE(stuck.unit.airborne);
    EXPECT_EQ(stuck.bot.stall_time, 0.0f);
}

TEST(BotSteering, SteersAtFullSpeedHoweverNearItsPoint) {
    // The unit keeps a direction shorter than 1 as it is, which would walk a bot slowly onto every carrot.
    for (const Vec3& way : {Vec3(0.1f, 0.3f, 0.0f), Vec3(0.0f, 0.0f, 40.0f)}) {
        Fixture bot;
        bot.body().steer(way, render::run_gait);
        EXPECT_EQ(bot.unit.state, render::UnitState::Walking);
        EXPECT_NEAR(length(bot.unit.direction), 1.0f, 1e-6f) << way.x << " " << way.z;
        EXPECT_EQ(bot.unit.direction.y, 0.0f);
    }
    Fixture still;
    still.unit.state = render::UnitState::Walking;
    // Without its height this way has length zero and can't be scaled to 1.
    still.body().steer(Vec3(0.0f, 1.0f, 0.0f), render::run_gait);
    EXPECT_EQ(still.unit.state, render::UnitState::Standing) << "straight up is no way to go";
}

/// A racer on or above a stone whose top is at height 10 and which reaches a quarter metre to either side of the
/// origin, with the sea floor far below, in frames of `step` seconds.
struct StoneRun {
    explicit StoneRun(double step) : app(RunMode::headless(step)) {
        app.add_plugin<render::UnitMovementPlugin>();
        app.world().spawn(Transform{},
                          render::testing::box_collider(Vec3(-0.25f, 9.0f, -0.25f), Vec3(0.25f, 10.0f, 0.25f)));
        app.world().spawn(Transform{},
                          render::testing::box_collider(Vec3(-20.0f, -1.0f, -20.0f), Vec3(20.0f, 0.0f, 20.0f)));
        // It starts at the origin, on the sea floor beneath the stone; place() then lifts it to
        // where a test needs it.
        racer = app.world().spawn(Transform{}, racer_unit(), render::FollowGround{});
        app.world().flush();
        app.update();
    }

    // Refers to the racer's components in the world, so steering acts on the unit that the next
    // update moves. The tests make a new one for each frame.
    BotBody body() {
        World& world = app.world();
        return {racer,
                bot,
                state,
                *world.edit<render::Unit>(racer),
                *world.edit<Transform>(racer),
                static_cast<float>(world.resource<GameClock>().delta())};
    }
    const render::Unit& unit() { return *app.world().get<render::Unit>(racer); }
    Vec3 position() { return app.world().get<Transform>(racer)->translation; }
    void place(Vec3 at) {
        app.world().edit<Transform>(racer)->translation = at;
        app.world().edit<render::Unit>(racer)->come_to_rest();
    }

    App app;
    Entity racer;
    Bot bot;
    Racer state;
};

TEST(BotSteering, ALongFrameEndsAtTheAimInsteadOfRunningOnOverTheEdge) {
    // A frame of a quarter second at the run is 1.75 m, beyond the edge of the stone from anywhere on it.
    for (const double step : {1.0 / 60.0, 0.1, 0.25}) {
        StoneRun run(step);
        // The aim is 0.4 m away and the edge only 5 cm beyond it.
        run.place(Vec3(0.0f, 10.0f, -0.2f));
        const Vec3 aim(0.0f, 10.0f, 0.2f);
        // One second of race whatever the step: four frames of 0.25 s or ten of 0.1 s.
        for (int frame = 0; frame * step < 1.0; ++frame) {
            const Vec3 way = aim - run.position();
            if (horizontal_distance(aim, run.position()) > 0.01f)
                run.body().steer_within(way, horizontal_distance(aim, run.position()), render::run_gait);
            else
                run.body().stand();
            run.app.update();
        }
        EXPECT_FALSE(run.unit().airborne) << step;
        EXPECT_LT(horizontal_distance(run.position(), aim), 0.02f) << step;
    }
}

TEST(BotSteering, ALongFrameInWhichTheBotLandsEndsOnItsGoal) {
    // It comes down on the stone's near half late in a frame of a quarter second, and over the frame's rest it would
    // run on at the wish that it had in the air.
    course::Course course;
    // Two nodes are enough: the racer has left node 0, and its goal, node 1, is the middle of the
    // stone.
    course.route.resize(2);
    course.route[1].position = Vec3(0.0f, 10.0f, 0.0f);
    for (const double step : {1.0 / 60.0, 0.25}) {
        StoneRun run(step);
        // At 7 m/s a frame of 0.25 s covers 1.75 m, from -1.21 to 0.54, past the far edge at 0.25.
        // The near edge is passed after 0.96 m, about 0.14 s into the frame.
        run.place(Vec3(0.0f, 10.275f, -1.21f));
        {
            render::Unit& unit = *run.app.world().edit<render::Unit>(run.racer);
            unit.airborne = true;
            unit.state = render::UnitState::Walking;
            unit.direction = Vec3(0.0f, 0.0f, 1.0f);
            unit.air_velocity = Vec3(0.0f, 0.0f, 7.0f);
        }
        run.bot.goal = 1;
        run.state.node = 0;
        for (int frame = 0; frame * step < 1.0; ++frame) {
            if (run.unit().airborne)
                steer_in_air(run.body(), course);
            else
                run.body().stand();
            run.app.update();
        }
        EXPECT_FALSE(run.unit().airborne) << step;
        EXPECT_NEAR(run.position().y, 10.0f, 1e-3f) << step;
        EXPECT_LT(std::abs(run.position().z), 0.25f) << step << ": on its heel at the edge";
    }
}

} // namespace
} // namespace halvoria::race
