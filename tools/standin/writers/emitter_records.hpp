#pragma once

#include "standin/writers/emitters.hpp"
#include "standin/writers/model_block.hpp"

namespace standin {

/// The stored record. Its tracks go into `block`, and its textures into the model's list.
veldra::Bytes encode_particles(const Particles& emitter, AnimatedBlock& block, std::vector<TextureRef>& textures);

/// The stored record, given where its texture and material are in the model's lists.
veldra::Bytes encode_ribbon(const Ribbon& ribbon, AnimatedBlock& block, std::uint16_t texture, std::uint16_t material);

/// The data of the EXP2 chunk.
veldra::Bytes encode_particle_multipliers(const std::vector<Particles>& emitters);

} // namespace standin
