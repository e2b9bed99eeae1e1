/*
 * Checks how a race is set up and how its countdown begins. The tests at the top fill a bare world
 * with the resources a race start needs, run start_racers, flush, and then read the racers, rules
 * and clock it leaves behind. The Racers tests build bots directly with new_bot_racer to pin down
 * skill, looks and the order of random draws. The countdown tests drive a whole headless app frame
 * by frame and look at when the countdown gets a value and what the player's racer does after it.
 */
#include "base/profile.hpp"
#include "combat/ability_file.hpp"
#include "course/queries.hpp"
#include "race/race_systems.hpp"
#include "race/racer_bundles.hpp"
#include "race/testing/headless_race.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-engine/render/status.hpp"
#include "veldra-render/actors/units/player_control.hpp"

#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

namespace halvoria::race {
namespace {

// A world ready for start_racers. A test builds it, changes or adds resources if it needs to, and
// only then calls run, since the start reads what is there at that moment.
struct Start {
    explicit Start(Mode mode, Settings settings = {}) {
        world.insert_resource(course::Course(course_of()));
        world.insert_resource(RaceChoice{.mode = mode, .site = course::SiteId::Kristallsee});
        world.insert_resource(std::move(settings));
        world.insert_resource(profile::Profile{});
        world.insert_resource(combat::AbilityList{combat::load_ability_file()});
        world.insert_resource(Racers{});
        world.insert_resource(RaceClock{});
        // The three pushes and the old feed line are leftovers of an earlier race; a start has to
        // clear both, and a default value here could not show that.
        world.insert_resource(RaceStats{.pushes = 3});
        world.insert_resource(Feed{{{"old line"}}});
        world.insert_resource(RaceRules{});
        world.insert_resource(Aggression{});
    }

    // Built once and kept for the whole test program, because every Start needs the same course;
    // each world gets its own copy.
    static const course::Course& course_of() {
        static const course::Course course = build_course(course::BuiltFrom::level(course::SiteId::Kristallsee),
                                                          course::box_world(course::SiteId::Kristallsee))
                                                 .value();
        return course;
    }

    void run() {
        world.run(start_racers);
        // Entities spawned through commands exist only after the flush, so the lists and
        // components are read after it.
        world.flush();
    }

    // Keeps the order of the Racers list, which the rating checks rely on. The pointers lead into
    // this world's components, so they must not outlive the Start.
    std::vector<const Racer*> bots() {
        std::vector<const Racer*> found;
        for (const Entity racer : world.resource<Racers>().list)
            if (world.get<Bot>(racer)) found.push_back(world.get<Racer>(racer));
        return found;
    }

    App app;
    // A reference into app, so app has to be declared first: members are initialised in the order
    // of their declaration.
    World& world = app.world();
};

TEST(RaceStart, ShapesTheFieldByModeAndSettings) {
    struct Case {
        Mode mode;
        std::uint8_t rivals;
        std::size_t bots;
        bool attacks;
        bool rated;
        float limit;
        bool storm;
        bool weather = true;
    };
    // The rival count is held between 1 and 5 in Wettkampf: 0 gives one bot and 9 gives five. Solo
    // and Endlos ignore it and stay without bots, and Wochenturm brings five even when 1 is asked
    // for. A storm needs both attacks and the weather setting, so the second Wettkampf case has
    // none.
    for (const Case c :
         {Case{Mode::Wettkampf, 0, 1, true, true, 900.0f, true},
          Case{Mode::Wettkampf, 9, 5, true, true, 900.0f, false, false},
          Case{Mode::Solo, 5, 0, false, false, 900.0f, false}, Case{Mode::Endlos, 5, 0, false, false, infinity, false},
          Case{Mode::Wochenturm, 1, 5, true, false, 900.0f, true}}) {
        Start start(c.mode, Settings{.rival_count = c.rivals, .weather = c.weather});
        start.run();
        EXPECT_EQ(start.bots().size(), c.bots) << enum_name(c.mode);
        const RaceRules& rules = start.world.resource<RaceRules>();
        // The player counts as a racer too, so one bot makes two.
        EXPECT_EQ(rules.racers, c.bots + 1);
        EXPECT_EQ(rules.attacks, c.attacks);
        EXPECT_EQ(rules.rated, c.rated);
        EXPECT_EQ(start.world.resource<Aggression>().value, c.attacks ? 1.0f : 0.0f);
        EXPECT_EQ(start.world.resource<RaceClock>().limit, c.limit);
        EXPECT_EQ(start.world.resource<RaceStats>().pushes, 0u);
        EXPECT_TRUE(start.world.resource<Feed>().lines.empty());
        // The seed doubles as the sign that a storm is coming: it is empty when the race stays
        // calm.
        EXPECT_EQ(rules.seed.has_value(), c.storm) << enum_name(c.mode) << " with weather " << c.weather;
    }
}

TEST(RaceStart, PutsThePlayerInTheMiddleOfTheFrontRowAndNamesEveryBotOnce) {
    Start start(Mode::Wettkampf, Settings{.rivals = 2, .bot_strengths = {0, 1}});
    start.run();
    const course::Course& course = Start::course_of();
    const std::vector<Entity>& racers = start.world.resource<Racers>().list;
    // One player and five bots; the checks below index up to racers[4] and bots[4], so a shorter
    // list must stop the test here.
    ASSERT_EQ(racers.size(), 6u);
    const auto spot = [&](Entity racer) { return start.world.get<Transform>(racer)->translation; };
    EXPECT_EQ(spot(racers[0]), course::start_spot(course, 2));
    // Counts the racers whose place equals the slot's. With six racers, the player on slot 2 and
    // exactly one on each of the others, no slot is shared or left empty.
    for (const std::size_t slot : {0, 1, 3, 4, 5})
        EXPECT_EQ(std::ranges::count(racers, course::start_spot(course, slot), spot), 1) << slot;

    // A set drops duplicates, so five bots with a repeated name would leave fewer than five
    // entries.
    std::set<std::string> names;
    for (const Racer* bot : start.bots())
        names.insert(bot->name);
    EXPECT_EQ(names.size(), 5u);
    // Easy, normal, then hard for the bots that the list leaves out, each within 180 of its mark.
    const std::vector<const Racer*> bots = start.bots();
    // The first two ranges, 920 to 1280 and 1320 to 1680, do not touch, so a bot that took its
    // neighbour's strength would fail. The last bot stands well past the two entries of the list.
    EXPECT_NEAR(bots[0]->rating, 1100, 180);
    EXPECT_NEAR(bots[1]->rating, 1500, 180);
    EXPECT_NEAR(bots[4]->rating, 1850, 180);
    EXPECT_TRUE(start.world.get<Racer>(racers[0])->is_player);
}

TEST(RaceStart, ADeveloperStartNodeMovesThePlayerUpTheRoute) {
    // A leading plus is accepted; a word and a number beyond the end of the route are both
    // ignored, and the racer starts without a node.
    for (const std::string_view node : {"+7", "x", "99999"}) {
        // Has to be in place before run, and is undone at the end of each pass so that the next
        // value starts afresh.
        const ScopedEnv start_node("HALVORIA_START_NODE", std::string(node));
        Start start(Mode::Solo);
        start.run();
        const Entity player = start.world.resource<Racers>().list[0];
        const Racer& racer = *start.world.get<Racer>(player);
        if (node == "+7") {
            EXPECT_EQ(racer.node, 7u);
            // The best point moves along with the node, so the racer counts as having come this
            // far already.
            EXPECT_EQ(racer.best, 7u);
            // The racer is set 0.1 above the node's own position, not into it.
            EXPECT_EQ(start.world.get<Transform>(player)->translation,
                      Start::course_of().route[7].position + Vec3(0.0f, 0.1f, 0.0f));
        } else {
            EXPECT_FALSE(racer.node) << node;
        }
    }
}

/// The bots of a race, each by name, rating, hero and first draw, and its storm.
struct Field {
    std::vector<std::tuple<std::string, std::int32_t, std::size_t, float>> bots;
    std::optional<std::uint64_t> storm;
    // Compares the floats exactly, which is wanted here: the same seed must give the same draws to
    // the last bit.
    bool operator==(const Field&) const = default;
};

TEST(RaceStart, AGivenRaceSeedMeetsTheSameRivalsWhenEverTheRaceStarts) {
    // Starts a race with the given seed at the given clock time and returns what the seed may
    // influence. No value stands for a variable that is not set.
    const auto field_at = [](std::optional<std::string> seed, double seconds) {
        const ScopedEnv given("HALVORIA_RACE_SEED", std::move(seed));
        Start start(Mode::Wettkampf);
        // The clock moves before the start, because the start takes its seed from it when no
        // readable one is given.
        start.world.edit_resource<RealClock>().advance(seconds);
        start.run();
        Field field{.bots = {}, .storm = start.world.resource<RaceRules>().seed};
        for (const Entity racer : start.world.resource<Racers>().list) {
            // The player's racer has no Bot and is left out, so the field holds rivals alone.
            if (const Bot* bot = start.world.get<Bot>(racer))
                field.bots.emplace_back(start.world.get<Racer>(racer)->name, start.world.get<Racer>(racer)->rating,
                                        start.world.get<HeroOf>(racer)->hero, bot->hesitate);
        }
        return field;
    };
    EXPECT_EQ(field_at("4711", 3.2), field_at("4711", 41.9));
    // One differing bot or a different storm is enough for the fields to be unequal. The clock is
    // the same on both sides, so the difference comes from the seed.
    EXPECT_NE(field_at("4711", 3.2), field_at("4712", 3.2));
    // Without a readable seed the clock decides.
    for (const std::optional<std::string>& unread : {std::optional<std::string>(), std::optional<std::string>("x")})
        EXPECT_NE(field_at(unread, 3.2), field_at(unread, 41.9));
}

TEST(RaceStart, AGroupRaceSeatsItsFirstSixPlayersAndOnlyTheLeaderAddsBots) {
    online::NetRace group{.leader = 1, .me = 3, .bots = 2, .minutes = 4.0f, .attacks = true, .active = true};
    // Eight players, two more than get a seat. The names carry a tag, as in P1#121, which is cut
    // off for display.
    for (std::uint64_t id = 1; id <= 8; ++id)
        group.players.push_back({.name = fmt::format("P{}#12{}", id, id), .id = id});
    // The choice says Solo, yet the rules below come from the group: attacks are on, and four
    // minutes make a limit of 240 seconds.
    Start start(Mode::Solo);
    start.world.insert_resource(group);
    start.run();
    const RaceRules& rules = start.world.resource<RaceRules>();
    // All eight players and the two bots are counted here, although fewer of them are seated on
    // this machine.
    EXPECT_EQ(rules.racers, 10u);
    EXPECT_FALSE(rules.rated);
    EXPECT_TRUE(rules.attacks);
    EXPECT_FALSE(rules.seed) << "the group agreed on calm weather";
    EXPECT_TRUE(start.bots().empty()) << "the leader's game adds the bots";
    EXPECT_EQ(start.world.resource<RaceClock>().limit, 240.0f);
    const Entity player = start.world.resource<Racers>().list[0];
    // The local player has id 3 and is third in the group's list, hence slot 2, even though its
    // racer comes first in Racers.
    EXPECT_EQ(start.world.get<Transform>(player)->translation, course::start_spot(Start::course_of(), 2));

    // A second step after the start: it adds the other seated players behind the local racer,
    // which stays at the front of the list.
    start.world.run(spawn_group_racers);
    start.world.flush();
    const std::vector<Entity>& racers = start.world.resource<Racers>().list;
    ASSERT_EQ(racers.size(), 6u);
    EXPECT_EQ(start.world.get<online::NetIndex>(player)->index, 0u);
    std::vector<std::string> names;
    // Begins at 1 to pass over the local player; P3 is missing from the expected names for the
    // same reason, and P7 and P8 found no seat.
    for (std::size_t index = 1; index < racers.size(); ++index) {
        names.push_back(start.world.get<Racer>(racers[index])->name);
        EXPECT_TRUE(start.world.get<online::RemoteRacer>(racers[index]));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"P1", "P2", "P4", "P5", "P6"}));
}

TEST(Racers, BotsPlayByTheirRatingAndWrapAroundTheHeroes) {
    struct Case {
        std::int32_t rating;
        float skill;
    };
    // The cases fit (rating - 1000) / 1700 held between 0.25 and 0.97: 1000 would give 0 and is
    // raised, 1425 gives exactly 0.25, and 3000 would give about 1.18 and is lowered.
    for (const Case c : {Case{1000, 0.25f}, Case{1425, 0.25f}, Case{2000, 1000.0f / 1700.0f}, Case{3000, 0.97f}})
        EXPECT_FLOAT_EQ(skill_of(c.rating), c.skill) << c.rating;

    App app;
    const combat::AbilityList abilities{combat::load_ability_file()};
    const Entity bot =
        new_bot_racer(app.world().commands(), nullptr, abilities, Transform{}, {.name = "Bo", .hero = 30, .seed = 8});
    const Entity murloc = new_bot_racer(app.world().commands(), nullptr, abilities, Transform{}, {.hero = 24});
    app.world().flush();
    // HeroOf keeps the number as given, while the mount is looked up after wrapping: 30 lands on
    // entry 1, as it does in a list of 29 heroes.
    EXPECT_EQ(app.world().get<HeroOf>(bot)->hero, 30u);
    EXPECT_EQ(app.world().get<Racer>(bot)->mount, heroes[1].mount());
    const auto* look = std::get_if<render::CharacterLook>(&app.world().get<render::ModelRequest>(bot)->form);
    // The form is a variant, so the pointer is null when the request holds another kind of look;
    // the checks below would then read through it.
    ASSERT_TRUE(look);
    EXPECT_EQ(look->race, 7u);
    EXPECT_TRUE(look->items.empty());
    EXPECT_EQ(app.world().get<Racer>(murloc)->mount, default_mount);
    const Bot& steering = *app.world().get<Bot>(bot);
    EXPECT_GE(steering.hesitate, 0.3f);
    EXPECT_LT(steering.hesitate, 1.3f);
    const combat::Loadout& loadout = *app.world().get<combat::Loadout>(bot);
    // A loadout stores positions in the ability list, not ids, and each position must lead to an
    // ability of that very slot.
    for (std::size_t slot = 0; slot < slot_count; ++slot)
        EXPECT_EQ(static_cast<std::size_t>(abilities.list[loadout.slots[slot]].slot), slot);
}

TEST(Racers, ASlotWithoutAbilitiesTakesTheFirstAndNoDraw) {
    combat::AbilityList all{combat::load_ability_file()};
    combat::AbilityList no_movement = all;
    // Erasing moves later abilities forward, so positions in the shortened list differ from those
    // in the full one and must be looked up in the list the bot was built from.
    std::erase_if(no_movement.list, [](const combat::AbilityDef& a) { return a.slot == combat::Slot::Movement; });
    App app;
    const Entity full = new_bot_racer(app.world().commands(), nullptr, all, Transform{}, {.seed = 5});
    const Entity gap = new_bot_racer(app.world().commands(), nullptr, no_movement, Transform{}, {.seed = 5});
    app.world().flush();
    const combat::Loadout& with = *app.world().get<combat::Loadout>(full);
    const combat::Loadout& without = *app.world().get<combat::Loadout>(gap);
    // Slot 1 is the movement slot. With nothing to choose from it falls back to position 0.
    EXPECT_EQ(without.slots[1], 0u);
    // The draw that the movement slot did not take goes to the attack slot.
    Xorshift32 random{5 | 1};
    // Two draws come before the one for the attack slot. A movement slot that drew from its empty
    // choice would make it three, and the expected attack would no longer match.
    random.next();
    random.next();
    const std::vector<std::size_t> attacks = abilities_in_slot(no_movement, 2);
    EXPECT_EQ(without.slots[2], attacks[random.index(attacks.size())]);
    EXPECT_NE(with.slots[2], 0u);
}

TEST(Countdown, StartsOnceTheRacersAreReadyAndHandsThePlayerToTheAutopilot) {
    const ScopedEnv autopilot("HALVORIA_AUTOPILOT", "1");
    auto app = testing::headless_race(course::SiteId::Kristallsee);
    World& world = app->world();
    // Models that fail count as answered; then the race waits 0.3 s.
    app->update(15);
    EXPECT_FALSE(world.resource<RaceClock>().countdown);
    // Fifteen frames are 0.25 s, short of the wait; twenty are 0.33 s, just past it.
    app->update(5);
    ASSERT_TRUE(world.resource<RaceClock>().countdown);
    app->update(4 * 60);
    EXPECT_EQ(world.resource<State<Phase>>(), Phase::Racing);
    const Entity player = world.resource<Racers>().list[0];
    // The autopilot turns the player's racer into a bot and takes the keyboard control away, so
    // that the two do not steer it together.
    EXPECT_TRUE(world.get<Bot>(player));
    EXPECT_FALSE(world.get<render::PlayerControl>(player));
}

TEST(Countdown, AutorunSwitchedOnDuringTheCountdownRunsThePlayerFromGo) {
    auto app = testing::headless_race(course::SiteId::Kristallsee);
    app->add_plugin<render::PlayerControlPlugin>();
    World& world = app->world();
    for (int frame = 0; frame < 60 && !world.resource<RaceClock>().countdown; ++frame)
        app->update();
    ASSERT_TRUE(world.resource<RaceClock>().countdown);
    // Pressed in one frame and released in the next, so the key counts as one stroke and switches
    // autorun on once, while the countdown still runs.
    world.send(KeyboardInput{.code = KeyCode::NumLock, .pressed = true});
    app->update();
    world.send(KeyboardInput{.code = KeyCode::NumLock, .pressed = false});
    for (int frame = 0; frame < 5 * 60 && world.resource<State<Phase>>() != Phase::Racing; ++frame)
        app->update();
    ASSERT_EQ(world.resource<State<Phase>>(), Phase::Racing);

    const Entity player = world.resource<Racers>().list[0];
    // A copy, not a reference, since the racer moves on during the next frames.
    const Vec3 at_go = world.get<Transform>(player)->translation;
    app->update(30);
    EXPECT_EQ(world.get<render::Unit>(player)->state, render::UnitState::Walking);
    // Half a second has passed, so more than 2 units means the racer really ran from go and did
    // not merely drift.
    EXPECT_GT(distance(world.get<Transform>(player)->translation, at_go), 2.0f);
}

TEST(Countdown, WaitsWhileTheRendererPreparesWhatIsToBeSeen) {
    auto app = testing::headless_race(course::SiteId::Kristallsee);
    World& world = app->world();
    // Puts render numbers of the test's own into the world, so that it can play a renderer that is
    // still busy.
    world.insert_resource(RenderStats{.rehearsals = 1});
    app->update(30);
    EXPECT_FALSE(world.resource<RaceClock>().countdown) << "first draws still being rehearsed";
    world.edit_resource<RenderStats>().rehearsals = 0;
    world.edit_resource<RenderStats>().pending_pipelines = 2;
    app->update(10);
    EXPECT_FALSE(world.resource<RaceClock>().countdown) << "pipelines still compiling";
    world.edit_resource<RenderStats>().pending_pipelines = 0;
    // Then 0.3 s more, of frames of a sixtieth of a second.
    app->update(17);
    EXPECT_FALSE(world.resource<RaceClock>().countdown);
    app->update(2);
    EXPECT_TRUE(world.resource<RaceClock>().countdown);
}

TEST(Countdown, WaitsForTheModelsOfThePreparedEffectsNoLongerThanItsLongestWaitAndThenLetsThemGo) {
    auto app = testing::headless_race(course::SiteId::Kristallsee);
    World& world = app->world();
    // Nothing in this test gives the effect a model, so only the longest wait can end the delay.
    const Entity effect = world.spawn(PreparedEffect{});
    app->update(60);
    EXPECT_FALSE(world.resource<RaceClock>().countdown) << "an effect's model is still on its way";
    EXPECT_TRUE(world.contains(effect));
    // With the second before, nine seconds in all: the longest wait and the short pause after it
    // have to fit into them.
    app->update(8 * 60);
    ASSERT_TRUE(world.resource<RaceClock>().countdown);
    EXPECT_FALSE(world.contains(effect)) << "gone once the curtain lifts";
}

} // namespace
} // namespace halvoria::race
