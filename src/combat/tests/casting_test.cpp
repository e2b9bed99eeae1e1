/*
 * Casts every ability of the embedded list in a small arena and checks what it does to caster,
 * rivals, cooldowns and logs. `ability_cases` is a table of setups and checks, and the first test
 * plays each row in a fresh Arena. The remaining tests cover the rules around casting: giving up,
 * missing, refused wishes, the choice of target and the recall circle. Systems run by hand through
 * `world.run`, so bolts fly and sheep are held just where a test asks for it, and entities spawned
 * through commands need a flush before they are counted.
 */
#include "combat/tests/arena.hpp"

#include <functional>

#include <gtest/gtest.h>

namespace halvoria::combat {
namespace {

using testing::Arena;

// One millimetre, or 1 mm/s. Expected values such as 12 / 1.3 are rounded floats, so exact
// equality would be too strict.
constexpr float near = 1e-3f;

void expect_near(Vec3 actual, Vec3 wanted, const char* what) {
    EXPECT_NEAR(actual.x, wanted.x, near) << what;
    EXPECT_NEAR(actual.y, wanted.y, near) << what;
    EXPECT_NEAR(actual.z, wanted.z, near) << what;
}

/// A cast by the player's racer at the origin, facing -z, with rivals where the case puts them.
struct AbilityCase {
    // Looks up the ability in the Arena and also names the case in failure messages.
    const char* id;
    // Positions of the rivals. They are spawned in this order, so `rivals[0]` in the check stands
    // at the first position.
    std::vector<Vec3> rivals;
    std::function<void(Arena&, Entity caster, const std::vector<Entity>& rivals)> check;
    /// Whether the caster is in the air when it casts.
    bool airborne = false;
    // Copied into the caster's Intent before the cast; just the "greifhaken" case sets it.
    std::optional<Vec3> spot{};
};

// Updates first so that time passes, then moves the bolts. At 60 frames a second a bolt with 30
// m/s needs about 20 frames for 10 m; the cap of 300 frames, 5 s, ends the loop if one never
// arrives.
void fly_until_arrival(Arena& arena) {
    for (int frame = 0; frame < 300 && !arena.world.resource<Bolts>().list.empty(); ++frame) {
        arena.app.update();
        arena.world.run(fly_bolts);
    }
}

// One row for each ability, in the order of the embedded file. The caster stands at node 1 and
// faces -z, so a negative z means ahead and a positive z behind.
std::vector<AbilityCase> ability_cases() {
    return {
        {"tritt",
         {{0, 0, -2}},
         [](Arena& arena, Entity caster, const auto& rivals) {
             EXPECT_TRUE(arena.unit(rivals[0]).airborne);
             expect_near(arena.unit(rivals[0]).air_velocity, {0, 0, -9.5f}, "kick");
             EXPECT_NEAR(arena.unit(rivals[0]).vertical_speed, 5.5f, near);
             EXPECT_EQ(arena.world.get<race::Racer>(rivals[0])->pusher, caster);
             // Counted because the caster is the player's racer.
             EXPECT_EQ(arena.world.resource<race::RaceStats>().pushes, 1u);
             EXPECT_EQ(arena.count<render::SpellEffect>(), 0u);
         }},
        {"blinzeln",
         {},
         [](Arena& arena, Entity caster, const auto&) {
             // Node 4 is 12 m ahead; node 5 at 15 m is out of reach.
             expect_near(arena.position(caster), {0, 0.05f, -12}, "blink");
             // Set down 0.05 m above the block, but counted as standing, not falling.
             EXPECT_FALSE(arena.unit(caster).airborne);
         }},
        {"heldenhafter_sprung",
         {},
         [](Arena& arena, Entity caster, const auto&) {
             // No aim: three nodes on from node 1, 12 m away, in the longest flight of 1.3 s.
             const float flight = 1.3f;
             expect_near(arena.unit(caster).air_velocity, {0, 0, -12 / flight}, "leap");
             // The usual throw equation: rise / time + half the gravity * time. The course is
             // level, so the 0.2 m is extra height above the node. 0.2 / 1.3 + 9.645 * 1.3 gives
             // about 12.7 m/s.
             EXPECT_NEAR(arena.unit(caster).vertical_speed, 0.2f / flight + 9.645f * flight, near);
             // The landing has a spell of its own, kept on the caster from take-off.
             ASSERT_TRUE(arena.world.get<LandVisual>(caster));
             EXPECT_EQ(arena.world.get<LandVisual>(caster)->spell, 52174u);
         }},
        {"luftsprung",
         {},
         [](Arena& arena, Entity caster, const auto&) {
             // Needs the row's `airborne = true`: from the ground this ability gives up.
             EXPECT_NEAR(arena.unit(caster).vertical_speed, 8.0f, near);
             expect_near(arena.unit(caster).air_velocity, {0, 0, -4}, "second jump");
         },
         true},
        {"spurt",
         {},
         [](Arena& arena, Entity caster, const auto&) {
             EXPECT_EQ(arena.buffs(caster).sprint, 4.0f);
             EXPECT_EQ(arena.buffs(caster).sprint_factor, 1.6f);
         }},
        {"gewitter",
         {{0, 0, 5}, {0, 0, -11}},
         [](Arena& arena, Entity, const auto& rivals) {
             // Behind the caster too, at half range with 0.8 of the push; beyond the range not at all.
             expect_near(arena.unit(rivals[0]).air_velocity, {0, 0, 12 * 0.8f}, "thunder");
             // Push and lift shrink by the same factor, to 9.6 and 5.6 m/s.
             EXPECT_NEAR(arena.unit(rivals[0]).vertical_speed, 7 * 0.8f, near);
             EXPECT_FALSE(arena.unit(rivals[1]).airborne);
         }},
        {"taifun",
         {{0, 0, -5}, {0, 0, 5}, {5, 0, -1}},
         [](Arena& arena, Entity, const auto& rivals) {
             // The three rivals are straight ahead, straight behind and about 79 degrees to the
             // side (5 across, 1 ahead), all close to 5 m away, so the angle alone decides.
             EXPECT_TRUE(arena.unit(rivals[0]).airborne);
             EXPECT_FALSE(arena.unit(rivals[1]).airborne);
             EXPECT_FALSE(arena.unit(rivals[2]).airborne) << "outside the cone of 70 degrees";
         }},
        {"todesgriff",
         {{0, 0, -10}},
         [](Arena& arena, Entity, const auto& rivals) {
             // Towards 1.2 m in front of the caster: 8.8 m in the shortest flight, 0.45 s.
             expect_near(arena.unit(rivals[0]).air_velocity, {0, 0, 8.8f / 0.45f}, "pull");
             // No extra height here: the rival is pulled along level ground, so the rise is 0 and
             // 9.645 * 0.45 gives about 4.34 m/s.
             EXPECT_NEAR(arena.unit(rivals[0]).vertical_speed, 9.645f * 0.45f, near);
             // One effect for the ability's own spell and one for the entry in its `also` list.
             EXPECT_EQ(arena.count<render::SpellEffect>(), 2u) << "the grip and the chain";
             EXPECT_EQ(arena.world.resource<race::RaceStats>().pushes, 1u);
         }},
        {"sprung_des_glaubens",
         {{0, 1.0f, -21}},
         [](Arena& arena, Entity, const auto& rivals) {
             // The pull ends 1.2 m in front of the caster, so 21 - 1.2 = 19.8 m at 22 m/s take 0.9
             // s. That is longer than the shortest flight of 0.45 s, so the distance sets the
             // time. The rival starts 1 m higher, which makes the rise -1: -1 / 0.9 + 9.645 * 0.9
             // is about 7.57 m/s.
             const float flight = 19.8f / 22.0f;
             expect_near(arena.unit(rivals[0]).air_velocity, {0, 0, 19.8f / flight}, "pull");
             EXPECT_NEAR(arena.unit(rivals[0]).vertical_speed, -1.0f / flight + 9.645f * flight, near);
         }},
        {"frostnova",
         {{0, 0, -3}, {4, 0, 4}, {0, 0, 9.5f}},
         [](Arena& arena, Entity, const auto& rivals) {
             // Works all around the caster: the rivals are 3 m, about 5.7 m and 9.5 m away, and
             // the last is out of reach.
             EXPECT_EQ(arena.buffs(rivals[0]).root, 2.5f);
             EXPECT_EQ(arena.buffs(rivals[1]).root, 2.5f);
             EXPECT_EQ(arena.buffs(rivals[2]).root, 0.0f);
             EXPECT_EQ(arena.world.resource<AbilityLog>().uses.at("frostnova").hits, 2u);
         }},
        {"feuerball",
         {{0, 0, -10}},
         [](Arena& arena, Entity caster, const auto& rivals) {
             // The cast just launches the bolt; the push comes when it arrives.
             ASSERT_EQ(arena.world.resource<Bolts>().list.size(), 1u);
             // The speed comes from the spell entry, which `known_spells` fills with 30.
             EXPECT_EQ(arena.world.resource<Bolts>().list[0].speed, 30.0f) << "the missile's own speed";
             fly_until_arrival(arena);
             EXPECT_TRUE(arena.unit(rivals[0]).airborne);
             expect_near(arena.unit(rivals[0]).air_velocity, {0, 0, -12}, "fireball");
             EXPECT_EQ(arena.world.get<race::Racer>(rivals[0])->pusher, caster);
             EXPECT_EQ(arena.buffs(rivals[0]).slow, 0.0f);
         }},
        {"frostblitz",
         {{0, 0, -10}},
         [](Arena& arena, Entity, const auto& rivals) {
             fly_until_arrival(arena);
             // The kit effect of the hit is an entity, so it is counted after the flush.
             arena.world.flush();
             expect_near(arena.unit(rivals[0]).air_velocity, {0, 0, -5}, "frostbolt");
             EXPECT_EQ(arena.buffs(rivals[0]).slow, 4.0f);
             EXPECT_EQ(arena.buffs(rivals[0]).slow_factor, 0.5f);
             ASSERT_EQ(arena.count<render::KitEffect>(), 1u);
             EXPECT_EQ(arena.world.query<const render::KitEffect>().first()->kit, 42716u);
         }},
        {"verwandlung",
         {{0, 0, -10}},
         [](Arena& arena, Entity, const auto& rivals) {
             ASSERT_TRUE(arena.world.get<Polymorphed>(rivals[0]));
             EXPECT_EQ(arena.world.get<Polymorphed>(rivals[0])->display, 856u);
             // The hold is applied by `polymorph_racers`, which the arena does not schedule, so it
             // is run here. Time has moved on by then, hence a lower bound instead of an exact
             // value.
             arena.app.update();
             arena.world.run(polymorph_racers);
             EXPECT_GT(arena.buffs(rivals[0]).stun, 2.9f) << "a sheep is held as stunned";
         }},
        {"fussfeger",
         {{0, 0, -3}, {3, 0, 3}, {-2, 0, 0}, {0, 0, 7}},
         [](Arena& arena, Entity, const auto& rivals) {
             // Three rivals at 3 m, about 4.2 m and 2 m, on different sides, are stunned; the
             // fourth, at 7 m, is not.
             for (std::size_t index = 0; index < 3; ++index)
                 EXPECT_EQ(arena.buffs(rivals[index]).stun, 3.0f) << index;
             EXPECT_EQ(arena.buffs(rivals[3]).stun, 0.0f);
             EXPECT_EQ(arena.world.resource<AbilityLog>().uses.at("fussfeger").hits, 3u);
             // Each stunned rival gets its own effect.
             EXPECT_EQ(arena.count<render::KitEffect>(), 3u);
         }},
        {"raketensprung",
         {},
         [](Arena& arena, Entity caster, const auto&) {
             expect_near(arena.unit(caster).air_velocity, {0, 0, -13}, "rocket");
             EXPECT_NEAR(arena.unit(caster).vertical_speed, 9.5f, near);
         }},
        {"rueckzug",
         {},
         [](Arena& arena, Entity caster, const auto&) {
             // The launch has a negative forward speed, -11, so a caster that faces -z flies
             // towards +z.
             expect_near(arena.unit(caster).air_velocity, {0, 0, 11}, "backwards");
             EXPECT_NEAR(arena.unit(caster).vertical_speed, 7.5f, near);
         }},
        {"greifhaken",
         {},
         [](Arena& arena, Entity caster, const auto&) {
             const Hooked* hook = arena.world.get<Hooked>(caster);
             ASSERT_TRUE(hook);
             expect_near(hook->target, {0, 0, -14}, "spot");
             EXPECT_NEAR(hook->flight, 0.2f, near);
             // The limit grows with the distance: 14 m at 24 m/s are about 0.58 s, plus 0.6 s, so
             // roughly 1.18 s.
             EXPECT_NEAR(hook->pull_limit, 14.0f / 24.0f + 0.6f, near);
             // The spot is used up by the cast, so it cannot steer a later one.
             EXPECT_FALSE(arena.world.get<Intent>(caster)->spot);
             EXPECT_EQ(arena.count<render::SpellEffect>(), 0u);
         },
         false,
         Vec3(0, 0, -14)},
        {"levitieren",
         {},
         [](Arena& arena, Entity caster, const auto&) {
             EXPECT_EQ(arena.buffs(caster).slow_fall, 6.0f);
             EXPECT_EQ(arena.buffs(caster).max_fall, 1.5f);
         }},
        {"gleiten",
         {},
         [](Arena& arena, Entity caster, const auto&) {
             EXPECT_EQ(arena.buffs(caster).max_fall, 3.0f);
             ASSERT_EQ(arena.count<render::KitEffect>(), 1u);
             const render::KitEffect& kit = *arena.world.query<const render::KitEffect>().first();
             EXPECT_EQ(kit.kit, 59406u);
             EXPECT_EQ(kit.duration, 4.0f);
             // Tied to the caster, with its own duration of 4 s.
             EXPECT_EQ(kit.target, caster);
         }},
        {"rueckruf",
         {},
         [](Arena& arena, Entity caster, const auto&) {
             ASSERT_TRUE(arena.buffs(caster).circle);
             EXPECT_EQ(arena.count<CircleOf>(), 1u);
             // Placing the circle costs 1 s in slot 3, so the way back is soon open; going back
             // costs the full 30 s.
             EXPECT_EQ(arena.world.get<Cooldowns>(caster)->seconds[3], 1.0f);
         }},
    };
}

TEST(Casting, EveryAbilityHasItsEffect) {
    const std::vector<AbilityCase> cases = ability_cases();
    // Catches an ability added to the table or removed from it without the count being changed.
    ASSERT_EQ(cases.size(), 20u);
    for (const AbilityCase& test : cases) {
        SCOPED_TRACE(test.id);
        Arena arena;
        arena.app.update();
        const Entity caster = arena.racer(Vec3(0.0f), true);
        std::vector<Entity> rivals;
        rivals.reserve(test.rivals.size());
        for (const Vec3& at : test.rivals)
            rivals.push_back(arena.racer(at));
        arena.world.edit<render::Unit>(caster)->airborne = test.airborne;
        arena.world.edit<Intent>(caster)->spot = test.spot;
        arena.cast(caster, test.id);
        // Applies the queued spawns and inserts, since the checks below count entities and read
        // components.
        arena.world.flush();
        const std::size_t index = arena.ability(test.id);
        const AbilityDef& ability = arena.world.resource<AbilityList>().list[index];
        const auto slot = static_cast<std::size_t>(ability.slot);
        EXPECT_EQ(arena.world.resource<AbilityLog>().uses.at(ability.id).uses, 1u);
        EXPECT_GT(arena.world.get<Cooldowns>(caster)->seconds[slot], 0.0f);
        EXPECT_FALSE(arena.world.get<Intent>(caster)->slot);
        // The player's pushes are kicks and pulls; a blast or a bolt that throws rivals is none.
        const bool pushes = std::holds_alternative<effect::Shove>(ability.effect) ||
                            std::holds_alternative<effect::Pull>(ability.effect);
        if (!pushes) {
            EXPECT_EQ(arena.world.resource<race::RaceStats>().pushes, 0u);
        }
        // A failed ASSERT inside `check` leaves that lambda alone, so the remaining cases still
        // run.
        test.check(arena, caster, rivals);
    }
}

TEST(Casting, AnEffectThatGivesUpLeavesNoTrace) {
    struct GiveUp {
        const char* id;
        bool airborne;
    };
    // Nobody to pull, bolt or turn; a second jump from the ground; nowhere to hook.
    for (const GiveUp& test : {GiveUp{"todesgriff", false}, GiveUp{"feuerball", false}, GiveUp{"verwandlung", false},
                               GiveUp{"luftsprung", false}, GiveUp{"greifhaken", false}, GiveUp{"rueckruf", true}}) {
        SCOPED_TRACE(test.id);
        Arena arena;
        const Entity caster = arena.racer(Vec3(0.0f), true);
        // A rival 5 m behind the caster: near enough, but not in front, so it is no target for the
        // pull, the bolt or the sheep.
        arena.racer(Vec3(0, 0, 5));
        arena.world.edit<render::Unit>(caster)->airborne = test.airborne;
        arena.cast(caster, test.id);
        // Giving up costs nothing: no cooldown, no log entry and no animation.
        EXPECT_EQ(*arena.world.get<Cooldowns>(caster), Cooldowns{});
        EXPECT_TRUE(arena.world.resource<AbilityLog>().uses.empty());
        EXPECT_TRUE(arena.world.get<render::Unit>(caster)->action_ids.empty());
    }
}

TEST(Casting, AShoveIntoTheAirIsSpentButSoonReady) {
    Arena arena;
    const Entity caster = arena.racer(Vec3(0.0f), true);
    // Near enough along the ground, but 1.6 m up and so out of the kick's reach.
    arena.racer(Vec3(0, 1.6f, -2));
    arena.cast(caster, "tritt");
    // A miss costs 1 s instead of the 4 s of a kick that lands.
    EXPECT_EQ(arena.world.get<Cooldowns>(caster)->seconds[0], 1.0f);
    EXPECT_EQ(arena.world.resource<AbilityLog>().uses.at("tritt"), (AbilityUse{1, 0}));
    EXPECT_EQ(arena.unit(caster).action_ids, (std::vector<std::uint16_t>{95, 662, 16, 17, 18}));
}

TEST(Casting, NobodyIsKnockedOffTheStart) {
    Arena arena;
    const Entity caster = arena.racer(Vec3(0.0f), true);
    // Node 0 is the start. The kick reaches this rival, but neither throws it nor names a pusher
    // nor logs a hit for the net.
    const Entity rival = arena.racer(Vec3(0, 0, -2), false, 0);
    arena.cast(caster, "tritt");
    EXPECT_FALSE(arena.unit(rival).airborne);
    EXPECT_FALSE(arena.world.get<race::Racer>(rival)->pusher);
    EXPECT_TRUE(arena.world.resource<NetLog>().hits.empty());
    // It still counts as landed for the player and for the log.
    EXPECT_EQ(arena.world.resource<race::RaceStats>().pushes, 1u);
    EXPECT_EQ(arena.world.resource<AbilityLog>().uses.at("tritt").hits, 1u);
    EXPECT_EQ(arena.world.get<Cooldowns>(caster)->seconds[0], 4.0f);
}

TEST(Casting, AWishThatCannotBeMetIsDropped) {
    Arena arena;
    const Entity caster = arena.racer(Vec3(0.0f), true);
    // "spurt" sits in slot 1, so this blocks it. The wish is cleared, not kept until the cooldown
    // ends.
    arena.world.edit<Cooldowns>(caster)->seconds[1] = 3.0f;
    arena.cast(caster, "spurt");
    EXPECT_EQ(arena.buffs(caster).sprint, 0.0f);
    EXPECT_FALSE(arena.world.get<Intent>(caster)->slot);

    arena.world.edit<Cooldowns>(caster)->seconds[1] = 0.0f;
    arena.world.edit<Buffs>(caster)->stun = 1.0f;
    arena.cast(caster, "spurt");
    EXPECT_EQ(arena.buffs(caster).sprint, 0.0f) << "stunned";

    arena.world.edit<Buffs>(caster)->stun = 0.0f;
    // An index past the end of the list must be ignored. `Arena::cast` would overwrite the slot
    // with a valid index, so the wish is set by hand, after the stun is lifted so that nothing
    // else can stop the cast.
    arena.world.edit<Loadout>(caster)->slots[1] = 99;
    arena.world.edit<Intent>(caster)->slot = 1;
    arena.world.run(cast_abilities);
    EXPECT_TRUE(arena.world.resource<AbilityLog>().uses.empty());
}

TEST(Casting, APickedTargetIsPreferredWithinRange) {
    Arena arena;
    const Entity caster = arena.racer(Vec3(0.0f), true);
    const Entity ahead = arena.racer(Vec3(0, 0, -8));
    const Entity behind = arena.racer(Vec3(0, 0, 8));
    // A picked target need not be in front: this one is 8 m behind and still wins over the one
    // ahead.
    arena.world.edit<Intent>(caster)->target = behind;
    arena.cast(caster, "verwandlung");
    arena.world.flush();
    EXPECT_TRUE(arena.world.get<Polymorphed>(behind));
    EXPECT_FALSE(arena.world.get<Polymorphed>(ahead));

    // Out of range, it falls back to the nearest in front.
    const Entity far_behind = arena.racer(Vec3(0, 0, 40));
    arena.world.edit<Intent>(caster)->target = far_behind;
    // Both abilities share slot 2, so the sheep's cooldown would block the pull.
    arena.world.edit<Cooldowns>(caster)->seconds[2] = 0.0f;
    arena.cast(caster, "todesgriff");
    EXPECT_TRUE(arena.unit(ahead).airborne);
    EXPECT_FALSE(arena.unit(far_behind).airborne);
}

TEST(Casting, ASecondCircleCastGoesBackAndShiftPlacesAnew) {
    Arena arena;
    const Entity caster = arena.racer(Vec3(0.0f), true);
    arena.cast(caster, "rueckruf");
    arena.world.flush();
    const Entity first = arena.buffs(caster).circle->entity;

    arena.world.edit<Transform>(caster)->translation = Vec3(5, 2, -20);
    // Clears the short cooldown from placing the circle, so that the second cast goes through at
    // once.
    arena.world.edit<Cooldowns>(caster)->seconds[3] = 0.0f;
    arena.cast(caster, "rueckruf");
    expect_near(arena.position(caster), {0, 0.05f, 0}, "back at the circle");
    EXPECT_EQ(arena.world.get<Cooldowns>(caster)->seconds[3], 30.0f);
    // `known_spells` gives each spell the visual id + 1, so 48021 belongs to the teleport 48020
    // and not to the circle's spell 48018.
    EXPECT_EQ(arena.world.resource<NetLog>().casts.back().visual, 48021u) << "the teleport's own visual";

    arena.world.edit<Transform>(caster)->translation = Vec3(0, 0, -9);
    arena.world.edit<Cooldowns>(caster)->seconds[3] = 0.0f;
    // Without this wish a third cast would go back to the old circle. With it, the old circle is
    // removed and a new one placed, so exactly one remains.
    arena.world.edit<Intent>(caster)->new_circle = true;
    arena.cast(caster, "rueckruf");
    arena.world.flush();
    EXPECT_FALSE(arena.world.contains(first));
    expect_near(arena.buffs(caster).circle->position, {0, 0, -9}, "the new circle");
    EXPECT_EQ(arena.count<CircleOf>(), 1u);
}

TEST(Casting, KnocksOnAFlyingUnitAreLoggedButMoveNothing) {
    Arena arena;
    const Entity caster = arena.racer(Vec3(0.0f), true);
    const Entity rival = arena.racer(Vec3(0, 0, -2));
    // Flying takes away the throw alone: pusher and net hit are still recorded, unlike for a rival
    // at the start.
    arena.world.edit<render::Unit>(rival)->flying = true;
    arena.cast(caster, "tritt");
    EXPECT_FALSE(arena.unit(rival).airborne);
    EXPECT_EQ(arena.world.get<race::Racer>(rival)->pusher, caster);
    EXPECT_EQ(arena.world.resource<NetLog>().hits.size(), 1u);
}

} // namespace
} // namespace halvoria::combat
