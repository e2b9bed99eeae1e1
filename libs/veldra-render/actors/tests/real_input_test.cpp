#include "veldra-base/clock.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/testing/virtual_desktop.hpp"
#include "veldra-engine/window/window_plugin.hpp"
#include "veldra-render/actors/camera/orbit_camera.hpp"
#include "veldra-render/actors/testing/playground.hpp"
#include "veldra-render/actors/units/player_control.hpp"

#include <gtest/gtest.h>

namespace veldra::render {
namespace {

TEST(DesktopPlayer, RealKeysAndMouseRunJumpAndSteerWhileTheCameraFollows) {
    const VirtualDesktop desktop;
    testing::Playground play;
    play.app.add_plugin(WindowPlugin{{.title = "playground", .size = {640, 400}}});
    play.app.add_plugin<PlayerControlPlugin>().add_plugin<OrbitCameraPlugin>();
    const Entity hero = play.add_unit(Vec3(0), {}, PlayerControl{});
    const Entity camera = play.world.spawn(OrbitCamera{.distance = 9, .target = hero}, Camera{});
    play.add_box({-20, 0, 3}, {20, 20, 4});

    const auto eventually = [&](const auto& holds) {
        constexpr float patience_seconds = 30.0f;
        for (const Stopwatch waited; waited.seconds() < patience_seconds; sleep_for(std::chrono::milliseconds(5))) {
            play.app.update();
            if (holds()) return true;
        }
        return false;
    };
    const Window& window = play.world.resource<Window>();
    const std::string id = VirtualDesktop::xdotool({"search", "--sync", "--name", "playground"});
    VirtualDesktop::xdotool({"windowactivate", "--sync", id, "mousemove", "--window", id, "200", "200"});
    ASSERT_TRUE(eventually([&] { return window.focused && window.cursor_position.has_value(); }));
    EXPECT_LT(play.position(camera).z, 3);

    VirtualDesktop::xdotool({"keydown", "w"});
    ASSERT_TRUE(eventually([&] { return play.position(hero).z < -12; }));
    VirtualDesktop::xdotool({"keyup", "w", "key", "space"});
    ASSERT_TRUE(eventually([&] { return play.position(hero).y > 1.6f; }));
    EXPECT_NEAR(distance(play.position(camera), play.position(hero) + axis_y * 1.8f), 9, 0.01f);

    VirtualDesktop::xdotool({"mousedown", "3", "sleep", "0.1", "mousemove_relative", "60", "0"});
    EXPECT_TRUE(eventually([&] { return window.cursor.locked && play.world.get<Transform>(hero)->yaw() < -0.1f; }));
    VirtualDesktop::xdotool({"mouseup", "3"});
    EXPECT_TRUE(eventually([&] { return !window.cursor.locked; }));
}

} // namespace
} // namespace veldra::render
