#pragma once

#include "veldra-render/effects/particle_swarm.hpp"
#include "veldra-render/materials/quads.hpp"

#include <span>
#include <vector>

namespace veldra {
class GlobalTransform;
}

namespace veldra::render {

/// Appends a head, a tail or both for each particle that shows now, in the space of the emitter's model.
void append_particle_quads(std::vector<Quad>& quads, std::span<const Particle> particles,
                           const formats::ParticleEmitter& emitter, const EmitterMoment& now,
                           const GlobalTransform& camera);

} // namespace veldra::render
