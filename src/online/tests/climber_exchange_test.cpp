/*
 * Checks what is sent about this side's climbers and what is accepted about those of others. The
 * first two tests pass OwnClimber entries through local_climber_states, local_bot_list and
 * climber_notes. The last two cover the bounds on received lists and the answers given to one
 * asker.
 */
#include "online/climber_exchange.hpp"

#include "base/racer.hpp"
#include "veldra-engine/scene/transform.hpp"
#include "veldra-render/actors/units/unit.hpp"

#include <gtest/gtest.h>

namespace halvoria::online {
namespace {

TEST(ClimberExchange, StatesAreRoundedAndSayHowTheClimberMoves) {
    const Transform place = Transform::from_xyz(1.23456f, 0.0f, -7.0004f);
    render::Unit walking;
    walking.state = render::UnitState::Walking;
    walking.direction = Vec3(3.0f, 0.0f, 0.0f);
    walking.airborne = true;
    render::Unit standing;
    render::Unit going;
    going.state = render::UnitState::GoTo;
    // From x 1.23456, z -7.0004 to this goal is (-1.23456, 11.0004), about 11.07 long, which gives
    // the direction (-0.112, 0.994) expected below.
    going.target = Vec3(0.0f, 0.0f, 4.0f);
    going.gait = render::walk_gait;
    const race::Racer racer{.name = "Ann", .best = 5, .summit = 61.25f, .height = 3.14159f, .falls = 2, .riding = 9};

    // The states keep the order of this list, so states[1] is the climber with index 2. Index 0 is
    // the player, whom local_bot_list leaves out.
    const std::vector<OwnClimber> climbers{{.index = 0, .transform = place, .unit = walking, .racer = racer},
                                           {.index = 2, .transform = place, .unit = standing, .racer = racer},
                                           {.index = 1, .transform = place, .unit = going, .racer = racer}};
    const std::vector<ClimberState> states = local_climber_states(climbers);
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(states[0].p, Vec3(1.235f, 0.0f, -7.0f));
    EXPECT_EQ(states[0].d, Vec2(1.0f, 0.0f));
    EXPECT_EQ(states[0].f, 3) << "running and airborne";
    EXPECT_EQ(states[0].h, 3.142f);
    EXPECT_EQ(states[0].fin, 61.25f) << "finish times are not rounded";
    EXPECT_EQ(states[0].ride, 9u);
    EXPECT_EQ(states[1].d, Vec2(0.0f));
    EXPECT_EQ(states[1].f, 0);
    // From the climber towards its goal, since it has no path.
    EXPECT_EQ(states[2].d, Vec2(-0.112f, 0.994f));

    const std::vector<BotEntry> bots = local_bot_list(climbers);
    ASSERT_EQ(bots.size(), 2u) << "the player is no bot";
    const std::vector<ClimberNote> notes = climber_notes(climbers);
    EXPECT_EQ(notes[1].finish, 61.25f);
}

TEST(ClimberExchange, BotsAreListedByIndex) {
    const Transform place;
    const render::Unit unit;
    const race::Racer a{.name = "A"}, b{.name = "B"}, c{.name = "C"};
    // Given in the order 3, 1, 2 and expected as 1, 2, 3, each name still with its own hero.
    const std::vector<OwnClimber> climbers{{.index = 3, .transform = place, .unit = unit, .racer = c, .hero = 3},
                                           {.index = 1, .transform = place, .unit = unit, .racer = a, .hero = 1},
                                           {.index = 2, .transform = place, .unit = unit, .racer = b, .hero = 2}};
    EXPECT_EQ(local_bot_list(climbers), (std::vector<BotEntry>{{"A", 1}, {"B", 2}, {"C", 3}}));
}

TEST(ClimberExchange, ReceivedBotsAndAnswersAreBounded) {
    std::vector<BotEntry> nine;
    for (std::uint64_t hero : {0, 29, 60, 3, 4, 5, 6, 7, 8})
        nine.push_back({std::string(70, 'x'), hero});
    // Exactly 64 bytes, which stay whole; the other names have 70 and are cut to 64.
    nine[1].name = std::string(64, 'y');
    const std::vector<BotSeat> bots = bots_from_list(nine);
    // Nine entries come in, and six are kept.
    ASSERT_EQ(bots.size(), 6u);
    // Both hero numbers fit a remainder by 29: 29 gives 0, and 60 - 2 * 29 gives 2.
    EXPECT_EQ(bots[1].hero, 0u);
    EXPECT_EQ(bots[2].hero, 2u);
    EXPECT_EQ(bots[0].name.size(), 64u);
    EXPECT_EQ(bots[1].name, std::string(64, 'y'));
    // A name cut inside a character ends before it.
    const std::vector<WasAt> answers{{.i = 0, .h = NAN, .name = "lost"},
                                     {.i = 1, .fin = INFINITY, .name = "lost"},
                                     {.i = 2, .best = 4, .h = 1.5f, .name = std::string(63, 'a') + "\xC3\xA4"}};
    const std::vector<ClimberNote> notes = notes_from_was_at(answers);
    // A height of NAN or a finish of INFINITY drops the whole answer. The third name has 65 bytes,
    // and its last character takes bytes 64 and 65, so a cut at 64 leaves 63.
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].index, 2u);
    EXPECT_EQ(notes[0].finish, -1.0f);
    EXPECT_EQ(notes[0].name, std::string(63, 'a'));
}

TEST(ClimberExchange, AnAskerHearsOnlyOfItsOwnClimbersThatWereSeen) {
    const race::Racer racer{.name = "Bo", .best = 7, .height = 2.00049f, .falls = 1};
    const RemoteRacer seen{.from = 5, .target = RemoteRacer::Pose{}, .bot = 2};
    const RemoteRacer unseen{.from = 5, .bot = 0};
    const RemoteRacer other{.from = 6, .target = RemoteRacer::Pose{}};
    const std::vector<SeenClimber> climbers{{seen, racer}, {unseen, racer}, {other, racer}};
    const std::vector<WasAt> answers = was_at_for(5, climbers);
    // Only the first entry has both the asker's number 5 and a target. Its bot number becomes i,
    // and its height of 2.00049 goes out as 2.0.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], (WasAt{.i = 2, .best = 7, .falls = 1, .h = 2.0f, .name = "Bo"}));
}

} // namespace
} // namespace halvoria::online
