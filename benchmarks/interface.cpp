/*
 * Times how long a large interface takes to rebuild, and how long a frame takes when nothing in it
 * changes. Both timings share one App and its World. In the first, spawn_screen builds a ranking
 * list out of ranking_row, and the next run despawns it. The screen of the last run stays up for
 * the second timing, so the two must keep this order.
 */
#include "figure.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/ui/builder.hpp"
#include "veldra-engine/ui/interface_plugin.hpp"

#include <fmt/format.h>

namespace {

using namespace veldra;

constexpr int rows = 100;
constexpr int runs = 101;
constexpr Color ground = Color::srgb(0.07f, 0.1f, 0.23f, 0.9f);

/// Thirteen nodes, five of them texts.
void ranking_row(const UiBuilder& list, int place, int edition) {
    auto row = list.row({.shrink = 0,
                         .align = Align::Center,
                         .gap = 8,
                         .padding = {2, 12},
                         .border = 1,
                         .radius = 6,
                         .fill = ground,
                         .border_color = Color::white});
    row.centered({.width = 40}).text(fmt::format("{}", place), {.size = 16});
    row.node({.width = 20, .height = 20, .radius = fully_round, .fill = Color::white});
    auto names = row.column({.grow = 1});
    names.text(fmt::format("Runner {} of {}", place, edition), {.size = 14});
    names.text("Conqueror of the tower", {.size = 10, .spacing = 1.4f});
    // The place serves as the bar's percentage, so it has to stay within 100: place 40 fills 48 of
    // the 120.
    row.node({.width = 120, .height = 6, .fill = ground})
        .node({.width = percent(static_cast<float>(place)), .fill = Color::white});
    // Place 75 of edition 3 reads 3:15.5. The edition keeps the text from matching one of an
    // earlier screen.
    row.node({.min_width = 70, .justify = Justify::End})
        .text(fmt::format("{}:{:02}.{}", edition, place % 60, place % 10), {.size = 14});
    row.text("Fame", {.size = 12});
}

/// Each edition brings 200 texts that were never shaped before.
Entity spawn_screen(World& world, int edition) {
    auto screen = UiBuilder::root(world.commands(), centered(overlay()));
    auto list = screen.column({.width = 900, .height = 90_pct, .gap = 2, .overflow = Overflow::Scroll});
    for (int place = 1; place <= rows; ++place)
        ranking_row(list, place, edition);
    // The builder queues its work in the world's commands; flushing applies it before the caller
    // updates or despawns the screen.
    world.flush();
    return screen;
}

void measure() {
    App app;
    app.add_plugin<InterfacePlugin>();
    World& world = app.world();
    world.spawn(Camera::overlay());
    world.edit_resource<Window>().cursor_position = Vec2(800, 450);

    Entity screen;
    int edition = 0;
    const double rebuilt = bench::median_seconds(runs, [&] {
        // The first run has no earlier screen to remove, so it differs from the others; the median
        // of 101 runs hides that.
        world.despawn(screen);
        screen = spawn_screen(world, ++edition);
        app.update();
    });
    bench::at_most("1,300 nodes despawned, rebuilt, shaped, laid out and painted", rebuilt * 1e3, 4.0, "ms");
    bench::at_most("a frame in which they are unchanged", bench::median_seconds(runs, [&] { app.update(); }) * 1e3, 0.1,
                   "ms");
}

const bench::Subject subject{"interface", measure};

} // namespace
