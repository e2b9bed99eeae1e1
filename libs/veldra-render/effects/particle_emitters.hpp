#pragma once

#include "veldra-base/math.hpp"
#include "veldra-render/effects/particle_swarm.hpp"

#include <cstddef>
#include <cstdint>

namespace veldra {
class App;
}

namespace veldra::render {

/// Component of the child of a model's root that runs and draws one of the model's particle emitters.
struct ParticleEmitterState {
    ParticleSwarm swarm;
    /// Index into `M2Data::particle_emitters`.
    std::size_t emitter = 0;
    /// Its block of the `QuadArena`, and the quads that fit. It only grows.
    std::uint32_t block_start = 0;
    std::uint32_t capacity = 0;
    /// The quads that the block holds, and the box around their corners in the entity's space.
    std::uint32_t live = 0;
    Aabb corners;
    /// Seconds that have passed while the emitter waited for its turn.
    float time_carry = 0.0f;
};

/// Gives each new `M2Model` its particle emitters, and runs them in `RenderStep::AfterPropagation`. Particles face
/// the orbit camera, and stand still without one. An emitter draws only its live quads, as one of `MeshPieces`.
struct ParticlesPlugin {
    void build(App& app);
};

} // namespace veldra::render
