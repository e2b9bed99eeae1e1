/*
 * Finds the cost of particles by difference: the same App is timed without emitters and then with
 * ten, and the first median is subtracted from the second. The idle timing must therefore come
 * before the model is spawned. The live particles are counted at the end, so that a swarm that
 * failed to grow cannot pass for a fast one.
 */
#include "figure.hpp"
#include "veldra-base/fatal.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-render/effects/emitter_moment.hpp"
#include "veldra-render/effects/particle_emitters.hpp"
#include "veldra-render/models/model_data.hpp"

namespace {

using namespace veldra;
using namespace veldra::render;

formats::M2Track<float> always(float value) {
    return {.keys = {{{0}, {value}}}};
}

/// Spinning sparks that use every track of their life.
formats::ParticleEmitter sparks() {
    // The lists below that use these times need one value for each of the three.
    const std::vector<float> times{0, 0.4f, 1};
    // Four rows of four columns make cells 0 to 15, so the 15 that ends head_cell is the last one.
    return {.tile_rows = 4,
            .tile_columns = 4,
            .emission_speed = always(4),
            .vertical_range = always(1),
            .horizontal_range = always(pi),
            .gravity = always(5),
            .lifespan = always(1),
            .lifespan_vary = 0.3f,
            .emission_rate = always(205),
            .color = {times, {{255, 240, 160}, {255, 120, 20}, {60, 10, 0}}},
            .alpha = {times, {1, 0.8f, 0}},
            .scale = {times, {Vec2(0.1f), Vec2(0.3f), Vec2(0.05f)}},
            .head_cell = {times, {0, 7, 15}},
            .drag = 0.5f,
            .base_spin_vary = pi,
            .spin = 2};
}

/// What ten emitters add to a frame, up to the bytes that the renderer uploads.
void measure_particles() {
    App app;
    app.add_plugin<ParticlesPlugin>();
    World& world = app.world();
    world.spawn(Camera{}, OrbitCamera{}, Transform::from_xyz(0, 0, 10));
    const auto frame_seconds = [&] {
        // These frames let the number of particles settle before the timing starts.
        app.update(120);
        return bench::median_seconds(499, [&] { app.update(); });
    };
    const double idle = frame_seconds();

    auto model = std::make_shared<M2Data>();
    model->sources.emplace_back();
    model->particle_emitters.assign(10, sparks());
    const Entity root = world.spawn(Transform{}, M2Animator(model, false), M2Model{model});
    const double busy = frame_seconds();

    std::size_t alive = 0;
    // The loop relies on each child of root carrying a ParticleEmitterState.
    for (const Entity emitter : *world.get<Children>(root)) {
        alive += world.get<ParticleEmitterState>(emitter)->swarm.particles().size();
    }
    // 205 particles a second that live for about one second make some 205 per emitter and 2,050
    // for ten; the limit leaves room for a few less.
    ensure(alive >= 1950, "too few particles to measure");
    bench::at_most("2,000 live particles, a frame", 1000 * (busy - idle), 0.15, "ms");
}

const bench::Subject particles{"particles", measure_particles};

} // namespace
