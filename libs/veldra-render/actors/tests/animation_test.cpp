/*
 * Checks which animation a unit's model shows, frame by frame, while the unit walks, jumps, falls,
 * gestures or rides. A scene joins a hero to a one-bone figure, and `watch` steps the app and
 * notes each change of animation, so a test compares a short list of phases. State carries over
 * between the steps of a test, so their order matters.
 */
#include "veldra-render/actors/testing/figures.hpp"
#include "veldra-render/actors/testing/playground.hpp"
#include "veldra-render/actors/units/animation_choice.hpp"
#include "veldra-render/actors/units/animation_plugin.hpp"
#include "veldra-render/actors/units/mount.hpp"
#include "veldra-render/audio/play_sound.hpp"

#include <gtest/gtest.h>

namespace veldra::render {
namespace {

using namespace testing;
using namespace anim_id;
using Ids = std::vector<std::uint16_t>;

constexpr std::uint16_t cheer = 68;
constexpr std::uint16_t cast = 53;

struct Scene : Playground {
    Scene() {
        app.add_plugin<UnitAnimationPlugin>();
        // Animators count in milliseconds: a frame of 1/60 s advances them by 16.7, so a figure's
        // 200 ms last 12 frames.
        app.add(PostUpdate, [](Query<M2Animator> animators, const GameClock& clock) {
            for (auto [animator] : animators)
                animator.advance(clock.delta() * 1000);
        });
    }

    /// The animations that a model goes through in the next frames.
    Ids watch(int frames, Entity root) {
        Ids seen;
        for (int frame = 0; frame < frames; ++frame) {
            app.update();
            const M2Animator& animator = *world.get<M2Animator>(root);
            const std::uint16_t id = animator.model->sequence(animator.current)->id;
            // Repeats are folded, so twenty frames of one animation give one entry, and an
            // animation that starts over does not show.
            if (seen.empty() || seen.back() != id) seen.push_back(id);
        }
        return seen;
    }
    Ids watch(int frames) { return watch(frames, model); }

    // Members are set up in this order, and the model needs the hero to exist.
    Entity hero = add_unit(Vec3(0));
    Entity model = give_model(world, hero,
                              figure_with({stand, death, walk, run, walk_backwards, jump_start, jump, jump_end, fall,
                                           swim, ride, cheer, cast}));
};

TEST(UnitAnimation, JumpsAndFallsGoThroughTheirPhases) {
    Scene scene;
    scene.unit(scene.hero).jump();
    EXPECT_EQ(scene.watch(90), (Ids{jump_start, jump, jump_end, stand}));

    // A faster jump stays in the air for longer, so a fall shows between the jump and the landing.
    scene.unit(scene.hero).jump_speed = 14;
    scene.unit(scene.hero).jump();
    EXPECT_EQ(scene.watch(120), (Ids{jump_start, jump, fall, jump_end, stand}));

    scene.unit(scene.hero).steer(-axis_z, run_gait);
    // A drop of 1 is too small to interrupt the run; the drop of 3 below shows the fall, and
    // landing on the run skips `jump_end`.
    scene.world.edit<Transform>(scene.hero)->translation.y = 1;
    EXPECT_EQ(scene.watch(60), Ids{run});
    scene.world.edit<Transform>(scene.hero)->translation.y = 3;
    EXPECT_EQ(scene.watch(60), (Ids{run, fall, run}));
}

TEST(UnitAnimation, StrideAndFacingMatchTheWalk) {
    // The figure strides at 3.5 units a second, so playback runs at the gait's speed over 3.5: a
    // run at 7 plays at 2. Swimming in the air plays at 1. Walking back to the right plays the
    // backwards walk with the model turned by 45 degrees.
    const struct {
        Vec3 direction;
        Gait gait;
        bool flying;
        std::uint16_t shown;
        float speed, model_yaw;
    } walks[] = {{-axis_z, walk_gait, false, walk, 2.5f / 3.5f, 0},
                 {axis_x, run_gait, false, run, 2, -half_pi},
                 {{1, 0, 1}, run_gait, false, walk_backwards, 4.5f / 3.5f, pi / 4},
                 {-axis_z, run_gait, true, swim, 1, 0}};
    for (const auto& move : walks) {
        Scene scene;
        scene.unit(scene.hero).flying = move.flying;
        scene.unit(scene.hero).steer(move.direction, move.gait);
        EXPECT_EQ(scene.watch(10), Ids{move.shown});
        EXPECT_FLOAT_EQ(scene.world.get<M2Animator>(scene.model)->speed, move.speed);
        EXPECT_NEAR(scene.world.get<Transform>(scene.model)->yaw(), move.model_yaw, 1e-4f);
    }
}

TEST(UnitAnimation, GesturesPlayOnceAndFallBack) {
    Scene scene;
    Unit& unit = scene.unit(scene.hero);
    unit.steer(-axis_z, run_gait);
    // The figure has no animation 999, so the next id in the list is played.
    unit.action_ids = {999, cast};
    const Ids on_the_run = scene.watch(30);
    EXPECT_EQ(on_the_run.front(), cast);
    EXPECT_EQ(on_the_run.back(), run);

    unit.play_emote({999, cheer});
    // It ends in standing, not in the run from before.
    EXPECT_EQ(scene.watch(30), (Ids{cheer, stand}));
    unit.play_emote({999});
    EXPECT_EQ(scene.watch(30), Ids{stand});
    // With a fallback from 999 to `cast`, the emote that did nothing above now plays.
    scene.app.insert_resource(AnimFallbacks{{{999, cast}}});
    unit.play_emote({999});
    EXPECT_EQ(scene.watch(30), (Ids{cast, stand}));

    unit.state = UnitState::Inactive;
    unit.play_emote({cheer});
    // An inactive unit shows its death whatever emote it is given.
    EXPECT_EQ(scene.watch(30), Ids{death});
}

TEST(UnitAnimation, ARiderSitsInTheSaddleWhileTheMountRuns) {
    Scene scene;
    scene.add_box({-50, 0, -50}, {50, 20, 50});
    // Stands the hero on top of the box, whose upper face is at 20.
    scene.world.edit<Transform>(scene.hero)->translation.y = 20;
    scene.unit(scene.hero).steer(-axis_z, run_gait);
    const auto mount_up = [&](std::shared_ptr<const M2Data> steed) {
        scene.world.insert(scene.hero, Mount{ModelRequest::creature(1)});
        // The frame lets the mount get its model entity, which the next line reads.
        scene.app.update();
        return give_model(scene.world, *scene.world.get<Mount>(scene.hero)->model, std::move(steed));
    };
    const auto bareback = figure_with({stand, run});
    bareback->m2.bounds_radius = 2;
    EXPECT_EQ(scene.watch(5, mount_up(bareback)), Ids{run});
    EXPECT_EQ(scene.watch(5), Ids{ride});
    // Relative to the hero, so the 20 of the box does not show. Without an attachment, the bounds
    // radius of 2 seats the rider at 1.8.
    EXPECT_FLOAT_EQ(scene.position(scene.model).y, 1.8f);

    const auto saddled = figure_with({stand, walk});
    // Models have z up, so this becomes a height of 1.25.
    saddled->attachments.emplace_back().position = {0, 0, 1.25f};
    // This steed has no run, so it walks although the hero runs.
    EXPECT_EQ(scene.watch(5, mount_up(saddled)), Ids{walk});
    EXPECT_FLOAT_EQ(scene.position(scene.model).y, 1.25f);
    // The second mount has replaced the first.
    EXPECT_EQ(scene.world.query<const MountModel>().count(), 1u);

    scene.world.remove<Mount>(scene.hero);
    EXPECT_EQ(scene.watch(5), Ids{run});
    EXPECT_EQ(scene.position(scene.model).y, 0);
    EXPECT_TRUE(scene.world.query<const MountModel>().empty());
}

TEST(UnitAnimation, FootstepsSoundEveryStrideOnTheGround) {
    Scene scene;
    scene.world.insert(scene.hero, Footsteps{.sound_files = {7, 8}, .stride = 1.5f});
    const auto steps_after = [&](int frames) {
        scene.app.update(frames);
        // Sounds pile up in the world, so each count is a total since the start.
        return scene.world.query<const PlaySound>().count();
    };
    EXPECT_EQ(steps_after(30), 0u);
    scene.unit(scene.hero).steer(-axis_z, run_gait);
    EXPECT_EQ(steps_after(7), 1u);
    // The 60 frames since the steer make one second: 7 units at the run, with steps 1.5 apart.
    EXPECT_EQ(steps_after(53), 5u);
    scene.unit(scene.hero).jump();
    // No step sounds in the air; the sixth comes after the landing.
    EXPECT_EQ(steps_after(45), 5u);
    EXPECT_EQ(steps_after(7), 6u);
}

} // namespace
} // namespace veldra::render
