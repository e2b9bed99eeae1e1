#include "veldra-base/clock.hpp"
#include "veldra-base/testing/log_capture.hpp"
#include "veldra-base/testing/temp_folder.hpp"
#include "veldra-engine/testing/photo_studio.hpp"
#include "veldra-engine/testing/virtual_desktop.hpp"
#include "veldra-engine/window/window_plugin.hpp"

namespace veldra {
namespace {

/// In real time, with pipelines compiling in the background, as a player has it.
TEST(Presenting, GoesOnThroughResizingMinimisingAndFullScreen) {
    if (const auto why = VirtualDesktop::unavailable()) GTEST_SKIP() << *why;
    [[maybe_unused]] const VirtualDesktop desktop;
    const TempFolder folder;
    const LogCapture log;
    {
        App app{RunMode{}};
        World& world = app.world();
        app.add_plugin(WindowPlugin{{.title = "presenting", .size = {320, 200}}});
        app.add_plugin(RenderPlugin{.pipeline_cache = folder.path() / "pipelines", .validate = true});
        world.spawn(Camera{}, Transform::from_xyz(0, 0, 5));
        world.spawn(MeshInstance{world.edit_resource<Assets<Mesh>>().add(Mesh::sphere(1))},
                    MeshMaterial{world.edit_resource<Assets<StandardMaterial>>().add({})});

        const Window& window = world.resource<Window>();
        const RenderStats& stats = world.resource<RenderStats>();
        const auto eventually = [&](auto holds) {
            for (const Stopwatch waited; !holds() && waited.seconds() < 30; sleep_for(std::chrono::milliseconds(5)))
                app.update();
            app.update(3);
            return holds();
        };
        ASSERT_TRUE(eventually([&] { return stats.instances == 1 && stats.pending_pipelines == 0; }));
        const std::string id = VirtualDesktop::xdotool({"search", "--name", "presenting"});

        VirtualDesktop::xdotool({"windowsize", id, "400", "300"});
        EXPECT_TRUE(eventually([&] { return window.size == UVec2(400, 300); }));
        VirtualDesktop::xdotool({"windowminimize", id});
        EXPECT_TRUE(eventually([&] { return window.minimized && stats.cameras == 0; }));
        VirtualDesktop::xdotool({"windowactivate", id});
        EXPECT_TRUE(eventually([&] { return !window.minimized && stats.cameras == 1; }));
        world.edit_resource<Window>().vsync = false;
        world.edit_resource<Window>().full_screen = true;
        EXPECT_TRUE(eventually([&] { return window.size.x == VirtualDesktop::width; }));

        std::uint32_t captured_width = 0;
        world.observe(world.spawn(Screenshot::of_window()),
                      [&](On<ScreenshotCaptured> shot) { captured_width = shot->picture->width; });
        EXPECT_TRUE(eventually([&] { return captured_width == VirtualDesktop::width; }));
        EXPECT_EQ(app.exit_status(), std::nullopt);
    }
    EXPECT_EQ(log.count("validation"), 0) << "nothing is left undestroyed either";
    EXPECT_TRUE(is_file(folder.path() / "pipelines"));
}

} // namespace
} // namespace veldra
