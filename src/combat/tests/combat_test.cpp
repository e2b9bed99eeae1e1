/*
 * Runs statuses, polymorph, bolts and name tags against the real systems in a small arena. A test
 * that needs a world builds its own arena, places racers, adds the systems under test to Update
 * and steps the frames by hand, so no state passes from one test to the next. Changes made through
 * commands show after a flush or after frames have run, and checks on entities wait for that.
 * Timers reached through a Buffs pointer can be read at once.
 */
#include "combat/name_tags.hpp"
#include "combat/tests/arena.hpp"

#include <gtest/gtest.h>

namespace halvoria::combat {
namespace {

using testing::Arena;

TEST(CombatStates, LongerTimesWinAndTheNewestSlowFactor) {
    Arena arena;
    const Entity racer = arena.racer(Vec3(0.0f));
    Buffs& buffs = *arena.world.edit<Buffs>(racer);
    Commands commands = arena.world.commands();
    // The timers are checked before any flush, so apply_status has to write them through the
    // pointer rather than queue the change.
    apply_status(Stun{3.0f}, commands, racer, &buffs);
    apply_status(Stun{1.0f}, commands, racer, &buffs);
    apply_status(Slow{0.5f, 4.0f}, commands, racer, &buffs);
    // One second is less than the four already running, so the time stays at 4 while the factor
    // still goes from 0.5 to 0.8.
    apply_status(Slow{0.8f, 1.0f}, commands, racer, &buffs);
    apply_status(Root{std::numeric_limits<float>::quiet_NaN()}, commands, racer, &buffs);
    EXPECT_EQ(buffs.stun, 3.0f);
    EXPECT_EQ(buffs.slow, 4.0f);
    EXPECT_EQ(buffs.slow_factor, 0.8f);
    EXPECT_EQ(buffs.root, 0.0f) << "no number keeps what is there";

    // A short slow shows its aura for a second at least; without buffs only the aura shows.
    apply_status(Slow{0.5f, 0.5f, 42716}, commands, racer, nullptr);
    arena.world.flush();
    // The flush also carries out what the calls above queued, so a count of one shows that the
    // statuses given without a third value spawned no effect.
    ASSERT_EQ(arena.count<render::KitEffect>(), 1u);
    EXPECT_EQ(arena.world.query<const render::KitEffect>().first()->duration, 1.0f);
}

TEST(CombatStates, ReadAndWriteAsOtherGamesSendThem) {
    EXPECT_EQ(status_to_json(Slow{0.5f, 4.0f, 42716}), R"({"Slow":[0.5,4.0,42716]})");
    // With nothing but its time set this status is a bare number under its name, while the slow
    // above is an array in field order.
    EXPECT_EQ(status_to_json(Root{2.5f}), R"({"Root":2.5})");
    for (const Status& status :
         {Status(Root{2.5f}), Status(Stun{3.0f, 349}), Status(Slow{0.5f, 4.0f, 42716}), Status(Polymorph{3.0f, 856})})
        EXPECT_EQ(status_from_json(status_to_json(status)), status) << status_text(status);
    // Names match by exact case, and an unknown one gives an empty result.
    EXPECT_FALSE(status_from_json(R"({"root":2.5})"));
    EXPECT_FALSE(status_from_json(R"({"Freeze":2.5})"));
    EXPECT_EQ(status_text(Slow{0.5f, 4.0f, 42716}), "Slow(0.5, 4, 42716)");
}

TEST(Polymorph, HoldsTheRacerAsASheepUntilABoltBreaksIt) {
    Arena arena;
    arena.app.add(Update, chain(fly_bolts, polymorph_racers));
    const Entity caster = arena.racer(Vec3(0.0f));
    const Entity sheep = arena.racer(Vec3(0, 0, -10));
    const Entity own_model = arena.world.spawn(Transform{}, Visibility::Inherited);
    // A bare entity stands for the racer's own model. It needs a Visibility, since that is what
    // hiding and showing it changes.
    arena.world.insert(sheep, render::ModelSpawned{own_model});
    apply_status(Polymorph{1.0f, 856}, arena.world.commands(), sheep, nullptr);
    arena.app.update(2);
    // A second one while the first shows goes on with the same one creature; another creature takes its place.
    apply_status(Polymorph{3.0f, 856}, arena.world.commands(), sheep, nullptr);
    arena.app.update(2);
    EXPECT_EQ(arena.world.query<const render::ModelRequest>().count(), 1u);
    apply_status(Polymorph{3.0f, 857}, arena.world.commands(), sheep, nullptr);
    arena.app.update(2);
    EXPECT_EQ(*arena.world.get<Visibility>(own_model), Visibility::Hidden);
    // apply_status got no Buffs here, so the stun was set by the systems during the frames. The
    // bound sits just under 3 to leave room for the time that has passed.
    EXPECT_GT(arena.world.get<Buffs>(sheep)->stun, 2.9f);
    EXPECT_EQ(arena.world.query<const render::ModelRequest>().count(), 1u);

    // The bolt starts 0.1 m short of the sheep on the level, so at 24 m/s it arrives within the
    // two frames.
    arena.world.edit_resource<Bolts>().list.push_back(
        {.caster = caster, .target = sheep, .position = Vec3(0, 1.2f, -9.9f), .speed = 24.0f});
    arena.app.update(2);
    // Breaking the spell has to undo everything together: the marker, a stun with nearly 3 s left,
    // the hidden model and the creature's request.
    EXPECT_FALSE(arena.world.get<Polymorphed>(sheep));
    EXPECT_EQ(arena.world.get<Buffs>(sheep)->stun, 0.0f);
    EXPECT_EQ(*arena.world.get<Visibility>(own_model), Visibility::Inherited);
    EXPECT_EQ(arena.world.query<const render::ModelRequest>().count(), 0u);
}

TEST(Bolts, ArriveOrVanish) {
    Arena arena;
    arena.app.add(Update, group(fly_bolts));
    const Entity caster = arena.racer(Vec3(0.0f));
    const Entity gone = arena.racer(Vec3(0, 0, -5));
    const Entity above = arena.racer(Vec3(0, 0, -20));
    const Entity at_start = arena.racer(Vec3(3, 0, 0), false, 0);
    Bolts& bolts = arena.world.edit_resource<Bolts>();
    bolts.list.push_back({.caster = caster, .target = gone, .position = Vec3(0, 1, 0), .speed = 24, .push = 5});
    // Straight above its aim it knocks along +x; one that flies for 4 s arrives wherever it is.
    bolts.list.push_back({.caster = caster, .target = above, .position = Vec3(0, 1.3f, -20), .speed = 1, .push = 5});
    // With no speed it cannot get there by moving. One frame takes its age from 3.99 past 4 s, and
    // that alone makes it arrive.
    bolts.list.push_back({.caster = caster,
                          .target = at_start,
                          .position = Vec3(0, 1, 0),
                          .speed = 0,
                          .push = 5,
                          .slow = 0.5f,
                          .slow_for = 2,
                          .age = 3.99f});
    // The bolt is already listed when its target goes, so fly_bolts meets an entity that no longer
    // exists and must drop the bolt.
    arena.world.despawn(gone);
    arena.app.update();
    EXPECT_TRUE(arena.world.resource<Bolts>().list.empty());
    EXPECT_NEAR(arena.unit(above).air_velocity.x, 5.0f, 1e-4f);
    EXPECT_FALSE(arena.unit(at_start).airborne) << "nobody is knocked off the start";
    EXPECT_EQ(arena.world.get<Buffs>(at_start)->slow, 2.0f) << "but slowed all the same";
    // Three bolts ended in this frame but one hit is logged, so ending is not enough for a bolt to
    // be entered.
    EXPECT_EQ(arena.world.resource<NetLog>().hits.size(), 1u);
}

TEST(NameTags, NameRivalsAndFollowThem) {
    Arena arena;
    arena.world.insert_resource(UiScale{2.0f});
    arena.app.add(Update, chain(spawn_tags, place_tags));
    Camera camera;
    camera.target_size = UVec2(800, 600);
    // The menus' hero picture may still be taken while a race runs; its camera looks at no racer.
    arena.world.spawn(camera, Transform::from_xyz(0, -599, 4), GlobalTransform(Transform::from_xyz(0, -599, 4)));
    arena.world.spawn(camera, Transform::from_xyz(0, 2, 10), GlobalTransform(Transform::from_xyz(0, 2, 10)),
                      render::OrbitCamera{});
    arena.racer(Vec3(0.0f), true);
    const Entity rival = arena.racer(Vec3(0, 0, -5));
    arena.world.edit<race::Racer>(rival)->name = "Brakka";
    const Entity far_away = arena.racer(Vec3(0, 0, -80));
    // With nothing but a Racer and a GlobalTransform this one still gets a tag, the third beside
    // the rival and the far one.
    arena.world.spawn(race::Racer{}, GlobalTransform{});
    arena.app.update(2);
    EXPECT_EQ(arena.count<RacerTag>(), 3u) << "not for the player's own";

    arena.world.insert(rival, GlobalTransform(Transform::from_xyz(0, 0, -5)));
    arena.world.insert(far_away, GlobalTransform(Transform::from_xyz(0, 0, -80)));
    arena.world.edit_resource<PlayerTarget>().entity = rival;
    arena.app.update();
    for (auto [tag, style, visibility, children] :
         arena.world.query<const RacerTag, const Style, const Visibility, const Children*>()) {
        if (tag.racer == far_away) {
            EXPECT_EQ(visibility, Visibility::Hidden);
        }
        if (tag.racer != rival) continue;
        EXPECT_EQ(visibility, Visibility::Inherited);
        const Vec2 seen = *camera.world_to_viewport(GlobalTransform(Transform::from_xyz(0, 2, 10)), Vec3(0, 2.5f, -5));
        // The projection is in pixels, the style in units of the UI scale. The rival stands in the
        // middle, at 400 of 800 pixels, so its tag starts at 400 / 2 - 80 = 120.
        EXPECT_NEAR(style.left.value, seen.x / 2 - 80, 1e-3f);
        const Text& name = *arena.world.get<Text>((*children)[0]);
        EXPECT_EQ(name.value, "Brakka");
        EXPECT_EQ(name.style.color, Color::srgb(1.0f, 0.3f, 0.25f));
    }
    arena.world.despawn(rival);
    arena.app.update();
    EXPECT_EQ(arena.count<RacerTag>(), 2u);
}

} // namespace
} // namespace halvoria::combat
