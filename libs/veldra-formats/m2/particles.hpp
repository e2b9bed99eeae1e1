#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "veldra-formats/m2/array.hpp"
#include "veldra-formats/m2/track.hpp"

namespace veldra::formats {

struct M2File;

/// A value over the life of one particle. The lists may differ in length.
template <typename T>
struct LifetimeTrack {
    /// Fractions of the particle's life.
    std::vector<float> times;
    std::vector<T> values;
};

/// How the second or third texture of a multi-textured particle moves.
struct MultiTextureLayer {
    /// Scroll speed, in texture widths a second.
    glm::vec2 param0{0};
    /// Random variation of the scroll speed.
    glm::vec2 param1{0};
    /// Scale of the texture coordinates.
    float param_x = 0;
};

struct ParticleEmitter {
    static constexpr std::size_t stored_size = 492;

    std::uint32_t flags = 0;
    glm::vec3 position{0};
    std::uint16_t bone = 0;
    /// The first of the indices in `texture_packed`.
    std::uint16_t texture = 0;
    /// Up to three 5-bit indices into the model's textures.
    std::uint16_t texture_packed = 0;
    std::uint8_t blend_type = 0;
    /// 2 is a sphere, 3 a spline, anything else a plane.
    std::uint8_t emitter_type = 0;
    /// The texture's grid of cells; never 0.
    std::uint16_t tile_rows = 1;
    std::uint16_t tile_columns = 1;

    M2Track<float> emission_speed;
    M2Track<float> speed_variation;
    M2Track<float> vertical_range;
    M2Track<float> horizontal_range;
    M2Track<float> gravity;
    M2Track<float> lifespan;
    float lifespan_vary = 0;
    M2Track<float> emission_rate;
    float emission_rate_vary = 0;
    M2Track<float> emission_area_length;
    M2Track<float> emission_area_width;
    M2Track<float> z_source;

    /// Channels run from 0 to 255.
    LifetimeTrack<glm::vec3> color;
    LifetimeTrack<float> alpha;
    LifetimeTrack<glm::vec2> scale;
    glm::vec2 scale_vary{0};
    LifetimeTrack<std::int16_t> head_cell;
    LifetimeTrack<std::int16_t> tail_cell;

    float tail_length = 0;
    float twinkle_speed = 0;
    float twinkle_percent = 1;
    float twinkle_scale_min = 1;
    float twinkle_scale_max = 1;
    float burst_multiplier = 1;
    float drag = 0;
    float base_spin = 0;
    float base_spin_vary = 0;
    float spin = 0;
    float spin_vary = 0;
    glm::vec3 wind_vector{0};
    float wind_time = 0;

    std::vector<glm::vec3> spline_points;
    M2Track<std::uint8_t> enabled;
    std::array<MultiTextureLayer, 2> multi_texture{};
    float color_multiplier = 1;
    float alpha_multiplier = 1;
};

/// Decodes `records`, an array inside the model's data. `M2File::particle_emitters` locates it first.
Parsed<std::vector<ParticleEmitter>> read_particle_emitters(const M2Array& records, const M2File& model,
                                                            const TrackContext& context);

} // namespace veldra::formats
