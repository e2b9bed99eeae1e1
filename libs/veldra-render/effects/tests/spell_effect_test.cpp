/*
 * Runs spell visuals in a headless app with frames of 0.1 s and checks which models are requested,
 * and on which actor, as time passes. The tables are built in memory by `fireball_data`, and the
 * fixture installs them before it adds the plugin. Caster and target stand 10 units apart and the
 * missile flies 10 a second, so it lands after about one second.
 */
#include "veldra-render/effects/spell_effect.hpp"

#include <gtest/gtest.h>

#include "veldra-base/testing/log_capture.hpp"
#include "veldra-render/effects/spells/positioner.hpp"
#include "veldra-render/models/tests/model_fixture.hpp"

namespace veldra::render {
namespace {

constexpr std::uint32_t glow = 11, bolt = 12, splash = 13, smoke = 14;

/// Visual 1 glows on the caster until its missile has landed, then splashes on the target and, later, smokes.
Install fireball_data(TestData& data) {
    auto& tables = data.tables();
    const auto effect_name = [&](std::uint32_t model) {
        return tables.add("SpellVisualEffectName", {{"ModelFileDataID", model}, {"BaseMissileSpeed", 10}});
    };
    const auto add_model = [&](int kit, std::uint32_t model, float delay) {
        const auto seat = tables.add("SpellVisualKitModelAttach",
                                     {{"SpellVisualEffectNameID", effect_name(model)}, {"StartDelay", delay}});
        tables.add("SpellVisualKitEffect", {{"ParentSpellVisualKitID", kit}, {"EffectType", 2}, {"Effect", seat}});
    };
    add_model(1, glow, 0);
    add_model(2, splash, 0);
    add_model(2, smoke, 1);
    tables.add("SpellVisual", 1, {{"SpellVisualMissileSetID", 1}});
    tables.add("SpellVisualMissile", {{"SpellVisualMissileSetID", 1}, {"SpellVisualEffectNameID", effect_name(bolt)}});
    tables.add("SpellVisualEvent",
               {{"SpellVisualID", 1}, {"StartEvent", 3}, {"EndEvent", 5}, {"TargetType", 1}, {"SpellVisualKitID", 1}});
    tables.add("SpellVisualEvent",
               {{"SpellVisualID", 1}, {"StartEvent", 6}, {"TargetType", 2}, {"SpellVisualKitID", 2}});
    return data.open();
}

struct SpellEffects : testing::Test {
    SpellEffects() { app.insert_resource(fireball_data(data)).add_plugin<SpellEffectsPlugin>(); }

    /// The requested models, each with the actor that it sits on.
    std::map<std::uint32_t, Entity> shown() {
        std::map<std::uint32_t, Entity> models;
        for (auto [request, link] : world.query<const ModelRequest, const ChildOf*>())
            models[std::get<ModelRequest::M2>(request.form).file] = link ? link->parent : Entity{};
        return models;
    }

    using Shown = std::map<std::uint32_t, Entity>;
    TestData data;
    App app{RunMode::headless(0.1)};
    World& world = app.world();
    Entity caster = world.spawn(Transform{});
    Entity target = world.spawn(Transform::from_xyz(10, 0, 0));
};

// The checks fall at 0.5 s, in flight; at 1.5 s, after the landing; at 2.5 s, when the smoke's
// delay of 1 s has passed as well; and at 5 s, when the cast has removed its models and itself.
TEST_F(SpellEffects, ACastRunsThroughItsStagesAndLeavesNothing) {
    const Entity cast = world.spawn(SpellEffect{caster, target, 1});
    app.update(5);
    EXPECT_EQ(shown(), (Shown{{glow, caster}, {bolt, {}}}));
    app.update(10);
    EXPECT_EQ(shown(), (Shown{{splash, target}}));
    app.update(10);
    EXPECT_EQ(shown(), (Shown{{splash, target}, {smoke, target}}));
    app.update(25);
    EXPECT_EQ(shown(), Shown{});
    EXPECT_FALSE(world.get<SpellEffect>(cast));
}

// The target goes after 0.3 s, while the missile is still under way. Visual 99 has no row, and the
// count of 1 shows that it is reported once and not in every frame.
TEST_F(SpellEffects, ALostTargetOrAnUnknownVisualEndsTheCast) {
    const LogCapture log;
    world.spawn(SpellEffect{caster, target, 1});
    world.spawn(SpellEffect{caster, target, 99});
    app.update(3);
    world.despawn(target);
    app.update(3);
    EXPECT_EQ(shown(), Shown{});
    EXPECT_TRUE(world.query<const SpellEffect>().empty());
    EXPECT_EQ(log.count("spell visual 99: "), 1);
}

// The first effect shows its own model together with that of kit 1. It is there at 0.5 s and gone
// at 1.3 s, past its duration of 1 s. The second would last 9 s, but its model goes with its
// entity.
TEST_F(SpellEffects, AKitStaysForItsDurationOrUntilItsOwnerGoes) {
    world.spawn(KitEffect{.models = {{.model = smoke}}, .target = target, .kit = 1, .duration = 1.0f});
    const Entity cut_short = world.spawn(KitEffect{.models = {{.model = bolt}}, .target = caster, .duration = 9.0f});
    app.update(5);
    EXPECT_EQ(shown(), (Shown{{glow, target}, {smoke, target}, {bolt, caster}}));
    world.despawn(cut_short);
    app.update(8);
    EXPECT_EQ(shown(), Shown{});
}

// The first state ends at 50 percent of the 2 s. At 0.5 s the model is therefore halfway along the
// arc, at x = 5 and at the peak of 2. By 2.5 s the whole duration is over and the second state
// still holds it 1.2 above the target.
TEST_F(SpellEffects, APositionerFliesAnArcAndThenHoldsItsLastState) {
    const data::PositionerEntryInfo arc{
        .style = 3, .src_kind = data::UnitKind::Kind0, .dst = {{data::UnitKind::Kind1}}, .param_a = 2};
    const data::PositionerEntryInfo on_chest{.src_kind = data::UnitKind::Kind1, .src_val_type = 1, .src_val = 57};
    app.update();
    const Entity model = world.spawn(
        Transform{}, Visibility::Hidden,
        spells::Positioned{.states = {{.pos = arc, .end_life = 50, .end_life_percent = true}, {.pos = on_chest}},
                           .caster = caster,
                           .target = target,
                           .duration = 2});
    app.update(5);
    EXPECT_LT(glm::distance(world.get<Transform>(model)->translation, Vec3(5, 2, 0)), 1e-3f);
    // The model is spawned hidden and is shown once it has been placed.
    EXPECT_EQ(*world.get<Visibility>(model), Visibility::Inherited);
    app.update(20);
    EXPECT_LT(glm::distance(world.get<Transform>(model)->translation, Vec3(10, 1.2f, 0)), 1e-3f);
}

} // namespace
} // namespace veldra::render
