#include "veldra-engine/render/render_plugin.hpp"

#include "veldra-base/log.hpp"
#include "veldra-engine/gpu/renderer.hpp"
#include "veldra-engine/window/message_box.hpp"
#include "veldra-engine/window/native_window.hpp"

namespace veldra {
namespace {

using gpu::Renderer;

constexpr Logger logger{"veldra_engine::gpu"};

/// Component: a `Screenshot` whose frame is on its way.
struct Capturing {};

void log_and_quit(const RenderError& error, World& world) {
    logger.error("render error {}: {}", to_string(error.kind), error.description);
    world.send(AppExit{1});
}

void expect_new_meshes(Query<Entity, Changed<MeshInstance>> meshes, Renderer* renderer) {
    if (!renderer) return;
    for (auto [entity] : meshes)
        renderer->expect(entity);
}

void expect_new_images(MessageReader<AssetEvent<Image>> events, Renderer* renderer) {
    const auto changes = events.read();
    if (!renderer) return;
    for (const AssetEvent<Image>& event : changes) {
        if (event.change == AssetChange::Added) renderer->expect(event.id);
    }
}

void deliver(World& world, std::vector<Renderer::Capture> captures) {
    for (Renderer::Capture& capture : captures) {
        if (!capture.picture) {
            logger.warn("no screenshot: its image is no render target");
        } else if (world.contains(capture.request)) {
            world.trigger(ScreenshotCaptured{std::make_shared<const RgbaImage>(std::move(*capture.picture))},
                          capture.request);
        }
        world.despawn(capture.request);
    }
}

/// A picture that the device finished while the main thread was busy with the last frame's end or this frame's work
/// goes to the window at once, rather than when its frame is waited for again, about a frame later.
void show_finished_pictures(Renderer* renderer) {
    if (renderer) renderer->show_finished_pictures();
}

void draw_and_capture(World& world, Renderer& renderer) {
    const RunMode& mode = world.resource<RunMode>();
    const std::vector<Entity> screenshots = world.query<const Screenshot, Without<Capturing>>().entities();
    for (const Entity request : screenshots)
        world.insert(request, Capturing{});
    const bool draws = mode.draw == DrawMode::On || !screenshots.empty();
    if (draws) renderer.draw(screenshots);

    // A stepped run must repeat exactly, and a program that is ending has no later frame to deliver in.
    const bool cannot_defer = mode.fixed_step || !world.messages<AppExit>().empty();
    auto captures = renderer.take_captures(cannot_defer && !world.query<const Capturing>().empty());
    RenderStats& stats = world.edit_resource<RenderStats>();
    // Whoever reads the stats of a frame that drew nothing, such as a countdown that waits for the device to be
    // ready, would otherwise take the last drawn frame's for this one's.
    stats = draws ? renderer.stats() : renderer.undrawn_stats();
    stats.gpu_frames = renderer.take_pass_times();
    deliver(world, std::move(captures));
}

void render(World& world) {
    if (!world.has_resource<Renderer>()) return;
    try {
        draw_and_capture(world, world.edit_resource<Renderer>());
    } catch (const gpu::DeviceFailure& failure) {
        // The device goes first: a handler may start the program afresh, which needs the memory.
        world.remove_resource<Renderer>();
        const RenderErrorHandler handler = world.resource<RenderErrorHandler>();
        handler.handle(failure.error, world);
    }
}

void drop_unserved_screenshots(Query<Entity, With<Screenshot>> requests, const Renderer* renderer, Commands commands,
                               Local<bool> has_warned) {
    if (renderer) return;
    for (auto [request] : requests) {
        if (!std::exchange(*has_warned, true)) logger.warn("no screenshots: nothing is being drawn");
        commands.despawn(request);
    }
}

/// Lets go of the pixels of images and the vertices of meshes that only the device needs, once it holds them; where no
/// device is ever opened, at once. A mesh keeps its box, for culling.
template <class Asset, void (Asset::*release)()>
void release_device_copies(Renderer* renderer, const RunMode& mode, MessageReader<AssetEvent<Asset>> events,
                           Mut<Assets<Asset>> assets) {
    // Nobody can tell the change: the revision stays, and the assets look the same on the device.
    Assets<Asset>& unseen = assets.edit_unmarked();
    if (renderer) renderer->release_uploaded(unseen);
    const auto changes = events.read();
    if (renderer || mode.draw != DrawMode::Off) return;
    for (const AssetEvent<Asset>& event : changes) {
        if (Asset* asset = event.change == AssetChange::Removed ? nullptr : unseen.edit_unseen(event.id))
            (asset->*release)();
    }
}

void report_missing_device(World& world, const RenderError& error) {
    const std::string text = fmt::format("No graphics device with Vulkan 1.3 was found ({}). Install or update the "
                                         "graphics driver, or set VELDRA_DRAW=off to run without pictures.",
                                         error.description);
    logger.error("{}", text);
    if (world.has_resource<NativeWindow>()) show_error_box(world.resource<Window>().title, text);
    world.send(AppExit{1});
}

void open_device(World& world, const RenderPlugin& settings) {
    try {
        const AdapterInfo adapter = world.emplace_resource<Renderer>(world, settings).adapter_info();
        logger.info("drawing on {} ({}, {})", adapter.name, to_string(adapter.device_type), adapter.driver);
        world.insert_resource(adapter);
    } catch (const gpu::DeviceFailure& failure) {
        report_missing_device(world, failure.error);
    }
}

} // namespace

void RenderPlugin::build(App& app) {
    World& world = app.world();
    app.add_plugin<RenderCorePlugin>();
    if (!world.has_resource<RenderErrorHandler>()) world.insert_resource(RenderErrorHandler{log_and_quit});

    const DrawMode mode = world.resource<RunMode>().draw;
    if (mode != DrawMode::Off) open_device(world, *this);
    if (mode == DrawMode::On) {
        app.add(First, show_finished_pictures);
        app.add(Render, group(expect_new_meshes, expect_new_images).before(render));
    }
    app.add(Render, chain(render, drop_unserved_screenshots, release_device_copies<Image, &Image::release_pixels>,
                          release_device_copies<Mesh, &Mesh::release_vertices>));
}

} // namespace veldra
