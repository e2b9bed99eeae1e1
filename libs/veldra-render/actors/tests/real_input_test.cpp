/*
 * Plays a short ride in a real window on a virtual desktop, with xdotool pressing keys and moving
 * the mouse. The steps build on each other: the hero runs towards -z, jumps, mounts past a line,
 * stops before a wall, turns round and is then turned with the mouse. Real time passes here, so
 * the test waits for states instead of counting frames. The waiting helper also runs the frames,
 * supplies the mount's model and records which animations rider and mount show.
 */
#include "veldra-base/clock.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/testing/virtual_desktop.hpp"
#include "veldra-engine/window/window_plugin.hpp"
#include "veldra-render/actors/camera/orbit_camera.hpp"
#include "veldra-render/actors/testing/figures.hpp"
#include "veldra-render/actors/testing/playground.hpp"
#include "veldra-render/actors/units/animation_choice.hpp"
#include "veldra-render/actors/units/animation_plugin.hpp"
#include "veldra-render/actors/units/mount.hpp"
#include "veldra-render/actors/units/player_control.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace veldra::render {
namespace {

using namespace anim_id;
using Ids = std::vector<std::uint16_t>;

/// Past this line the hero rides, as in a race's mount zone.
constexpr float mount_line = -19.0f;

// Without<Mount> makes this happen once: from the next run on the rider has a mount and no longer
// matches.
void ride_past_the_line(Query<Entity, const Transform, With<PlayerControl>, Without<Mount>> riders, Commands commands) {
    for (auto [rider, place] : riders) {
        if (place.translation.z < mount_line) commands.entity(rider).insert(Mount{ModelRequest::creature(1)});
    }
}

// Takes milliseconds, while the clock gives seconds. It runs in PostUpdate, after the frame's
// animation has been chosen in Update; without it no landing would ever play out.
void advance_animations(Query<M2Animator> animators, const GameClock& clock) {
    for (auto [animator] : animators)
        animator.advance(clock.delta() * 1000);
}

/// The animations that a model has shown, each change once.
struct Watched {
    // Compares with the last entry only, so an animation that comes back after another is listed
    // again, but one that restarts directly after itself is not.
    void look(const M2Animator* animator) {
        if (!animator) return;
        const std::uint16_t id = animator->model->sequence(animator->current)->id;
        if (ids.empty() || ids.back() != id) ids.push_back(id);
    }

    Ids ids;
};

TEST(DesktopPlayer, RealKeysAndMouseRunJumpAndMountWhileTheCameraFollowsAndKeepsBeforeWalls) {
    if (const auto why = VirtualDesktop::unavailable()) GTEST_SKIP() << *why;
    // Declared before the playground and so destroyed after it, which keeps the desktop there
    // until the window is gone.
    [[maybe_unused]] const VirtualDesktop desktop;
    testing::Playground play;
    play.app.add_plugin(WindowPlugin{{.title = "playground", .size = {640, 400}}});
    play.app.add_plugin<PlayerControlPlugin>().add_plugin<OrbitCameraPlugin>().add_plugin<UnitAnimationPlugin>();
    play.app.add(Update, ride_past_the_line);
    play.app.add(PostUpdate, advance_animations);
    const Entity hero = play.add_unit(Vec3(0), {}, PlayerControl{});
    const Entity body = testing::give_model(
        play.world, hero, testing::figure_with({stand, run, jump_start, jump, jump_end, land_running, fall, ride}));
    const Entity camera = play.world.spawn(OrbitCamera{.distance = 9, .target = hero}, Camera{});
    // The first wall is behind the start, where a camera 9 units back would stand at z = 9, and
    // the second one is ahead, beyond the place where the hero stops.
    play.add_box({-20, 0, 3}, {20, 20, 4});
    play.add_box({-20, 0, -29}, {20, 20, -28});

    Watched rider;
    Watched steed;
    // Runs at least one frame, then tests the condition after each, until it holds or 30 seconds
    // are over. Both animators are looked at after each frame, so that short animations are not
    // missed. Frames that are run outside this helper are not recorded.
    const auto eventually = [&](const auto& holds) {
        constexpr float patience_seconds = 30.0f;
        for (const Stopwatch waited; waited.seconds() < patience_seconds; sleep_for(std::chrono::milliseconds(5))) {
            play.app.update();
            // The mount's model arrives as soon as it is asked for.
            const Mount* mount = play.world.get<Mount>(hero);
            // The check for ModelSpawned gives each mount a model once, although this runs every
            // frame.
            if (mount && mount->model && !play.world.has<ModelSpawned>(*mount->model))
                testing::give_model(play.world, *mount->model, testing::figure_with({stand, run}));
            rider.look(play.world.get<M2Animator>(body));
            if (const ModelSpawned* model =
                    mount && mount->model ? play.world.get<ModelSpawned>(*mount->model) : nullptr)
                steed.look(play.world.get<M2Animator>(model->root));
            if (holds()) return true;
        }
        return false;
    };
    const OrbitCamera& orbit = *play.world.get<OrbitCamera>(camera);
    const Window& window = play.world.resource<Window>();
    const std::string id = VirtualDesktop::xdotool({"search", "--sync", "--name", "playground"});
    // Both --sync options make xdotool wait, first for the window to exist and then for it to be
    // active. Keys sent earlier could go elsewhere. The pointer is put inside the window, so that
    // it reports a cursor position.
    VirtualDesktop::xdotool({"windowactivate", "--sync", id, "mousemove", "--window", id, "200", "200"});
    ASSERT_TRUE(eventually([&] { return window.focused && window.cursor_position.has_value(); }));
    EXPECT_LT(play.position(camera).z, 3);

    // Run, jump on the run, and mount past the line.
    VirtualDesktop::xdotool({"keydown", "w"});
    // Far enough to free the camera from the wall behind: from z = -7 its full 9 units end at z =
    // 2, before the wall at 3. The check of the distance below relies on this.
    ASSERT_TRUE(eventually([&] { return play.position(hero).z < -7; }));
    VirtualDesktop::xdotool({"key", "space"});
    ASSERT_TRUE(eventually([&] { return play.position(hero).y > 1.6f; }));
    EXPECT_NEAR(distance(play.position(camera), play.position(hero) + axis_y * 1.8f), 9, 0.01f);
    ASSERT_TRUE(eventually([&] { return play.position(hero).z < -23 && !steed.ids.empty(); }));
    VirtualDesktop::xdotool({"keyup", "w"});
    ASSERT_TRUE(eventually([&] { return play.unit(hero).state == UnitState::Standing; }));
    play.app.update(10);
    rider.look(play.world.get<M2Animator>(body));
    // A landing is played once, and the stride begins afresh from the stand that follows it.
    EXPECT_EQ(rider.ids, (Ids{stand, run, jump_start, jump, land_running, stand, run, ride}));
    // Its first frame comes before the unit has chosen for it.
    ASSERT_GE(steed.ids.size(), 2u);
    EXPECT_EQ(Ids(steed.ids.end() - 2, steed.ids.end()), (Ids{run, stand}));

    // Turned round, the camera would stand beyond the wall ahead, and comes in before it.
    VirtualDesktop::xdotool({"keydown", "a"});
    // The hero started at yaw 0, so an absolute value above 3.0 means nearly half a turn,
    // whichever sign it has.
    ASSERT_TRUE(eventually([&] { return std::abs(play.world.get<Transform>(hero)->yaw()) > 3.0f; }));
    VirtualDesktop::xdotool({"keyup", "a"});
    // The hero stands beyond z = -23 and now faces the start, so 9 units behind it would be about
    // z = -32. The wall's near side at -28 leaves roughly 5.
    EXPECT_TRUE(eventually([&] { return orbit.eye_distance && *orbit.eye_distance < 6.0f; }));
    EXPECT_GT(play.position(camera).z, -28);
    EXPECT_NEAR(distance(play.position(camera), orbit.focus), *orbit.eye_distance, 0.01f);

    // The right button turns the hero with the camera.
    const float facing = play.world.get<Transform>(hero)->yaw();
    // The hero faces almost exactly backwards, where the yaw jumps between pi and -pi. The
    // remainder measures the short way: from 3.1 to -3.1 is 0.08, not 6.2.
    const auto turned = [&] {
        return std::abs(std::remainder(play.world.get<Transform>(hero)->yaw() - facing, tau)) > 0.1f;
    };
    // Button 3 is the right one in X11. It stays down until the mouseup below, so the cursor has
    // to remain locked for as long as the frames run in between.
    VirtualDesktop::xdotool({"mousedown", "3", "sleep", "0.1", "mousemove_relative", "60", "0"});
    EXPECT_TRUE(eventually([&] { return window.cursor.locked && turned(); }));
    VirtualDesktop::xdotool({"mouseup", "3"});
    EXPECT_TRUE(eventually([&] { return !window.cursor.locked; }));
}

} // namespace
} // namespace veldra::render
