#include "veldra-base/clock.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-base/os/x_window.hpp"
#include "veldra-base/testing/log_capture.hpp"
#include "veldra-base/testing/temp_folder.hpp"
#include "veldra-engine/gpu/buffer.hpp"
#include "veldra-engine/gpu/frame.hpp"
#include "veldra-engine/gpu/images.hpp"
#include "veldra-engine/gpu/pass.hpp"
#include "veldra-engine/gpu/swapchain.hpp"
#include "veldra-engine/gpu/window_copies.hpp"
#include "veldra-engine/testing/photo_studio.hpp"
#include "veldra-engine/testing/virtual_desktop.hpp"
#include "veldra-engine/window/native_window.hpp"
#include "veldra-engine/window/window_plugin.hpp"

#include <array>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

namespace veldra {
namespace {

/// A window of `title` on the desktop that `app` draws into, in real time and under the validation layer.
void open_drawn_window(App& app, std::string title, const TempFolder& folder) {
    app.add_plugin(WindowPlugin{{.title = std::move(title), .size = {320, 200}}});
    app.add_plugin(RenderPlugin{.pipeline_cache = folder.path() / "pipelines", .validate = true});
}

/// Runs frames until `holds` does, for 30 s at most.
bool eventually(App& app, const std::function<bool()>& holds) {
    for (const Stopwatch waited; !holds() && waited.seconds() < 30; sleep_for(std::chrono::milliseconds(5)))
        app.update();
    return holds();
}

class Presenting : public testing::Test {
protected:
    void SetUp() override {
        if (const auto why = VirtualDesktop::unavailable()) GTEST_SKIP() << *why;
        desktop.emplace();
    }

    /// Outlives every window of a test.
    std::optional<VirtualDesktop> desktop;
    const TempFolder folder;
    const LogCapture log;
};

/// In real time, with pipelines compiling in the background, as a player has it.
TEST_F(Presenting, GoesOnThroughResizingMinimisingAndFullScreen) {
    {
        App app{RunMode{}};
        World& world = app.world();
        open_drawn_window(app, "presenting", folder);
        world.spawn(Camera{}, Transform::from_xyz(0, 0, 5));
        world.spawn(MeshInstance{world.edit_resource<Assets<Mesh>>().add(Mesh::sphere(1))},
                    MeshMaterial{world.edit_resource<Assets<StandardMaterial>>().add({})});

        const Window& window = world.resource<Window>();
        const RenderStats& stats = world.resource<RenderStats>();
        const auto eventually = [&](const std::function<bool()>& holds) {
            const bool held = veldra::eventually(app, holds);
            app.update(3);
            return held && holds();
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

/// A window on the desktop and a device that draws for it, under the validation layer.
struct WindowDevice {
    WindowDevice(const std::string& title, UVec2 size)
        : window(NativeWindow::open({.title = title, .size = size}, true).value()),
          instance(window.vulkan_instance_extensions(), true),
          surface(instance, &window),
          device(instance, surface.handle()) {}

    NativeWindow window;
    gpu::Instance instance;
    gpu::Surface surface;
    gpu::Device device;
};

/// A swapchain's images and semaphores may still be in use by the frames in flight and by the presentation engine,
/// which nothing but an idle device rules out: so it goes only once the device has finished all that was submitted.
/// A software device's present finishes what was submitted before it, so the frame that keeps the device busy here
/// comes after the last present.
TEST_F(Presenting, LetsGoOfTheSwapchainOnlyOnceTheDeviceHasFinished) {
    const UVec2 size{320, 200};
    WindowDevice shown_on("letting go", size);
    const gpu::Instance& instance = shown_on.instance;
    gpu::Device& device = shown_on.device;
    std::optional<gpu::Swapchain> swapchain(std::in_place, device, shown_on.surface.handle());
    gpu::Frame shown(device);
    gpu::Frame busy(device);
    gpu::Texture picture(device, {.size = size, .usage = gpu::target_usage});
    const gpu::Buffer filled(device, 64 << 20, gpu::MemoryUse::Buffer);

    shown.begin(1);
    picture.clear(shown.drawing());
    const auto turn = swapchain->acquire(size, true);
    ASSERT_TRUE(turn);
    swapchain->record_copy(shown.drawing(), picture, *turn);
    shown.submit(turn->acquired, turn->drawn);
    swapchain->present(*turn);
    swapchain->finish_presenting();

    busy.begin(2);
    for (std::uint32_t pass = 0; pass < 32; ++pass) {
        gpu::memory_barrier(busy.drawing(), VK_PIPELINE_STAGE_2_TRANSFER_BIT, VK_ACCESS_2_TRANSFER_WRITE_BIT,
                            VK_PIPELINE_STAGE_2_TRANSFER_BIT, VK_ACCESS_2_TRANSFER_WRITE_BIT);
        vkCmdFillBuffer(busy.drawing(), filled.whole().buffer, filled.whole().offset, filled.whole().size, pass);
    }
    busy.submit(VK_NULL_HANDLE, VK_NULL_HANDLE);
    swapchain.reset();
    EXPECT_TRUE(busy.is_finished());
    EXPECT_EQ(instance.validation_error(), std::nullopt);
    busy.wait();
    shown.wait();
}

/// Whether the X server shows `color` at the pixel, to within the rounding of its encoding.
bool shows(std::uint64_t window, UVec2 pixel, Color color) {
    const auto shown = os::x_window_pixel(window, pixel.x, pixel.y);
    if (!shown) return false;
    const std::array wanted = color.to_srgb8();
    for (int channel = 0; channel < 3; ++channel) {
        const int value = static_cast<int>((*shown >> (16 - 8 * channel)) & 0xff);
        if (std::abs(value - wanted[channel]) > 2) return false;
    }
    return true;
}

/// Whether the window shows `color` in its corners and middle.
bool shows_whole(std::uint64_t window, UVec2 size, Color color) {
    const UVec2 last = size - 1u;
    return shows(window, {0, 0}, color) && shows(window, last / 2u, color) && shows(window, last, color);
}

/// Whether the window comes to show `color` at the pixel within a few seconds: the X server takes a picture in its
/// own time.
bool eventually_shows(std::uint64_t window, UVec2 pixel, Color color) {
    for (const Stopwatch waited; waited.seconds() < 5; sleep_for(std::chrono::milliseconds(10))) {
        if (shows(window, pixel, color)) return true;
    }
    return false;
}

std::uint64_t window_named(const std::string& title) {
    return parse_number<std::uint64_t>(VirtualDesktop::xdotool({"search", "--name", title})).value_or(0);
}

/// A window on the desktop, in real time unless `mode` says otherwise, whose whole picture is one colour: its camera
/// draws no meshes, and the interface's pass clears to the colour as it is, with no tone mapping.
struct PlainWindow {
    PlainWindow(const std::string& title, const TempFolder& folder, RunMode mode = {}, UVec2 size = {320, 200})
        : app(mode) {
        app.add_plugin(WindowPlugin{{.title = title, .size = size}});
        app.add_plugin(RenderPlugin{.pipeline_cache = folder.path() / "pipelines", .validate = true});
        camera = app.world().spawn(Camera{.draws_meshes = false}, Transform{});
        id = window_named(title);
    }

    void paint(Color color, bool vsync) {
        app.world().edit<Camera>(camera)->clear_color = color;
        app.world().edit_resource<Window>().vsync = vsync;
    }
    bool shows(Color color) { return shows_whole(id, size(), color); }
    UVec2 size() { return app.world().resource<Window>().size; }

    App app;
    Entity camera;
    std::uint64_t id = 0;
};

/// On a software device the picture goes to the window through the processor while vsync is off, and through the
/// swapchain while it is on: each way must show the last picture whole, before and after the window is resized.
TEST_F(Presenting, ShowsTheWholePictureWithVsyncOnAndOffAndAfterAResize) {
    {
        PlainWindow window("showing", folder);
        struct Case {
            bool vsync;
            Color color;
        };
        for (const auto [vsync, color] :
             {Case{true, Color::srgb8(200, 40, 90)}, Case{false, Color::srgb8(30, 180, 60)},
              Case{true, Color::srgb8(20, 60, 210)}, Case{false, Color::srgb8(240, 200, 10)}}) {
            window.paint(color, vsync);
            EXPECT_TRUE(eventually(window.app, [&] { return window.shows(color); })) << "vsync " << vsync;
        }
        VirtualDesktop::xdotool({"windowsize", std::to_string(window.id), "400", "300"});
        EXPECT_TRUE(eventually(
            window.app, [&] { return window.size() == UVec2(400, 300) && window.shows(Color::srgb8(240, 200, 10)); }));
        EXPECT_EQ(log.count("swapchain from now on"), 0);
    }
    EXPECT_EQ(log.count("validation"), 0);
}

/// While vsync is off, a picture copied out of a software device goes to the window as soon as the main thread looks
/// after its frame has finished, by the start of the next frame at the latest, and not only once its frame's place in
/// flight is waited for again, a frame later.
TEST_F(Presenting, ShowsACopiedPictureByTheStartOfTheNextFrame) {
    {
        PlainWindow window("prompt", folder);
        const Color earlier = Color::srgb8(200, 40, 90);
        const Color later = Color::srgb8(30, 180, 60);
        bool looks = false;
        std::optional<bool> shown_at_start;
        window.app.add(PreUpdate, [&] {
            if (std::exchange(looks, false)) shown_at_start = window.shows(later);
        });

        window.paint(earlier, false);
        ASSERT_TRUE(eventually(window.app, [&] { return window.shows(earlier); }));
        window.paint(later, false);
        window.app.update();
        // Far longer than a device takes to clear so small a picture, on a loaded machine too.
        sleep_for(std::chrono::seconds(1));
        looks = true;
        window.app.update();
        EXPECT_EQ(shown_at_start, true);
    }
    EXPECT_EQ(log.count("validation"), 0);
}

/// The way of showing pictures that the window no longer takes keeps none of its memory: of the pictures that the
/// device draws straight into the processor's memory, one for each frame in flight, all but the one that the
/// swapchain's copies come from go while the swapchain shows the window (and the swapchain goes while those pictures
/// are back, which the validation layer watches).
TEST_F(Presenting, LetsGoOfTheCopiesWhileTheSwapchainShowsTheWindow) {
    {
        PlainWindow window("ways", folder);
        const RenderStats& stats = window.app.world().resource<RenderStats>();
        const auto shows_then_settles = [&](Color color, bool vsync) {
            window.paint(color, vsync);
            const bool shown = eventually(window.app, [&] { return window.shows(color); });
            window.app.update(3);
            return shown;
        };

        ASSERT_TRUE(shows_then_settles(Color::srgb8(200, 40, 90), false));
        const std::uint64_t with_copies = stats.memory_used;
        ASSERT_TRUE(shows_then_settles(Color::srgb8(30, 180, 60), true));
        const std::uint64_t spared = std::uint64_t{gpu::frames_in_flight - 1} * window.size().x * window.size().y * 4;
        // They go once no frame in flight draws into them, which a slow build may take more frames to see.
        EXPECT_TRUE(eventually(window.app, [&] { return stats.memory_used + spared <= with_copies; }))
            << stats.memory_used << " used with the swapchain, " << with_copies << " with the copies";
        EXPECT_TRUE(shows_then_settles(Color::srgb8(20, 60, 210), false));
        EXPECT_EQ(stats.memory_used, with_copies);
    }
    EXPECT_EQ(log.count("validation"), 0);
}

/// The window's picture is drawn straight into the processor's memory only where the device offers a linearly tiled
/// image of its size, single-sampled; anywhere else it is copied out as before.
TEST(WindowPictures, AreDrawnStraightIntoHostMemoryOnlyWhereTheDeviceOffersThem) {
    const VkImageFormatProperties roomy{
        .maxExtent = {4096, 4096, 1}, .maxMipLevels = 1, .maxArrayLayers = 1, .sampleCounts = VK_SAMPLE_COUNT_1_BIT};
    VkImageFormatProperties narrow = roomy;
    narrow.maxExtent.width = 1024;
    VkImageFormatProperties low = roomy;
    low.maxExtent.height = 512;
    VkImageFormatProperties multisampled_only = roomy;
    multisampled_only.sampleCounts = VK_SAMPLE_COUNT_4_BIT;
    struct Case {
        VkResult queried;
        VkImageFormatProperties offered;
        bool is_offered;
    };
    for (const auto& [queried, offered, is_offered] :
         {Case{VK_SUCCESS, roomy, true}, Case{VK_ERROR_FORMAT_NOT_SUPPORTED, roomy, false},
          Case{VK_ERROR_OUT_OF_HOST_MEMORY, roomy, false}, Case{VK_SUCCESS, narrow, false},
          Case{VK_SUCCESS, low, false}, Case{VK_SUCCESS, multisampled_only, false},
          Case{VK_SUCCESS, VkImageFormatProperties{}, false}}) {
        EXPECT_EQ(gpu::offers_host_readable(queried, offered, {1600, 900}), is_offered)
            << queried << " " << offered.maxExtent.width << "x" << offered.maxExtent.height;
    }
}

/// Fills `picture` with `color`, and its first column with `edge`.
void paint_with_edge(const gpu::Device& device, VkCommandBuffer commands, gpu::Texture& picture, Color color,
                     Color edge) {
    const gpu::Pass pass(device, commands, {.color = &picture, .clear_color = Vec4(color.to_linear())});
    const Vec4 linear_edge = edge.to_linear();
    const VkClearAttachment attachment{.aspectMask = VK_IMAGE_ASPECT_COLOR_BIT,
                                       .clearValue = {.color = {{linear_edge.r, linear_edge.g, linear_edge.b, 1}}}};
    const VkClearRect column{.rect = {{}, {1, picture.size().y}}, .layerCount = 1};
    vkCmdClearAttachments(commands, 1, &attachment, 1, &column);
}

/// The pictures that a software device draws straight into the processor's memory take turns, so that the last
/// frame's is kept as it was drawn until shown while the next frame draws; the window takes each a row at a time with
/// the gaps that the device leaves between rows, here at a width whose rows the device lays out with a gap.
TEST_F(Presenting, KeepsADrawnPictureUntilShownAndShowsItRowByRow) {
    const UVec2 size{333, 200};
    WindowDevice shown_on("turns", size);
    gpu::Device& device = shown_on.device;
    gpu::WindowCopies copies(device, shown_on.window);
    std::array frames{gpu::Frame(device), gpu::Frame(device)};
    const Color first = Color::srgb8(200, 40, 90);
    const Color second = Color::srgb8(30, 180, 60);
    const Color edge = Color::srgb8(20, 60, 210);

    gpu::Texture* earlier = copies.picture_after(nullptr, size);
    ASSERT_NE(earlier, nullptr) << "a software device offers them";
    EXPECT_GT(earlier->row_pitch(), std::size_t{size.x} * 4);
    frames[0].begin(1);
    paint_with_edge(device, frames[0].drawing(), *earlier, first, edge);
    copies.record(frames[0], *earlier);
    frames[0].submit(VK_NULL_HANDLE, VK_NULL_HANDLE);

    gpu::Texture* later = copies.picture_after(earlier, size);
    EXPECT_NE(later, earlier);
    EXPECT_EQ(copies.picture_after(later, size), earlier);
    frames[1].begin(2);
    paint_with_edge(device, frames[1].drawing(), *later, second, edge);
    copies.record(frames[1], *later);
    frames[1].submit(VK_NULL_HANDLE, VK_NULL_HANDLE);
    frames[1].wait();
    frames[0].wait();

    const std::uint64_t id = window_named("turns");
    const UVec2 middle = size / 2u;
    copies.show_finished([](std::uint64_t frame) { return frame == 1; });
    EXPECT_TRUE(eventually_shows(id, middle, first) && shows(id, {0, size.y - 1}, edge));
    EXPECT_TRUE(copies.has_pending());
    copies.show_finished([](std::uint64_t) { return true; });
    EXPECT_TRUE(eventually_shows(id, middle, second) && shows(id, {0, size.y - 1}, edge) &&
                shows(id, size - 1u, second));
    EXPECT_EQ(copies.failure(), std::nullopt);
    EXPECT_EQ(shown_on.instance.validation_error(), std::nullopt);
}

/// A frame that leaves the window's picture uncleared draws over the last frame's picture, though the pictures that
/// the device draws into take turns: each frame after the last clear shows what that clear left.
TEST_F(Presenting, AFrameThatDoesNotClearTheWindowStartsFromTheLastPicture) {
    {
        PlainWindow window("kept", folder, RunMode{.fixed_step = 1.0 / 60});
        const Color earlier = Color::srgb8(200, 40, 90);
        const Color later = Color::srgb8(30, 180, 60);
        window.paint(earlier, false);
        ASSERT_TRUE(eventually(window.app, [&] { return window.shows(earlier); }));
        window.paint(later, false);
        window.app.update();
        window.app.world().edit<Camera>(window.camera)->clear_color = std::nullopt;
        for (int frame = 0; frame < 4; ++frame) {
            window.app.update();
            // Long enough for the device to have drawn so small a picture, for the next frame to show it.
            sleep_for(std::chrono::milliseconds(300));
            window.app.update();
            EXPECT_TRUE(window.shows(later)) << frame;
        }
    }
    EXPECT_EQ(log.count("validation"), 0);
}

/// At the change to vsync on, the last picture copied out, which is older, never reaches the window after the
/// swapchain's first. Under a fixed step nothing looks for finished frames between the frames but their waits, which
/// gives the swapchain all the time to show its first picture before the copied one's frame is waited for.
TEST_F(Presenting, ShowsNoCopiedPictureOverTheSwapchainsFirst) {
    {
        PlainWindow window("change", folder, RunMode{.fixed_step = 1.0 / 60}, {1200, 720});
        const Color first = Color::srgb8(20, 60, 210);
        window.paint(first, false);
        ASSERT_TRUE(eventually(window.app, [&] { return window.shows(first); }));
        window.paint(Color::srgb8(200, 40, 90), false);
        window.app.update();
        const Color presented = Color::srgb8(30, 180, 60);
        window.paint(presented, true);
        window.app.update();
        // Long enough for the device to have drawn both and for the swapchain to have shown the later.
        sleep_for(std::chrono::seconds(1));
        window.app.update();
        EXPECT_TRUE(window.shows(presented));
    }
    EXPECT_EQ(log.count("validation"), 0);
}

} // namespace
} // namespace veldra
