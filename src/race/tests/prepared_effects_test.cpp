/*
 * Checks that effects prepared behind the start curtain leave no pipeline to be added when racers
 * cast later. The fixture builds a drawn scene; racer() must come first, then a flush and
 * spawn_prepared_effects, then settle_behind_the_curtain(), lift_the_curtain() and cast().
 * RenderStats links the steps: its preparing flag ends the wait and its pipeline count is compared
 * around a cast. A second test shows that a run drawn just for captures prepares nothing.
 */
#include "base/racer.hpp"
#include "base/spells.hpp"
#include "combat/ability_file.hpp"
#include "combat/race_systems.hpp"
#include "race/race_systems.hpp"
#include "standin/testing/installation.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-engine/render/light.hpp"
#include "veldra-engine/render/material.hpp"
#include "veldra-engine/render/mesh.hpp"
#include "veldra-engine/render/mesh_instance.hpp"
#include "veldra-engine/testing/photo_studio.hpp"
#include "veldra-engine/ui/builder.hpp"
#include "veldra-engine/ui/interface_plugin.hpp"
#include "veldra-render/effects/spell_effect.hpp"
#include "veldra-render/models/install.hpp"
#include "veldra-render/plugin.hpp"

#include <gtest/gtest.h>

namespace halvoria::race {
namespace {

/// Two racers at the start on the stand-in's abilities, every frame drawn, and a screen over the whole window that
/// hides the race's camera as the start curtain does.
class StandinPreparedEffects : public PhotoStudio {
protected:
    StandinPreparedEffects() : PhotoStudio({640, 360}, DrawMode::On) {
        // The working directory belongs to the whole process, so the destructor has to put the old
        // one back for the tests that follow.
        std::filesystem::current_path(standin::testing::installation_dir() / "home");
        app.add_plugin<render::VeldraRenderPlugin>()
            .add_plugin<render::OpenInstallPlugin>()
            .add_plugin<combat::AbilitiesPlugin>()
            .add_plugin<InterfacePlugin>();
        app.insert_resource(combat::AbilityList{combat::load_ability_file()});
        app.insert_resource(NetLog{});
        app.insert_resource(combat::Bolts{});
        app.insert_resource(RaceStats{});
        app.insert_resource(RaceClock{});
        app.insert_resource(Racers{});
        // Chained so that in each frame the casts are handled before the bolts fly.
        app.add(Update, chain(combat::cast_abilities, combat::fly_bolts));
        world.spawn(DirectionalLight{}, Transform::from_xyz(2, 6, 4).looking_at(Vec3(0.0f)));
        // The interface has an overlay camera of its own; the race's camera below is the one
        // marked to prepare while it is covered.
        world.spawn(Camera::overlay(), DefaultUiCamera{});
        world.spawn(Camera{.clear_color = Color::hex(0x26303c)},
                    Transform::from_xyz(0, 2.2f, 7.5f).looking_at(Vec3(0, 1.2f, 0)), PreparesWhileCovered{});
        curtain = UiBuilder::root(world.commands(), {.width = 100_pct, .height = 100_pct, .fill = Color::black});
        // Centred half its 0.2 thickness below zero, so that the top of the floor lies at y = 0,
        // where the racers stand.
        world.spawn(MeshInstance{add(Mesh::cuboid(Vec3(12, 0.2f, 4)))},
                    MeshMaterial{add(StandardMaterial{.base_color = Color::hex(0x8a7a5c)})},
                    Transform::from_xyz(0, -0.1f, 0));
    }
    ~StandinPreparedEffects() override { std::filesystem::current_path(started_in_); }

    /// A racer shown as a block, since the stand-in has no figures, carrying `abilities` in its first slots.
    Entity racer(Vec3 at, float yaw, const std::vector<std::string_view>& abilities) {
        combat::Loadout loadout;
        const auto& list = world.resource<combat::AbilityList>().list;
        for (std::size_t slot = 0; slot < abilities.size(); ++slot) {
            // A slot holds the ability's position in the list, not its id, so the ids passed in
            // must be ones that the ability file has. The at() throws if more abilities are given
            // than there are slots.
            const auto found = std::ranges::find(list, abilities[slot], &combat::AbilityDef::id);
            loadout.slots.at(slot) = static_cast<std::size_t>(found - list.begin());
        }
        Racer racer{.name = "racer"};
        racer.set_progress(1);
        const Entity entity = world.spawn(
            racer, render::Unit{}, Transform::from_translation(at).with_rotation(glm::angleAxis(yaw, axis_y)),
            Visibility::Inherited, loadout, combat::Cooldowns{}, combat::Buffs{}, combat::Intent{});
        // The racer's origin is at its feet: a block 1.8 high has its centre at 0.9. The child is
        // queued through commands and exists after the next flush.
        world.commands().entity(entity).spawn_child(MeshInstance{add(Mesh::cuboid(Vec3(0.7f, 1.8f, 0.5f)))},
                                                    MeshMaterial{add(StandardMaterial{})},
                                                    Transform::from_xyz(0, 0.9f, 0));
        world.edit_resource<Racers>().list.push_back(entity);
        return entity;
    }

    /// Runs frames until the prepared effects have their models and nothing is left to prepare, as the countdown
    /// waits for.
    void settle_behind_the_curtain() {
        int quiet = 0;
        for (int frame = 0; frame < 900 && quiet < 10; ++frame) {
            app.update();
            bool loaded = false;
            world.run([&](Query<Has<render::ModelSpawned>, Has<render::ModelFailed>, With<PreparedEffect>> effects) {
                loaded = prepared_effects_loaded(effects);
            });
            // Counts quiet frames in a row. One frame with a model missing or something in
            // preparation sets the count back to 0, even after nine quiet ones, so a short gap
            // between two batches of work does not pass for the end.
            quiet = loaded && !world.resource<RenderStats>().is_preparing() ? quiet + 1 : 0;
        }
        ASSERT_EQ(quiet, 10) << "the effects are still being prepared";
    }

    void lift_the_curtain() {
        world.edit_resource<RaceClock>().countdown = 3.9f;
        // The effects are let go while the curtain still hangs. Its removal is queued, and the
        // update below carries that out and draws the uncovered scene.
        world.run(let_prepared_effects_go);
        world.commands().despawn(curtain);
        app.update();
    }

    /// Casts the ability of `slot` and runs its effect through: the pipelines that it added.
    std::uint32_t cast(Entity caster, std::uint8_t slot) {
        // Read anew for each cast, so that pipelines added by an earlier one are not charged to
        // this one.
        const std::uint32_t before = world.resource<RenderStats>().pipelines;
        world.edit<combat::Intent>(caster)->slot = slot;
        app.update(150);
        return world.resource<RenderStats>().pipelines - before;
    }

    // Members are set up after the PhotoStudio base but before the constructor's body, so the
    // variable already holds 0 when the plugins are added.
    ScopedEnv no_repair{"VELDRA_REPAIR", "0"};
    Entity curtain;

private:
    // Taken before the constructor's body changes the directory, which makes it the place to
    // return to.
    Path started_in_ = std::filesystem::current_path();
};

TEST_F(StandinPreparedEffects, WhatTheRacersCastOnceTheCurtainLiftsIsReadyToDraw) {
    for (int frame = 0; frame < 600 && world.resource<combat::Spells>().empty(); ++frame)
        app.update();
    ASSERT_FALSE(world.resource<combat::Spells>().empty());
    const Entity caster = racer(Vec3(3, 0, 0), half_pi, {"feuerball", "spurt"});
    racer(Vec3(-3, 0, 0), -half_pi, {});
    // Applies the children that racer() queued before spawn_prepared_effects looks at the world.
    world.flush();
    world.run(spawn_prepared_effects);
    // Without this check the zero after the curtain would also hold if nothing had ever been
    // prepared.
    EXPECT_GT(world.query<const PreparedEffect>().count(), 0u);
    settle_behind_the_curtain();
    lift_the_curtain();
    EXPECT_EQ(world.query<const PreparedEffect>().count(), 0u) << "none is left once the curtain lifts";

    // Each spawn of an effect brings materials of its own, whose first draws are rehearsed again; the device has
    // their shaders' variants from behind the curtain, so that these compile nothing.
    EXPECT_EQ(cast(caster, 0), 0u) << "the fireball's";
    EXPECT_EQ(cast(caster, 1), 0u) << "the sprint's";
    // A cast that never took place would add no pipelines either, so the log has to show one use
    // of each ability.
    const auto& uses = world.resource<combat::AbilityLog>().uses;
    EXPECT_EQ(uses.at("feuerball").uses, 1u);
    EXPECT_EQ(uses.at("spurt").uses, 1u);
}

TEST_F(StandinPreparedEffects, NothingIsPreparedForARaceThatIsNotDrawnInEveryFrame) {
    // Replaces the run mode of the fixture, which draws every frame, before spawn_prepared_effects
    // can read it.
    world.insert_resource(RunMode{1.0 / 60, DrawMode::Captures});
    // Gives the install up to 600 frames to turn up, so that the zero below speaks of the draw
    // mode and not of missing data.
    for (int frame = 0; frame < 600 && !world.has_resource<render::Install>(); ++frame)
        app.update();
    racer(Vec3(3, 0, 0), half_pi, {"feuerball"});
    world.flush();
    world.run(spawn_prepared_effects);
    EXPECT_EQ(world.query<const PreparedEffect>().count(), 0u);
}

} // namespace
} // namespace halvoria::race
