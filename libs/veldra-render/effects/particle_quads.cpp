/*
 * Particles become textured quads in the space of the emitter's model. A shaper is built once per
 * emitter and frame from the matrices, the camera and the emitter's life curves; it then handles
 * the particles one by one. For each it finds the flicker, the place on the curves, the size and
 * the colour, and adds a head, a tail or both. Nothing is stored between frames: even the flicker
 * is worked out anew from the particle's seed and age.
 */
#include "veldra-render/effects/particle_quads.hpp"

#include "veldra-engine/render/srgb_table.hpp"
#include "veldra-render/effects/emitter_moment.hpp"
#include "veldra-render/effects/life_track.hpp"

#include <algorithm>
#include <cmath>

namespace veldra::render {
namespace {

using formats::ParticleEmitter;

/// A tail whose length across the view, squared, is less than this points at the camera, and is drawn as a head.
constexpr float least_tail_squared = 0.00077f;
// Keeps the scales packed into a quad's spare components above 0.
constexpr float least_layer_scale = 0x1p-23f;

/// A quad's horizontal and vertical direction, or its half extents along them.
struct Axes {
    Vec3 right;
    Vec3 up;

    // Turns the axes by `angle` from right towards up, then scales them. At a quarter turn,
    // `right` becomes the old up times `size.x`, and `up` the old right, negated, times `size.y`.
    Axes spun(float angle, Vec2 size) const {
        const float sine = std::sin(angle);
        const float cosine = std::cos(angle);
        return {(up * sine + right * cosine) * size.x, (up * cosine - right * sine) * size.y};
    }
};

/// The factor on the particle's size; nothing while it has flickered out.
std::optional<float> twinkle(const ParticleEmitter& emitter, const Particle& particle) {
    const bool is_steady = emitter.twinkle_percent >= 1.0f && emitter.twinkle_scale_min == emitter.twinkle_scale_max;
    if (is_steady) return std::max(0.0f, emitter.twinkle_scale_min);

    // The beat is a whole number, so the flicker holds between beats. At a speed of 10, ages 0.30
    // to 0.39 share beat 3.
    const auto beat = saturate_cast<std::uint32_t>(std::max(0.0f, emitter.twinkle_speed) * particle.age);
    // Seeding from beat and particle gives the same answer in each frame of a beat without keeping
    // any state. The product may wrap around.
    Xorshift32 random{(beat + particle.seed) * 0x9E3779B9u};
    if (emitter.twinkle_percent < 1.0f && random.unit() > emitter.twinkle_percent) return std::nullopt;
    return std::max(0.0f, random.range(emitter.twinkle_scale_min, emitter.twinkle_scale_max));
}

// The axes are brought into the model's space by an inverse that divides by the model's scale, so
// this factor makes up for it. For a model of scale 2, the axes have length 0.5, the factor 2
// restores a unit, and drawing doubles it. A mirrored model gives a negative factor, which negates
// both extents.
float size_factor(const ParticleEmitter& emitter, const EmitterMoment& now) {
    if (has_flag(emitter, ParticleFlag::ScalesWithBone)) return length(Vec3(now.world_from_emitter[0]));
    const Mat3 axes(now.world_from_model);
    return determinant(axes) < 0.0f ? -length(axes[0]) : length(axes[0]);
}

/// Shapes the quads of one emitter in one frame. All that is the same for its particles is worked out once.
class QuadShaper {
public:
    QuadShaper(const ParticleEmitter& emitter, const EmitterMoment& now, const GlobalTransform& camera)
        : emitter_(emitter), atlas_(emitter.tile_rows, emitter.tile_columns), size_factor_(size_factor(emitter, now)) {
        const Mat4 model_from_world = inverse(now.world_from_model);
        // Particles are kept in the world or in the emitter's frame, and this matrix must match
        // the choice made when they were emitted.
        const Mat4& world_from_particle =
            has_flag(emitter, ParticleFlag::FollowsEmitter) ? now.world_from_emitter : mat4_identity;
        const auto in_model = [&](Vec3 direction) { return transform_vector(model_from_world, direction); };
        const auto bone_axis = [&](int axis) { return normalize_or_zero(Vec3(now.world_from_emitter[axis])); };

        model_from_particle_ = model_from_world * world_from_particle;
        view_ = {in_model(camera.right()), in_model(camera.up())};
        // A bone scaled to nothing yields zero axes, and so a quad without area.
        head_ = has_flag(emitter, ParticleFlag::Flat) ? Axes{in_model(-bone_axis(0)), in_model(bone_axis(2))} : view_;
        // A vector times a matrix applies the transpose, so a dot product with the result equals
        // transforming the other vector to the world first. That saves a transform per tail.
        across_view_ = {camera.right() * Mat3(world_from_particle), camera.up() * Mat3(world_from_particle)};
    }

    void append(std::vector<Quad>& quads, const Particle& particle) const {
        const std::optional<float> flicker = twinkle(emitter_, particle);
        if (!flicker) return;

        // The lifespan is above 0, because emission puts a floor under both the base value and the
        // varied share.
        const float life = clamp01(particle.age / particle.lifespan);
        // Tracks with the same keys as the colour reuse this search.
        const LifeSpot spot = color_.keys().spot(life);
        const auto spot_on = [&](const auto& curve, bool shares_keys) {
            return shares_keys ? spot : curve.keys().spot(life);
        };
        // Maps the pick from 0 to 1 onto -1 to 1. A pick of 0.25 with a variation of 0.4 gives
        // 0.8.
        const float variation = 1.0f + (2.0f * particle.pick - 1.0f) * emitter_.scale_vary.x;
        const Vec2 size = scale_.at(spot_on(scale_, scale_shares_keys_)) * (variation * *flicker * size_factor_);
        const Vec3 place = transform_point(model_from_particle_, particle.position);
        const Vec4 color = color_at(spot, spot_on(alpha_, alpha_shares_keys_));

        const auto add = [&](Vec3 center, const Axes& half, const LifeCurve<std::int16_t>& cells, LifeSpot cell_spot) {
            quads.push_back({.center = Vec4(center, std::max(emitter_.multi_texture[0].param_x, least_layer_scale)),
                             .right = Vec4(half.right, std::max(emitter_.multi_texture[1].param_x, least_layer_scale)),
                             .up = Vec4(half.up, 0.0f),
                             .color = color,
                             .uv = cell_at(cells, cell_spot, particle.pick),
                             .layers = particle.phase});
        };

        const bool has_tail = has_flag(emitter_, ParticleFlag::Tail);
        // An emitter with neither flag still gets a head.
        if (!has_tail || has_flag(emitter_, ParticleFlag::Head)) {
            add(place, head_.spun(particle.spin, size), head_cell_, spot_on(head_cell_, head_shares_keys_));
        }
        if (has_tail) {
            const bool by_head = tail_cell_.empty();
            const auto& cells = by_head ? head_cell_ : tail_cell_;
            const std::optional<Axes> streak = tail_axes(particle, size.x);
            // The streak's `right` is half the tail, so centring the quad there makes it run from
            // the particle to the tail's end. Without a streak, the quad faces the camera even if
            // heads lie flat.
            add(streak ? place + streak->right : place, streak ? *streak : view_.spun(particle.spin, size), cells,
                spot_on(cells, by_head ? head_shares_keys_ : tail_shares_keys_));
        }
    }

private:
    Vec4 color_at(LifeSpot color_spot, LifeSpot alpha_spot) const {
        const Vec3 stored = color_.at(color_spot);
        const float alpha = alpha_.at(alpha_spot);
        return {srgb_.to_linear(stored * (emitter_.color_multiplier / 255.0f)),
                clamp01(alpha * emitter_.alpha_multiplier)};
    }

    Vec4 cell_at(const LifeCurve<std::int16_t>& cells, LifeSpot spot, float pick) const {
        if (atlas_.count() == 1) return {0.0f, 0.0f, 1.0f, 1.0f};
        // The pick stays the same for life, so a particle keeps its random cell. With 16 cells, a
        // pick of 0.6 gives cell 9; under `RandomFirstCell`, a track value of 3 then leads to cell
        // 12.
        const auto random_cell = static_cast<std::uint32_t>(pick * static_cast<float>(atlas_.count()));
        if (cells.empty() || has_flag(emitter_, ParticleFlag::RandomCell)) return atlas_.cell(random_cell);
        const std::uint32_t first = has_flag(emitter_, ParticleFlag::RandomFirstCell) ? random_cell : 0;
        return atlas_.cell(first + cells.at(spot));
    }

    /// Half the streak behind the particle, and half its width, which faces the camera.
    std::optional<Axes> tail_axes(const Particle& particle, float half_width) const {
        float seconds = std::max(0.0f, emitter_.tail_length);
        // At speed 4 and a tail of 0.5 seconds, a particle aged 0.2 seconds has a tail of 0.8
        // instead of 2.
        if (has_flag(emitter_, ParticleFlag::GrowingTail)) seconds = std::min(seconds, particle.age);
        const Vec3 tail = -particle.velocity * seconds;
        const Vec2 seen(dot(tail, across_view_.right), dot(tail, across_view_.up));
        // Written as a negation so that NaN is turned away too. It also keeps the division by
        // `length(seen)` below from meeting 0.
        if (!(length_squared(seen) >= least_tail_squared)) return std::nullopt;
        return Axes{transform_vector(model_from_particle_, tail * 0.5f),
                    (view_.up * seen.x - view_.right * seen.y) * (half_width / length(seen))};
    }

    // Must stay ahead of the curves: members are initialised in this order, and the curves read
    // the emitter, as the flags below read the curves.
    const ParticleEmitter& emitter_;
    const SrgbTable& srgb_ = SrgbTable::get();
    LifeCurve<Vec3> color_{emitter_.color, Vec3(255.0f)};
    LifeCurve<float> alpha_{emitter_.alpha, 1.0f};
    LifeCurve<Vec2> scale_{emitter_.scale, Vec2(1.0f)};
    LifeCurve<std::int16_t> head_cell_{emitter_.head_cell};
    LifeCurve<std::int16_t> tail_cell_{emitter_.tail_cell};
    /// Whether a track has the colour's keys, whose search then serves it too.
    bool alpha_shares_keys_ = alpha_.keys() == color_.keys();
    bool scale_shares_keys_ = scale_.keys() == color_.keys();
    bool head_shares_keys_ = head_cell_.keys() == color_.keys();
    bool tail_shares_keys_ = tail_cell_.keys() == color_.keys();
    Atlas atlas_;
    float size_factor_;
    Mat4 model_from_particle_;
    /// In the model's space.
    Axes view_;
    Axes head_;
    /// The dot products with these measure a vector of the particles' space along the camera's axes.
    Axes across_view_;
};

} // namespace

// As one piece of code the loop keeps its values in registers.
[[gnu::flatten]] void append_particle_quads(std::vector<Quad>& quads, std::span<const Particle> particles,
                                            const ParticleEmitter& emitter, const EmitterMoment& now,
                                            const GlobalTransform& camera) {
    // Spares an idle emitter the matrix inverse and the curves.
    if (particles.empty()) return;
    const QuadShaper shaper(emitter, now, camera);
    for (const Particle& particle : particles)
        shaper.append(quads, particle);
}

} // namespace veldra::render
