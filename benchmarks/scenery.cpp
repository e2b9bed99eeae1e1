/*
 * Times a landscape while it streams in, when it is let go and while it is drawn.
 * describe_landscape fills a Valley, which is then opened as the Install that both measurements
 * share. Each of them makes an App of its own and calls stream_in, which returns once the tiles
 * have settled. measure_streaming reports the slowest frame of that wait, while measure_drawing
 * takes just the camera from it and turns it around.
 */
#include "figure.hpp"

#include "veldra-engine/render/light.hpp"
#include "veldra-engine/render/render_plugin.hpp"
#include "veldra-formats/adt/grid.hpp"
#include "veldra-render/plugin.hpp"
#include "veldra-render/scenery/streaming.hpp"
#include "veldra-render/scenery/tests/valley.hpp"

#include <thread>

// Nine tiles of hills and lakes, with three texture layers, 3,000 solid models and 30 buildings.

namespace {

using namespace veldra;
using namespace veldra::render;

constexpr int drawn_frames = 60;
const Vec2 middle(-266, -266);

// Heights stay between 2 and 26, as the product of sine and cosine lies within -1 and 1. Models
// and buildings take their height from here too, which puts them on the ground.
float hills(Vec2 at) {
    return 14 + 12 * std::sin(at.x / 70) * std::cos(at.y / 90);
}

void describe_landscape(Valley& valley) {
    standin::Terrain& terrain = valley.terrain;
    terrain.height = hills;
    terrain.paint = [](const standin::GroundPoint& point, std::span<float> weights) {
        weights[0] = 1;
        // This layer fades in between heights 20 and 21: at 20.4 its weight is 0.4. The next one
        // does so downwards from 12 to 11, so between 12 and 20 the first layer stands alone.
        weights[1] = clamp01(point.position.z - 20);
        weights[2] = clamp01(12 - point.position.z);
    };
    for (int number = 0; number < 3000; ++number) {
        // A grid of 55 columns, 28 apart, around middle. Number 1500 falls in column 15 of row 27,
        // which is 336 below middle in x and level with it in y. The last row holds 30 models.
        const Vec2 at = middle + Vec2(number % 55 - 27, number / 55 - 27) * 28.0f;
        terrain.doodads.push_back({.file = valley.rock, .position = {at, hills(at)}});
        if (number % 100 == 0) terrain.buildings.push_back({.file = valley.house, .position = {at, hills(at)}});
    }
    valley.add_sun_and_moon();
    valley.add_map(standin::TileId::around(middle, 1));
}

struct Arrival {
    Entity camera;
    double slowest_frame = 0.0;
};

Arrival stream_in(App& app, const Install& install) {
    World& world = app.add_plugin<VeldraRenderPlugin>().insert_resource(install).world();
    const Vec3 focus = wow_to_engine(Vec3(middle, 40));
    world.spawn(Sun{}, DirectionalLight{}, Transform{});
    Arrival arrival{spawn_lit_camera(world, {.focus = focus})};
    world.edit<Camera>(arrival.camera)->multisampling = false;
    // One frame runs before streaming is asked for, so that start-up work does not count as the
    // slowest frame.
    app.update();
    world.insert(arrival.camera, StreamTerrain{"valley"});
    // The tile under the focus and those around it, all that the camera streams.
    const Rect site = Rect::from_center(xz(focus), Vec2(2 * formats::terrain_tile_size));
    for (bool settled = false; !settled;) {
        // The timer covers the update alone; the check for progress and the pause after it stay
        // out of the figure.
        arrival.slowest_frame = std::max(arrival.slowest_frame, bench::seconds_of([&] { app.update(); }));
        world.run([&](SceneryProgress progress) { settled = progress.is_settled("valley", site); });
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return arrival;
}

void measure_streaming(const Install& install) {
    App app(RunMode{.fixed_step = std::nullopt, .draw = DrawMode::Off});
    const Arrival arrival = stream_in(app, install);
    bench::at_most("slowest frame while nine tiles stream in", arrival.slowest_frame * 1000, 16, "ms");
    // The component goes before the timer starts, so the figure is that of the one update that
    // follows its removal.
    app.world().remove<StreamTerrain>(arrival.camera);
    bench::at_most("the frame that lets them go", bench::seconds_of([&] { app.update(); }) * 1000, 16, "ms");
}

void measure_drawing(const Install& install) {
    App app(RunMode{.fixed_step = 1.0 / 60});
    const Entity camera = stream_in(app.add_plugin(RenderPlugin{}), install).camera;
    const auto look_around = [&] {
        for (int frame = 0; frame < drawn_frames; ++frame) {
            // Sixty steps of 6 degrees make a full turn, so a second call meets the same views as
            // the first.
            app.world().edit<OrbitCamera>(camera)->yaw += tau / drawn_frames;
            app.update();
        }
    };
    // The first turn is not timed, as it may bring work that later turns over the same views do
    // not repeat.
    look_around();
    bench::at_least("those tiles at 1600x900", drawn_frames / bench::seconds_of(look_around), 30, "frames/s");
}

// The landscape has to be fully described before the valley is opened.
const bench::Subject scenery{"scenery", [] {
                                 Valley valley;
                                 describe_landscape(valley);
                                 const Install install = valley.open();
                                 measure_streaming(install);
                                 measure_drawing(install);
                             }};

} // namespace
