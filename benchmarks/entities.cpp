/*
 * Measures what the entity system costs in three steps: a query against a plain loop over arrays,
 * a frame in which nothing moves, and the same kind of frame with renderer and interface added.
 * Each step builds its own world, so none inherits entities from another. The two idle frames
 * share one set of systems that find no work once the first frames are over, which leaves the cost
 * of scheduling and of looking for changes.
 */
#include "figure.hpp"

#include "veldra-base/fatal.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/render/material.hpp"
#include "veldra-engine/render/mesh.hpp"
#include "veldra-engine/render/mesh_instance.hpp"
#include "veldra-engine/render/render_plugin.hpp"
#include "veldra-engine/ui/interface_plugin.hpp"

#include <vector>

namespace {

using namespace veldra;

struct Position {
    Vec3 value;
};
struct Velocity {
    Vec3 value;
};
// No entity carries it and no message of it is sent, so the systems that ask for it come up empty.
struct Rare {};

constexpr float step_seconds = 1.0f / 60.0f;
// An odd number, so the median is a real middle value: index 150 of 301.
constexpr int runs = 301;

// Does the same arithmetic as the plain loop in measure_query; the ratio means something only
// while the two match.
void move_all(Query<Position, const Velocity> bodies) {
    for (auto [position, velocity] : bodies)
        position.value += velocity.value * step_seconds;
}

void measure_query() {
    constexpr std::size_t count = 100'000;
    std::vector<Position> positions(count);
    const std::vector<Velocity> velocities(count, {{1.0f, 2.0f, 3.0f}});
    World world;
    for (const Velocity& velocity : velocities)
        world.spawn(Position{}, velocity);

    const double plain = bench::median_seconds(runs, [&] {
        for (std::size_t index = 0; index < count; ++index)
            positions[index].value += velocities[index].value * step_seconds;
    });
    // Reading the result gives the loop a visible effect. After 301 runs x is about 301 / 60 = 5.
    ensure(positions.back().value.x > 0.0f, "the plain loop must not be optimised away");
    const double query = bench::median_seconds(runs, [&] { world.run(move_all); });
    // A ratio of two times taken on the same machine, so the target depends less on its speed.
    bench::at_most("query over 100,000 entities, against a plain loop", query / plain, 2.5, "times");
}

// New transforms count as changed, so the first run visits them all; later runs find none while
// the entities stand still.
void watch_transforms(Query<const Transform, Changed<Transform>> moved, Local<float> sum) {
    for (auto [transform] : moved)
        *sum += transform.translation.x;
}

void move_rare(Query<Transform, With<Rare>> rare, const GameClock& clock, Commands) {
    for (auto [transform] : rare)
        transform.translation.x += clock.delta();
}

void await_messages(MessageReader<Rare> messages, Removed<Transform> removed, Local<std::size_t> count) {
    *count += messages.read().size() + removed.read().size();
}

// 100 chains of three make the 300 systems named in the figure; each chain keeps its own order.
void add_idle_features(App& app) {
    for (int feature = 0; feature < 100; ++feature)
        app.add(Update, chain(watch_transforms, move_rare, await_messages));
}

void measure_idle_frame() {
    App app;
    // Each root has three children: 5,000 x 4 = 20,000 entities.
    for (int model = 0; model < 5'000; ++model) {
        const Entity root = app.world().spawn(Transform{}, Visibility::Inherited);
        for (int part = 0; part < 3; ++part)
            app.world().spawn(Transform{}, Visibility::Inherited, ChildOf{root});
    }
    add_idle_features(app);
    // Lets the changes from spawning pass through the systems, so that the timed frames are idle
    // ones.
    app.update(3);
    const double frame = bench::median_seconds(runs, [&] { app.update(); });
    bench::at_most("frame with 20,000 still entities and 300 idle systems", frame * 1e3, 0.1, "ms");
}

/// As the game has them: models of meshes, a camera, the renderer and the interface, with drawing off.
void measure_idle_scene() {
    App app(RunMode{.fixed_step = step_seconds, .draw = DrawMode::Off});
    app.add_plugin(RenderPlugin{}).add_plugin<InterfacePlugin>();
    World& world = app.world();
    world.spawn(Camera{}, Transform::from_xyz(0, 5, 20));
    // All 15,000 parts share one mesh and one material.
    const Handle<Mesh> mesh = world.edit_resource<Assets<Mesh>>().add(Mesh::cuboid(Vec3(1)));
    const Handle<StandardMaterial> material = world.edit_resource<Assets<StandardMaterial>>().add({});
    for (int model = 0; model < 5'000; ++model) {
        // Rows of 100 models: number 250 stands in row 2, at x = 50 and z = -2.
        const int row = model / 100;
        const Vec3 place(static_cast<float>(model % 100), 0, -static_cast<float>(row));
        const Entity root = world.spawn(Transform::from_translation(place), Visibility::Inherited);
        for (int part = 0; part < 3; ++part)
            world.spawn(MeshInstance{mesh}, MeshMaterial{material}, Transform::from_xyz(0, static_cast<float>(part), 0),
                        ChildOf{root});
    }
    add_idle_features(app);
    app.update(3);
    const double frame = bench::median_seconds(runs, [&] { app.update(); });
    bench::at_most("the same with meshes, a camera, the renderer and the interface", frame * 1e3, 0.1, "ms");
}

const bench::Subject entities{"entities", [] {
                                  measure_query();
                                  measure_idle_frame();
                                  measure_idle_scene();
                              }};

} // namespace
