#pragma once

#include "standin/writers/surface.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace standin {

enum class EmitterShape : std::uint8_t { Plane = 1, Sphere = 2, Spline = 3 };

/// Bits for `Particles::flags`.
namespace particle_flag {
constexpr std::uint32_t lit = 0x1;
/// The particles move with the emitter instead of staying behind.
constexpr std::uint32_t follow_emitter = 0x10;
constexpr std::uint32_t scale_with_bone = 0x20;
/// A tail is never longer than the way its particle has come.
constexpr std::uint32_t growing_tail = 0x400;
/// The particles lie in the emitter's ground plane instead of facing the camera.
constexpr std::uint32_t flat = 0x1000;
/// Gives off `rate` particles at once each time the rate rises above 0.
constexpr std::uint32_t burst = 0x8000;
constexpr std::uint32_t random_cell = 0x10000;
/// Draws the head as well where there is a tail.
constexpr std::uint32_t head_and_tail = 0x20000;
constexpr std::uint32_t random_first_cell = 0x200000;
/// With several textures: four times their product instead of twice, and the third one's colour counts.
constexpr std::uint32_t brighter_layers = 0x20000000;
constexpr std::uint32_t three_colors = 0x40000000;
} // namespace particle_flag

/// A second or third texture that multiplies a particle's first.
struct ParticleLayer {
    TextureRef texture;
    /// Texture widths a second.
    veldra::Vec2 scroll{0};
    veldra::Vec2 scroll_variation{0};
    /// Below 8.
    float scale = 1;
};

/// A particle emitter. Times are seconds, angles radians, and a variation is a fraction either way of its value.
struct Particles {
    TextureRef texture;
    Blend blend = Blend::Add;
    std::uint16_t bone = 0;
    /// In model space.
    veldra::Vec3 position{0};
    std::uint32_t flags = 0;

    EmitterShape shape = EmitterShape::Plane;
    /// A plane's length and width, a sphere's inner and outer radius, or the stretch of a spline (0 and 0 for all).
    veldra::Vec2 area{0};
    /// 4, 7, 10... Bezier points, relative to `position`.
    std::vector<veldra::Vec3> spline;
    /// How far a particle's direction may tilt: from straight up on a plane, from the equator on a sphere.
    float spread = 0;
    /// How far it may turn about the vertical, either way.
    float turn = veldra::pi;
    /// When above 0, particles fly away from the point at this height instead.
    float source_height = 0;

    /// Particles a second.
    Track<float> rate = 20.0f;
    float rate_variation = 0;
    Track<std::uint8_t> enabled;
    Track<float> speed = 1.0f;
    float speed_variation = 0;
    float lifespan = 1;
    float lifespan_variation = 0;

    /// Pulls down; `pull` replaces it with an acceleration in any direction.
    float gravity = 0;
    std::optional<veldra::Vec3> pull;
    float drag = 0;
    veldra::Vec3 wind{0};
    /// The age up to which the wind acts.
    float wind_time = 0;

    /// The values of each list are spread evenly over a particle's life. Colours are sRGB from 0 to 1.
    std::vector<veldra::Vec3> colors{veldra::Vec3(1)};
    std::vector<float> alphas{1, 0};
    /// Half of a particle's width.
    std::vector<float> sizes{0.25f};
    float size_variation = 0;
    /// Height over width.
    float aspect = 1;
    /// Radians a second, and their spread either way. A spinning particle starts at a random angle.
    float spin = 0;
    float spin_spread = 0;
    /// Above 0, a streak as long as this many seconds of flight takes the head's place.
    float tail_length = 0;
    /// Flickers a second, the share of them in which a particle shows, and the range of its size factor.
    float twinkle_speed = 0;
    float twinkle_share = 1;
    veldra::Vec2 twinkle_scale{1};

    /// The texture's grid, and the cells shown over a particle's life; a random one when there are none.
    std::uint16_t rows = 1;
    std::uint16_t columns = 1;
    std::vector<std::int16_t> cells;
    /// None, or exactly two.
    std::vector<ParticleLayer> layers;
    float color_multiplier = 1;
    float alpha_multiplier = 1;
};

/// A trail behind a moving point.
struct Ribbon {
    TextureRef texture;
    Blend blend = Blend::Add;
    std::uint16_t bone = 0;
    /// In model space.
    veldra::Vec3 position{0};
    Track<veldra::Vec3> color;
    Track<float> alpha;
    /// Half of the trail's height.
    Track<float> half_height = 0.2f;
    /// Seconds until a piece of the trail is gone.
    float lifetime = 0.5f;
    float edges_per_second = 40;
    float gravity = 0;
    std::uint16_t rows = 1;
    std::uint16_t columns = 1;
    Track<std::int16_t> cell;
    Track<std::uint8_t> visible;
};

} // namespace standin
