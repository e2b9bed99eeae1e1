#pragma once

#include "veldra-base/math.hpp"
#include "veldra-base/random.hpp"
#include "veldra-formats/m2/bezier_path.hpp"
#include "veldra-formats/m2/particles.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace veldra::render {

struct EmitterMoment;

/// The bits of `formats::ParticleEmitter::flags`.
enum class ParticleFlag : std::uint32_t {
    Lit = 0x1,
    /// The particles move with the emitter instead of staying behind.
    FollowsEmitter = 0x10,
    ScalesWithBone = 0x20,
    /// A tail is never longer than the way that its particle has come.
    GrowingTail = 0x400,
    /// The particles lie in the emitter's ground plane instead of facing the camera.
    Flat = 0x1000,
    /// Emits all at once, each time the rate rises above 0.
    Burst = 0x8000,
    RandomCell = 0x10000,
    Head = 0x20000,
    Tail = 0x40000,
    RandomFirstCell = 0x200000,
    /// The bits of a gravity key are a direction and a strength.
    PackedGravity = 0x800000,
    MultiTexture = 0x10000000,
    Modulate4x = 0x20000000,
    ThreeColors = 0x40000000,
};

inline bool has_flag(const formats::ParticleEmitter& emitter, ParticleFlag flag) {
    return (emitter.flags & static_cast<std::uint32_t>(flag)) != 0;
}

struct Particle {
    /// How far the second and the third texture have scrolled, each in 0 to 1, and how fast they do.
    Vec4 phase;
    Vec4 phase_rate;
    /// In the world; under `ParticleFlag::FollowsEmitter`, in the emitter's frame.
    Vec3 position;
    Vec3 velocity;
    /// Seconds.
    float age = 0.0f;
    float lifespan = 0.0f;
    /// Drawn at birth, in 0 to 1: decides the cell and the size.
    float pick = 0.0f;
    /// Radians, and radians a second.
    float spin = 0.0f;
    float spin_rate = 0.0f;
    std::uint32_t seed = 0;
};

/// The living particles of one emitter, and the rules by which they are born, move and die.
class ParticleSwarm {
public:
    static constexpr std::size_t most_particles = 2000;

    /// `index`, the emitter's place in its model, seeds the randomness. Every step takes the same record.
    ParticleSwarm(const formats::ParticleEmitter& emitter, std::size_t index);

    void step(const formats::ParticleEmitter& emitter, const EmitterMoment& now);
    void clear();

    /// Oldest first.
    std::span<const Particle> particles() const { return particles_; }

private:
    std::size_t steady_count(const formats::ParticleEmitter& emitter, const EmitterMoment& now);
    std::size_t burst_count(const formats::ParticleEmitter& emitter, const EmitterMoment& now);
    void emit(const formats::ParticleEmitter& emitter, const EmitterMoment& now, std::size_t count);
    void move(const formats::ParticleEmitter& emitter, const EmitterMoment& now);

    std::vector<Particle> particles_;
    std::optional<formats::BezierPath> path_;
    Xorshift32 random_;
    /// The fraction of a particle left over from earlier steps.
    float spawn_carry_ = 0.0f;
    bool burst_armed_ = true;
};

} // namespace veldra::render
