/*
 * Puts a racer into a small arena with one or more traps, sets the trap time to a chosen moment of
 * the cycle, and checks who is struck, how hard, and what moves. A table covers the trap kinds one
 * by one, and later tests cover the pause after a hit, racers who are spared, slippery snow and
 * the visible parts. Two clocks matter: with the trap plugin a frame derives the trap time from
 * the race clock, while tests without the plugin set the trap time directly.
 */
#include "base/race_clock.hpp"
#include "base/streamer.hpp"
#include "combat/tests/arena.hpp"
#include "race/race_systems.hpp"
#include "veldra-render/actors/collision/collider.hpp"
#include "veldra-render/actors/collision/world_collision.hpp"
#include "veldra-render/actors/testing/shapes.hpp"
#include "veldra-render/audio/play_sound.hpp"

#include <functional>

#include <gtest/gtest.h>

namespace halvoria::combat {
namespace {

using course::CourseTrap;
using course::TrapKind;
using testing::Arena;

constexpr float near = 1e-3f;
/// Every trap below guards the step from node 2 to node 3.
constexpr std::size_t trap_node = 2;
// The course runs along -z, so node 2 lies two spacings down that axis, and `across` is at right
// angles to the way ahead.
const Vec3 trap_point(0.0f, 0.0f, -2 * testing::node_spacing);
const Vec3 across(1.0f, 0.0f, 0.0f);

void expect_near(Vec3 actual, Vec3 wanted, const char* what) {
    EXPECT_NEAR(actual.x, wanted.x, near) << what;
    EXPECT_NEAR(actual.y, wanted.y, near) << what;
    EXPECT_NEAR(actual.z, wanted.z, near) << what;
}

/// The entity that shows a piece of the line course, where the course placed it.
Entity piece_entity(Arena& arena, std::size_t piece) {
    const course::PlacedPiece& placed = arena.world.resource<course::Course>().pieces[piece];
    // `PieceIndex` is what ties the entity to the course's piece. The index must be within the
    // course's pieces.
    return arena.world.spawn(course::PieceIndex{piece}, Transform{placed.translation, placed.rotation},
                             Visibility::Inherited);
}

/// Runs one frame of the trap plugin at trap time `time`.
void run_traps(Arena& arena, float time) {
    // Goes through the race clock because the plugin overwrites the trap time in its frame; a
    // value written there directly would be lost.
    arena.world.edit_resource<race::RaceClock>().elapsed = time;
    arena.app.update();
}

struct TrapCase {
    CourseTrap trap;
    float time = 0.0f;
    Vec3 racer{0.0f};
    // Called once the arena holds the trap and the racer. It runs the systems its kind needs, so a
    // case decides for itself whether a whole frame passes.
    std::function<void(Arena&, Entity racer)> check;
    bool airborne = false;
};

void expect_struck(Arena& arena, Entity racer, TrapKind kind, Vec3 push, float lift) {
    // Feeds the current trap time back into the race clock, so the frame does not shift the moment
    // chosen by the case.
    run_traps(arena, arena.world.resource<TrapTime>().seconds);
    // Run by hand after the frame. The count of exactly 1 covers both steps, so a second strike
    // would fail the test.
    arena.world.run(trap_strikes);
    EXPECT_EQ(arena.world.resource<TrapLog>().hits.at(kind), 1u);
    EXPECT_TRUE(arena.unit(racer).airborne);
    expect_near(arena.unit(racer).air_velocity, push, "knock");
    EXPECT_NEAR(arena.unit(racer).vertical_speed, lift, near);
}

CourseTrap trap_of(TrapKind kind, float period = 2.0f) {
    // A period of 2 s makes a time easy to turn into a phase: 0.2 s is a tenth of the cycle.
    return {.kind = kind, .node = trap_node, .position = trap_point, .across = across, .period = period};
}

// The order must be that of `course::trap_kinds`; the test compares the two entry by entry. A new
// kind therefore needs a case at the same position.
std::vector<TrapCase> trap_cases() {
    CourseTrap spikes = trap_of(TrapKind::Spikes);
    CourseTrap floating = trap_of(TrapKind::Float);
    floating.reach = 3.0f;
    CourseTrap sliding = trap_of(TrapKind::Slide);
    sliding.reach = 2.0f;
    CourseTrap riding = trap_of(TrapKind::Ride);
    riding.reach = 2.5f;
    CourseTrap wind = trap_of(TrapKind::Wind);
    wind.length = 1.5f;
    CourseTrap barrel = trap_of(TrapKind::Roll);
    barrel.length = 1.5f;
    CourseTrap mount = trap_of(TrapKind::Mount);
    mount.reach = 3.0f;
    CourseTrap spin = trap_of(TrapKind::Spin);
    spin.reach = -0.9f;

    const auto moved_piece = [](Vec3 offset) {
        // Captures `offset` by value because the check is stored and called long after
        // `moved_piece` has returned.
        return [offset](Arena& arena, Entity) {
            const Entity shown = piece_entity(arena, 3);
            // At 1.4 s, which is 0.7 of the 2 s cycle, the floating, sliding and riding pieces are
            // expected at their full reach.
            run_traps(arena, 1.4f);
            const course::Course& course = arena.world.resource<course::Course>();
            ASSERT_EQ(course.moving_offsets.size(), 1u);
            // The trap sits at node 2 but moves piece 3, the one the step leads to.
            EXPECT_EQ(course.moving_offsets[0].piece, 3u);
            expect_near(course.moving_offsets[0].offset, offset, "offset");
            // The offset is added to the place in the course, which itself stays unchanged; the
            // shown entity has to follow it.
            expect_near(arena.position(shown), course.pieces[3].translation + offset, "piece");
        };
    };

    return {
        {trap_of(TrapKind::Saw), 0.0f, trap_point,
         [](Arena& arena, Entity racer) {
             // The blade hangs 0.9 above the trap point and swings towards +across.
             expect_struck(arena, racer, TrapKind::Saw, 10.0f * across, 6.0f);
         }},
        {trap_of(TrapKind::SawPad), 0.0f, trap_point,
         [](Arena& arena, Entity racer) { expect_struck(arena, racer, TrapKind::SawPad, 10.0f * across, 6.0f); }},
        {spikes, 0.2f, trap_point + 0.5f * across,
         [](Arena& arena, Entity racer) { expect_struck(arena, racer, TrapKind::Spikes, 3.0f * across, 9.5f); }},
        {trap_of(TrapKind::Fire), 0.875f, trap_point,
         [](Arena& arena, Entity racer) { expect_struck(arena, racer, TrapKind::Fire, -9.0f * across, 4.5f); }},
        {trap_of(TrapKind::Crumble), 0.0f, Vec3(0, 0, -9),
         [](Arena& arena, Entity) {
             // Added for this case so that there is a collision world to look into. The others do
             // without it.
             arena.app.add_plugin<render::CollisionPlugin>();
             const Entity shown = piece_entity(arena, 3);
             const Entity model = arena.world.spawn(
                 Transform{}, render::testing::box_collider(Vec3(-1.3f, -1, -1.3f), Vec3(1.3f, 0, 1.3f)));
             // The collider belongs to the model, a separate entity, and this link leads from the
             // piece to it. Without the link the crumbling could not reach the collider.
             arena.world.insert(shown, render::ModelSpawned{model});
             arena.app.update();
             ASSERT_TRUE(arena.world.resource<render::WorldCollision>().contains(model));
             // The 0 is the trap's position in the course's list, not the piece, which is 3.
             EXPECT_TRUE(arena.world.resource<Crumbles>().platforms.contains(0));
             EXPECT_EQ(arena.world.resource<NetLog>().crumbles, (std::vector<std::size_t>{0}));
             // One second after the step the platform must be gone from sight and from collision
             // alike; otherwise racers would stand on something invisible or bump into it.
             for (int frame = 0; frame < 60; ++frame)
                 arena.app.update();
             EXPECT_EQ(*arena.world.get<Visibility>(shown), Visibility::Hidden);
             EXPECT_FALSE(arena.world.get<render::Collider>(model)) << "nobody can stand on it";
             EXPECT_FALSE(arena.world.resource<render::WorldCollision>().contains(model));
             // 60 + 210 frames are 4.5 s, just beyond the 4.4 s after which it returns.
             for (int frame = 0; frame < 210; ++frame)
                 arena.app.update();
             EXPECT_TRUE(arena.world.get<render::Collider>(model)) << "back after 4.4 s";
             EXPECT_TRUE(arena.world.resource<render::WorldCollision>().contains(model));
         }},
        {floating, 0.0f, trap_point, moved_piece(Vec3(0, -3, 0))},
        {sliding, 0.0f, trap_point, moved_piece(2.0f * across)},
        {trap_of(TrapKind::Ice), 0.0f, trap_point,
         [](Arena& arena, Entity racer) {
             // Ice strikes nobody. It changes how the unit moves, and one frame is enough to set
             // that.
             run_traps(arena, 0.0f);
             EXPECT_EQ(arena.unit(racer).smoothing, 3.0f);
             EXPECT_TRUE(arena.unit(racer).jump_momentum);
         }},
        {wind, 0.1f, trap_point,
         [](Arena& arena, Entity racer) {
             // No frame runs in this case, so the trap time can be set directly. The racer must be
             // airborne, as a gust passes over one on the ground.
             arena.world.edit_resource<TrapTime>().seconds = 0.1f;
             // Starts with a climb of 2, so the expected 3.5 shows that the gust also lifts a
             // racer who is already rising.
             arena.world.edit<render::Unit>(racer)->vertical_speed = 2.0f;
             arena.world.run(trap_strikes);
             expect_near(arena.unit(racer).air_velocity, 4.5f * across, "gust");
             EXPECT_NEAR(arena.unit(racer).vertical_speed, 3.5f, near);
             EXPECT_EQ(arena.world.resource<TrapLog>().hits.at(TrapKind::Wind), 1u);
         },
         true},
        {barrel, 0.0f, trap_point + Vec3(0, 0, -1.5f),
         [](Arena& arena, Entity racer) {
             // It starts `length` along `ahead`, which is -z here, and throws back along +z.
             expect_struck(arena, racer, TrapKind::Roll, Vec3(0, 0, 7), 4.0f);
         }},
        {trap_of(TrapKind::Pad), 0.0f, trap_point,
         [](Arena& arena, Entity racer) {
             arena.world.run(bounce_pads);
             // The speed that carries a racer 2.5 up under a gravity of 19.29, from the root of 2
             // * 19.29 * 2.5: about 9.82.
             const float rise = std::sqrt(2.5f * 38.58f);
             // Time up plus time down from 2.5, about 0.51 s each, so 1.02 s in all. Covering the
             // 3 to the next node in that time takes about 2.95 along -z.
             const float flight = rise / 19.29f + std::sqrt(5.0f / 19.29f);
             EXPECT_NEAR(arena.unit(racer).vertical_speed, rise, near);
             expect_near(arena.unit(racer).air_velocity, Vec3(0, 0, -3.0f / flight), "arc");
             // Steering is held back for 85 % of the flight, about 0.87 s.
             EXPECT_NEAR(arena.unit(racer).air_lock, 0.85f * flight, near);
         }},
        {riding, 0.0f, trap_point, moved_piece(2.5f * across)},
        {mount, 0.0f, Vec3(0, 0, -9),
         [](Arena& arena, Entity racer) {
             // The racer brings its own mount number, and the zone makes that very number the one
             // being ridden.
             arena.world.edit<race::Racer>(racer)->mount = 14333;
             arena.world.run(race::mount_zones);
             EXPECT_EQ(arena.world.get<race::Racer>(racer)->riding, 14333u);
         }},
        {spin, 0.0f, trap_point,
         [](Arena& arena, Entity) {
             const Entity shown = piece_entity(arena, 3);
             run_traps(arena, 1.0f);
             // Clockwise seen from above: a negative turn about the up axis.
             const Quat rotation = arena.world.get<Transform>(shown)->rotation;
             // A quaternion's angle comes out without a sign, so the direction of the turn has to
             // be read from the axis. A reach of -0.9 over 1 s gives an angle of 0.9 about an axis
             // pointing down.
             EXPECT_NEAR(glm::angle(rotation), 0.9f, near);
             EXPECT_LT(glm::axis(rotation).y, 0.0f);
             // Turning is no shift, so a spinning piece is not listed among the moved ones.
             EXPECT_TRUE(arena.world.resource<course::Course>().moving_offsets.empty());
         }},
    };
}

TEST(Traps, EveryKindHasItsEffect) {
    const std::vector<TrapCase> cases = trap_cases();
    // Makes a kind without a case fail here, before the lists are compared entry by entry.
    ASSERT_EQ(cases.size(), course::trap_kinds.size());
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const TrapCase& test = cases[index];
        ASSERT_EQ(test.trap.kind, course::trap_kinds[index].kind);
        SCOPED_TRACE(course::trap_kinds[index].name);
        // A fresh arena for each case, so that hits, crumbled platforms and extra plugins do not
        // carry over.
        Arena arena;
        arena.app.add_plugin<TrapsPlugin>();
        arena.world.insert_resource(race::RaceClock{.elapsed = test.time});
        arena.world.edit_resource<course::Course>().traps = {test.trap};
        // Set to the same moment as the race clock, so checks that run a system directly and
        // checks that run a frame first start from the same time.
        arena.world.edit_resource<TrapTime>().seconds = test.time;
        const std::size_t node =
            test.trap.kind == TrapKind::Crumble || test.trap.kind == TrapKind::Mount ? trap_node + 1 : trap_node;
        const Entity racer = arena.racer(test.racer, false, node);
        arena.world.edit<render::Unit>(racer)->airborne = test.airborne;
        test.check(arena, racer);
    }
}

TEST(Traps, AHitPausesEveryTrapForASecond) {
    Arena arena;
    CourseTrap saw = trap_of(TrapKind::Saw);
    CourseTrap spikes = trap_of(TrapKind::Spikes);
    // Saw before spikes: when both could strike, the one earlier in this list does.
    arena.world.edit_resource<course::Course>().traps = {saw, spikes};
    const Entity racer = arena.racer(trap_point);
    // Its memory of hits lives as long as the system.
    arena.app.add(Update, group(trap_strikes));
    // The trap plugin is not part of this arena, so the frame leaves the trap time as set here.
    arena.world.edit_resource<TrapTime>().seconds = 10.0f;
    arena.app.update();
    EXPECT_EQ(arena.world.resource<TrapLog>().hits, (std::map<TrapKind, std::uint32_t>{{TrapKind::Saw, 1}}))
        << "only the first trap in course order";

    // Put back on the ground by hand, so that being airborne later can only come from a new
    // strike.
    arena.world.edit<render::Unit>(racer)->airborne = false;
    // 10.2 s is 0.2 s into the spikes' cycle, the moment at which they strike in the table above,
    // but also only 0.2 s after the saw's hit.
    arena.world.edit_resource<TrapTime>().seconds = 10.2f;
    arena.app.update();
    EXPECT_FALSE(arena.unit(racer).airborne) << "the spikes are out, but it was struck a moment ago";
    // 1.05 s after the first hit, so the pause is over.
    arena.world.edit_resource<TrapTime>().seconds = 11.05f;
    arena.app.update();
    EXPECT_TRUE(arena.unit(racer).airborne);
}

TEST(Traps, SomeRacersAreSpared) {
    struct Spared {
        const char* why;
        CourseTrap trap;
        float time;
        Vec3 at;
        bool airborne = false;
        bool summit = false;
    };
    CourseTrap wind = trap_of(TrapKind::Wind);
    wind.length = 1.5f;
    // Most rows change one thing about a hit that would otherwise count. The fire at 1.75 s of 4 s
    // is at the same phase, 0.4375, as 0.875 s of 2 s in the table above, so height alone spares
    // the racer; 1.76 s is just past the flight. The spikes at a quarter of their cycle are half
    // out, which is not yet enough. A period of 0 gives no phase at all and must strike nobody.
    const Spared cases[] = {
        {"at the summit", trap_of(TrapKind::Saw), 0.0f, trap_point, false, true},
        {"12 m away", trap_of(TrapKind::Fire, 4.0f), 1.75f, trap_point + Vec3(0, 12, 0)},
        {"spikes exactly half out", trap_of(TrapKind::Spikes, 0.3f), 0.075f, trap_point},
        {"a fireball past its flight", trap_of(TrapKind::Fire, 4.0f), 1.76f, trap_point + Vec3(-7.1f, 0, 0)},
        {"on the ground in a wind", wind, 0.1f, trap_point},
        {"no period", trap_of(TrapKind::Saw, 0.0f), 0.0f, trap_point},
    };
    for (const Spared& test : cases) {
        SCOPED_TRACE(test.why);
        Arena arena;
        arena.world.edit_resource<course::Course>().traps = {test.trap};
        arena.world.edit_resource<TrapTime>().seconds = test.time;
        const Entity racer = arena.racer(test.at);
        arena.world.edit<render::Unit>(racer)->airborne = test.airborne;
        if (test.summit) arena.world.edit<race::Racer>(racer)->summit = 12.0f;
        arena.world.run(trap_strikes);
        EXPECT_TRUE(arena.world.resource<TrapLog>().hits.empty());
    }
}

TEST(Traps, AFlyingRacerIsCountedButNotMoved) {
    Arena arena;
    arena.world.edit_resource<course::Course>().traps = {trap_of(TrapKind::Saw)};
    const Entity racer = arena.racer(trap_point);
    // Flying differs from being airborne: the strike still counts and sounds, but the unit is not
    // thrown.
    arena.world.edit<render::Unit>(racer)->flying = true;
    arena.world.run(trap_strikes);
    // Applies what the system has queued, so that the sound entity exists when it is counted.
    arena.world.flush();
    EXPECT_FALSE(arena.unit(racer).airborne);
    EXPECT_EQ(arena.world.resource<TrapLog>().hits.at(TrapKind::Saw), 1u);
    EXPECT_EQ(arena.count<render::PlaySound>(), 1u);
}

TEST(Traps, SnowMakesTheGroundSlipperyButNotTheAir) {
    Arena arena;
    arena.app.add_plugin<TrapsPlugin>();
    // `active` is an index into `waves`, so 0 means the one snow wave is running.
    race::Storm storm{.active = 0, .strength = 0.2f, .waves = {race::StormWave{.kind = race::StormKind::Snow}}};
    arena.world.insert_resource(storm);
    const Entity racer = arena.racer(trap_point);
    arena.app.update();
    EXPECT_EQ(arena.unit(racer).smoothing, infinity) << "0.2 is not yet enough";
    // Somewhere above 0.2 and up to 0.5 the snow begins to tell. The resulting 10 differs from the
    // 3 that ice sets.
    arena.world.edit_resource<race::Storm>().strength = 0.5f;
    arena.app.update();
    EXPECT_EQ(arena.unit(racer).smoothing, 10.0f);
    // Leaving the ground must restore the normal value, so the smoothing is decided anew in a
    // frame and does not stick.
    arena.world.edit<render::Unit>(racer)->airborne = true;
    arena.app.update();
    EXPECT_EQ(arena.unit(racer).smoothing, infinity);
}

TEST(Traps, PartsFollowTheClockAndKeepTheirScale) {
    Arena arena;
    arena.app.add_plugin<TrapsPlugin>();
    arena.world.insert_resource(race::RaceClock{});
    CourseTrap barrel = trap_of(TrapKind::Roll);
    barrel.length = 1.5f;
    // The parts below refer to these traps by position: blade 0, ball 1, barrel 2.
    arena.world.edit_resource<course::Course>().traps = {trap_of(TrapKind::Saw), trap_of(TrapKind::Fire, 1.4f), barrel};
    const Entity blade = arena.world.spawn(TrapPart{.role = TrapPartRole::SawBlade, .trap = 0},
                                           Transform::from_scale(Vec3(0.5f)), Visibility::Inherited);
    const Entity ball =
        arena.world.spawn(TrapPart{.role = TrapPartRole::Fireball, .trap = 1}, Transform{}, Visibility::Inherited);
    const Entity rolling =
        arena.world.spawn(TrapPart{.role = TrapPartRole::Barrel, .trap = 2}, Transform{}, Visibility::Inherited);
    run_traps(arena, 0.0f);
    expect_near(arena.position(blade), trap_point + Vec3(0, 0.9f, 0), "hanging straight down");
    // The part is moved by its transform, so the scale given at spawning must survive the update.
    EXPECT_EQ(arena.world.get<Transform>(blade)->scale, Vec3(0.5f));
    // A barrel rolls for 40 % of the cycle and is hidden for the rest; a ball of a short cycle never is.
    run_traps(arena, 1.0f);
    EXPECT_EQ(*arena.world.get<Visibility>(rolling), Visibility::Hidden);
    EXPECT_EQ(*arena.world.get<Visibility>(ball), Visibility::Inherited);
    // The clock goes back from 1 s to 0.5 s on purpose: the parts depend on its value alone. Half
    // a second is 0.25 of the barrel's cycle, inside the 40 % in which it rolls, whereas 1 s was
    // 0.5.
    run_traps(arena, 0.5f);
    EXPECT_EQ(*arena.world.get<Visibility>(rolling), Visibility::Inherited);
}

TEST(Traps, TheClockFollowsTheRaceAndRunsFreeBetween) {
    Arena arena;
    arena.app.add_plugin<TrapsPlugin>();
    arena.world.insert_resource(race::RaceClock{.elapsed = 12.0f});
    // The rush is added to the race time: 12 + 3 = 15.
    arena.world.insert_resource(TrapRush{.seconds = 3.0f});
    arena.app.update();
    EXPECT_EQ(arena.world.resource<TrapTime>().seconds, 15.0f);
    // After the race the clock stands still, yet the traps move on from where they were: 60 frames
    // take them from 15 to 16 s. Following the clock would have left them at 15.
    arena.world.insert_resource(State<Phase>(Phase::Results));
    arena.app.update(60);
    EXPECT_NEAR(arena.world.resource<TrapTime>().seconds, 16.0f, 1e-3f);
}

} // namespace
} // namespace halvoria::combat
