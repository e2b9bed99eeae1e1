/*
 * The life of an emitter's particles is played out here in steps of time. A step works out how
 * many are due, either from a steady rate or from a burst, starts them from a sphere, a spline or
 * a plane, moves all of them and then removes the dead. Start positions are made in the emitter's
 * own axes and go through the bone's axes into the world, or stay in the emitter's frame if the
 * particles follow it. Random numbers come from one generator per swarm, so the order of the draws
 * shapes the result.
 */
#include "veldra-render/effects/particle_swarm.hpp"

#include "veldra-base/coordinates.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-render/effects/emitter_moment.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

namespace veldra::render {
namespace {

using formats::ParticleEmitter;

// Emitters of a type other than these two start their particles from a plane.
constexpr std::uint8_t sphere_emitter = 2;
constexpr std::uint8_t spline_emitter = 3;

/// Seconds.
constexpr float shortest_lifespan = 0.01f;
/// However large the variation, a particle lives this share of the lifespan.
constexpr float least_lifespan_share = 0.05f;

/// A burst's rate may be above 0 for less than a frame, so it is looked for this often, in milliseconds.
constexpr float burst_probe_interval = 8.0f;
// At 8 milliseconds apart, 32 probes cover 256; in a longer step they lie farther apart.
constexpr int most_burst_probes = 32;

/// The shape from which particles start, at one moment.
struct Source {
    // What these mean depends on the shape. A sphere takes length and width as inner and outer
    // radius and the ranges as angles. A spline takes them as the stretch of the path to use, the
    // vertical range as an angle and the horizontal one as a distance. A plane takes them as its
    // sides, and the ranges as angles.
    float vertical_range = 0.0f;
    float horizontal_range = 0.0f;
    float length = 0.0f;
    float width = 0.0f;
};

/// In the emitter's own axes, with z up.
struct Launch {
    Vec3 position;
    Vec3 direction;
};

Launch from_sphere(const Source& source, Xorshift32& random) {
    // If the outer radius is smaller than the inner one, particles start on the inner one.
    const float radius = source.length + random.unit() * std::max(0.0f, source.width - source.length);
    const float elevation = random.signed_unit() * source.vertical_range;
    const float azimuth = random.signed_unit() * source.horizontal_range;
    const Vec3 direction(Vec2(std::cos(azimuth), std::sin(azimuth)) * std::cos(elevation), std::sin(elevation));
    return {radius * direction, direction};
}

Launch from_spline(const Source& source, const formats::BezierPath& path, Xorshift32& random) {
    const auto [point, tangent] = path.point_at(random.range(clamp01(source.length), clamp01(source.width)));
    // Without a spread there is no direction, so the particle stays at rest unless `z_source`
    // gives it one.
    if (source.vertical_range == 0.0f) return {point, Vec3(0.0f)};
    const float angle = random.signed_unit() * source.vertical_range;
    // Swings the up axis around the path's tangent. A tangent of no length is replaced by the up
    // axis, which leaves the direction straight up.
    const Vec3 direction = glm::angleAxis(angle, normalize_or(tangent, axis_z)) * axis_z;
    return {point + direction * (random.unit() * source.horizontal_range), direction};
}

Launch from_plane(const Source& source, Xorshift32& random) {
    const Vec3 position{random.signed_unit() * source.length / 2, random.signed_unit() * source.width / 2, 0.0f};
    const float tilt = random.signed_unit() * source.vertical_range;
    const float turn = random.signed_unit() * source.horizontal_range;
    return {position, Vec3(Vec2(std::cos(turn), std::sin(turn)) * std::sin(tilt), std::cos(tilt))};
}

/// An emitter's own axes are a quarter turn from its model's.
Vec3 to_bone_axes(Vec3 own) {
    return {-own.x, own.z, own.y};
}

// Each axis varies by itself, up to `param1` either way.
Vec2 scroll_rate(const formats::MultiTextureLayer& layer, Xorshift32& random) {
    return layer.param0 + Vec2{random.signed_unit(), random.signed_unit()} * layer.param1;
}

/// In the model file's axes.
Vec3 gravity_of(const ParticleEmitter& emitter, const EmitterMoment& now) {
    if (!has_flag(emitter, ParticleFlag::PackedGravity)) return {0.0f, 0.0f, -now.sample(emitter.gravity)};

    // Has to be as large as a float, or `bit_cast` does not compile.
    struct Packed {
        std::int8_t x;
        std::int8_t y;
        std::int16_t strength;
    };
    constexpr float strength_unit = -0.04238648f;
    const auto unpack = [](float bits) {
        const auto packed = std::bit_cast<Packed>(bits);
        const Vec2 sideways = Vec2(packed.x, packed.y) / 128.0f;
        // The third component completes a unit vector: sideways (0.5, 0) gives about 0.866.
        // Sideways parts longer than 1 would put a negative number under the root, so it stops at
        // 0. As the unit is negative, a positive strength pulls down.
        return Vec3(sideways, std::sqrt(std::max(0.0f, 1.0f - length_squared(sideways)))) *
               (static_cast<float>(packed.strength) * strength_unit);
    };
    // Two keys are blended as vectors: their bits mean nothing as numbers.
    std::optional<Vec3> between;
    // The blend leaves through `between`, not through the returned value, which is just there to
    // satisfy the sampler.
    const auto key = sample_track(emitter.gravity, now.time, [&](float from, float to, float fraction) {
        between = lerp(unpack(from), unpack(to), fraction);
        return from;
    });
    // When no blend took place, the key itself is unpacked. Without any key, the bits of 0.0 give
    // a strength of 0, and so no gravity.
    return between.value_or(unpack(key.value_or(0.0f)));
}

/// An acceleration of the world, in the space that the emitter's particles are kept in.
Vec3 in_particle_space(Vec3 force, const ParticleEmitter& emitter, const EmitterMoment& now) {
    if (!has_flag(emitter, ParticleFlag::FollowsEmitter)) return force;
    // Uses the bone's scale as well as its turn: in a frame scaled by 2, the force is halved, so
    // that it looks the same in the world.
    const Vec3 local = inverse(Mat3(now.world_from_emitter)) * force;
    // A bone that is scaled to nothing has no inverse.
    return is_finite(local) ? local : Vec3(0.0f);
}

bool particle_alive(const Particle& particle) {
    return particle.age < particle.lifespan;
}

} // namespace

// Different indices in a model lead to different seeds, while the same index in another model
// repeats its sequence.
ParticleSwarm::ParticleSwarm(const ParticleEmitter& emitter, std::size_t index)
    : random_{(static_cast<std::uint32_t>(index + 1) * 0x85EBCA6Bu) ^ 0x9E3779B9u} {
    if (emitter.emitter_type == spline_emitter) path_ = formats::BezierPath::from_points(emitter.spline_points);
}

void ParticleSwarm::step(const ParticleEmitter& emitter, const EmitterMoment& now) {
    if (now.step > 0.0f) {
        const bool bursts = has_flag(emitter, ParticleFlag::Burst);
        const std::size_t due = bursts ? burst_count(emitter, now) : steady_count(emitter, now);
        // The count never passes `most_particles`, so the subtraction cannot wrap. Particles over
        // the limit are dropped, not saved for later.
        if (due > 0) emit(emitter, now, std::min(due, most_particles - particles_.size()));
    }
    // Includes the newborn, which move by the whole step at once.
    if (!particles_.empty()) move(emitter, now);
    // Keeps the order of the rest, on which the oldest-first promise of `particles()` depends.
    std::erase_if(particles_, [](const Particle& particle) { return !particle_alive(particle); });
}

// Leaves the burst's arming as it is: a burst that has fired still waits for its rate to return to
// 0.
void ParticleSwarm::clear() {
    particles_.clear();
    spawn_carry_ = 0.0f;
}

std::size_t ParticleSwarm::steady_count(const ParticleEmitter& emitter, const EmitterMoment& now) {
    if (held_value(emitter.enabled, now.time, 1) == 0) return 0;
    const float variation = 1.0f + random_.signed_unit() * emitter.emission_rate_vary;
    const float rate = std::max(0.0f, std::max(0.0f, now.sample(emitter.emission_rate)) * variation);
    // At 30 a second and steps of 0.016 seconds, the total is 0.48, then 0.96, then 1.44: the
    // third step emits one particle and carries 0.44.
    const float total = rate * now.step + spawn_carry_;
    spawn_carry_ = total - std::floor(total);
    return saturate_cast<std::size_t>(total);
}

std::size_t ParticleSwarm::burst_count(const ParticleEmitter& emitter, const EmitterMoment& now) {
    const float milliseconds = now.step * 1000.0f;
    // A step of 50 milliseconds gives 6.25, rounded up to 7 probes, going back from the present
    // about 7.1 milliseconds at a time.
    const int probes = std::clamp(ceil_to<int>(milliseconds / burst_probe_interval), 1, most_burst_probes);
    float peak = 0.0f;
    SampleTime then = now.time;
    for (int probe = 0; probe < probes; ++probe) {
        then.time =
            std::max(0.0f, now.time.time - static_cast<float>(probe) * milliseconds / static_cast<float>(probes));
        if (held_value(emitter.enabled, then, 1) == 0) continue;
        peak = std::max(peak, sample_f32_track(emitter.emission_rate, then).value_or(0.0f));
    }
    // The peak is itself the number of particles. Peaks of 0, 40, 40, 0 and 40 in successive steps
    // emit 0, 40, 0, 0 and 40, as the burst is armed again by a step without any rate.
    return std::exchange(burst_armed_, peak <= 0.0f) ? saturate_cast<std::size_t>(peak) : 0;
}

void ParticleSwarm::emit(const ParticleEmitter& emitter, const EmitterMoment& now, std::size_t count) {
    // Sampled once, so all particles of a step start from the emitter as it stands at the step's
    // end.
    const Source source{now.sample(emitter.vertical_range), now.sample(emitter.horizontal_range),
                        now.sample(emitter.emission_area_length), now.sample(emitter.emission_area_width)};
    const float speed = now.sample(emitter.emission_speed);
    const float speed_variation = now.sample(emitter.speed_variation);
    const float lifespan = std::max(now.sample(emitter.lifespan, 1.0f), shortest_lifespan);
    const float z_source = now.sample(emitter.z_source);
    const Mat4& placement = has_flag(emitter, ParticleFlag::FollowsEmitter) ? mat4_identity : now.world_from_emitter;

    for (std::size_t born = 0; born < count; ++born) {
        auto [position, direction] = emitter.emitter_type == sphere_emitter ? from_sphere(source, random_)
                                     : path_                                ? from_spline(source, *path_, random_)
                                                                            : from_plane(source, random_);
        // Sends particles away from a point at that height on the up axis. From (3, 0, 0) with a
        // height of 4, the direction is (0.6, 0, -0.8). A particle at the point itself keeps its
        // direction.
        if (z_source > 0.0f) direction = normalize_or(position - z_source * axis_z, direction);
        const Vec3 velocity = direction * (speed * (1.0f + random_.signed_unit() * speed_variation));

        particles_.push_back({
            .phase = Vec4{random_.unit(), random_.unit(), random_.unit(), random_.unit()},
            .phase_rate =
                Vec4{scroll_rate(emitter.multi_texture[0], random_), scroll_rate(emitter.multi_texture[1], random_)},
            .position = transform_point(placement, to_bone_axes(position)),
            .velocity = transform_vector(placement, to_bone_axes(velocity)),
            .lifespan = lifespan * std::max(least_lifespan_share, 1.0f + random_.signed_unit() * emitter.lifespan_vary),
            .pick = random_.unit(),
            .spin = emitter.base_spin + random_.signed_unit() * emitter.base_spin_vary,
            .spin_rate = emitter.spin + random_.signed_unit() * emitter.spin_vary,
            .seed = random_.next(),
        });
    }
}

void ParticleSwarm::move(const ParticleEmitter& emitter, const EmitterMoment& now) {
    const float step = now.step;
    // The model's matrix brings in its scale, so a model twice as large has twice the gravity.
    // Wind, below, is taken as a direction of the world and ignores the model.
    const Vec3 gravity = transform_vector(now.world_from_model, wow_to_engine(gravity_of(emitter, now)));
    const Vec3 fall = in_particle_space(gravity, emitter, now) * step;
    const Vec3 blow = in_particle_space(wow_to_engine(emitter.wind_vector), emitter, now) * step;
    // A drag of 2 over 0.05 seconds keeps 0.9 of the velocity. The floor makes strong drag stop a
    // particle rather than throw it back.
    const float damping = std::max(0.0f, 1.0f - emitter.drag * step);
    const bool scrolls = has_flag(emitter, ParticleFlag::MultiTexture);

    for (Particle& particle : particles_) {
        particle.age += step;
        particle.velocity += fall;
        if (particle.age < emitter.wind_time) particle.velocity += blow;
        particle.velocity *= damping;
        // Uses the velocity just changed by forces and drag, so the order of these lines affects
        // the path.
        particle.position += particle.velocity * step;
        particle.spin += particle.spin_rate * step;
        if (scrolls) particle.phase = fract(particle.phase + particle.phase_rate * step);
    }
}

} // namespace veldra::render
