/*
 * Turns a weather state, the look from a table row and a camera's transform into the quads of a
 * cloud of rain or snow. The row's values replace or scale what the constants here give for each
 * kind. No particle is stored between calls: its place is worked out anew from a fixed random seed
 * and the time, then wrapped into a box around the eye. The boost for faint textures stands apart
 * from this and depends on the texels alone.
 */
#include "veldra-render/scenery/weather_cloud.hpp"

#include "veldra-base/log.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-base/random.hpp"
#include "veldra-base/value_text.hpp"
#include "veldra-data/game_data.hpp"
#include "veldra-formats/db2/table.hpp"

namespace veldra::render {
namespace {

constexpr Logger logger{"veldra_render::weather"};

constexpr Precipitation rain{
    .fall_speed = 22.0f, .half_width = 0.03f, .half_height = 0.85f, .opacity = 0.75f, .texture = 186226};
constexpr Precipitation snow{
    .fall_speed = 2.2f, .half_width = 0.07f, .half_height = 0.07f, .opacity = 0.9f, .texture = 186228};

// Reached once count, strength and amount multiply to 1 or more; the product is clamped, so a row
// cannot ask for a larger cloud.
constexpr float most_particles = 3000.0f;
// Must stay the same from call to call: it gives each particle the same start and pace every time,
// without which the cloud would jump about between frames.
constexpr std::uint64_t cloud_seed = 0x2545F4914F6CDD1D;
/// World units: the box around the camera inside which the particles wrap.
const Vec3 cloud_size(44.0f, 28.0f, 44.0f);
/// Between these distances a particle grows to its size, so that none fills the picture.
constexpr float vanishing_distance = 1.5f;
constexpr float full_size_distance = 3.5f;
/// A snowflake sways this many world units, at these radians per second along x and z.
constexpr float sway_reach = 0.8f;
constexpr float sway_rate_x = 0.6f;
constexpr float sway_rate_z = 0.45f;
/// Radians over which the particles' starting phases are spread.
constexpr float phase_spread = 40.0f;

/// A texture whose alpha reaches this is no mere mask.
constexpr std::uint8_t solid_alpha = 128;
constexpr float boosted_brightness = 0.8f;
constexpr MaskBoost strongest_boost{.light = 120.0f, .alpha = 8.0f};

RowLook read_look(const formats::Db2Row& row) {
    RowLook look;
    const std::int64_t type = row.integer("Type").value_or(0);
    // A missing type, 0 or a negative one leaves the kind empty, so that the weather's own kind
    // holds. 1 is rain and every higher number is snow.
    if (type > 0) look.kind = type == 1 ? WeatherKind::Rain : WeatherKind::Snow;
    look.strength = row.positive_or("Intensity", 1.0f);
    look.count = row.positive_or("OverrideCount", 1.0f);
    look.opacity = row.positive_or("OverrideOpacity", 0.0f);
    look.scale = row.positive_or("Scale", 1.0f);
    look.fall = row.positive_or("FallModifier", 1.0f);
    look.spin = row.real_or("RotationalSpeed", 0.0f);
    for (std::uint8_t channel = 0; channel < 3; ++channel)
        look.color[channel] = row.positive_or("EffectColor", 1.0f, channel);
    look.texture = row.reference("EffectTextureFileDataID").value_or(0);
    return look;
}

/// What sets one particle apart from the others.
struct Particle {
    /// Its place in the box at time zero, 0 to 1 along each axis.
    Vec3 start;
    /// A factor on all its motion.
    float pace = 1.0f;
};

// An offset from the straight path, not a speed, so it stays within sway_reach on x and z however
// long the weather lasts. The start sets the phase, which keeps neighbouring flakes from swaying
// in step.
Vec3 sway(const Particle& flake, float seconds) {
    return sway_reach * Vec3(std::sin(phase_spread * flake.start.x + sway_rate_x * seconds * flake.pace), 0.0f,
                             std::cos(phase_spread * flake.start.z + sway_rate_z * seconds * flake.pace));
}

// Brings each axis into the half-open range from minus half the box to plus half of it, by whole
// box lengths. On x, an offset of 30 gives floor(30 / 44 + 0.5) = 1 and becomes -14.
Vec3 wrap_into_cloud(Vec3 offset) {
    return offset - cloud_size * glm::floor(offset / cloud_size + 0.5f);
}

} // namespace

std::string debug_form(const RowLook& look) {
    return DebugRecord("RowLook")
        .field("kind", look.kind)
        .field("strength", look.strength)
        .field("count", look.count)
        .field("opacity", look.opacity)
        .field("scale", look.scale)
        .field("fall", look.fall)
        .field("spin", look.spin)
        .field("color", std::array{look.color.r, look.color.g, look.color.b})
        .field("texture", look.texture)
        .text();
}

RowLook load_row_look(const Install& install, std::uint32_t row) {
    const auto table = install.data->table("Weather");
    if (!table) {
        logger.warn("weather: the Weather table is not readable ({}); row {} looks plain", table.error().text(), row);
        return {};
    }
    const auto record = (*table)->find(row);
    if (!record) {
        logger.warn("weather: no Weather row {}; it looks plain", row);
        return {};
    }
    const RowLook look = read_look(*record);
    logger.info("weather: row {} = {}", row, debug_form(look));
    return look;
}

const Precipitation& precipitation(WeatherKind kind) {
    return kind == WeatherKind::Snow ? snow : rain;
}

// Only the first level is read. A peak alpha of 51 gives an alpha factor of 255 / 51 = 5, while a
// peak of 20 would give 12.75 and is held at 8. The light factor brings the mean linear brightness
// to 0.8: a mean of 0.1 gives 8, and a white mask stays at 1.
MaskBoost mask_boost(const DecodedTexture& texture) {
    if (texture.levels.empty()) return {};
    const Bytes& texels = texture.levels.front();
    float coverage = 0.0f;
    float light = 0.0f;
    std::uint8_t peak = 0;
    for (std::size_t at = 0; at + 4 <= texels.size(); at += 4) {
        const float alpha = texels[at + 3] / 255.0f;
        coverage += alpha;
        // Weighted by alpha, so that the colour of transparent texels does not count.
        light += alpha * srgb_to_linear(static_cast<float>(texels[at] + texels[at + 1] + texels[at + 2]) / (3 * 255));
        peak = std::max(peak, texels[at + 3]);
    }
    // With a peak of 0 there is nothing to bring out, and the division by it below would fail.
    if (peak == 0 || peak >= solid_alpha) return {};
    return {.light = light > 0.0f ? std::clamp(boosted_brightness * coverage / light, 1.0f, strongest_boost.light)
                                  : strongest_boost.light,
            .alpha = std::min(255.0f / peak, strongest_boost.alpha)};
}

std::vector<Quad> cloud_quads(const Weather& weather, const RowLook& look, const GlobalTransform& eye, float seconds) {
    const WeatherKind kind = look.kind.value_or(weather.kind);
    const Precipitation& style = precipitation(kind);
    const bool is_snow = kind == WeatherKind::Snow;
    // The row's fall factor acts on the downward speed alone; the wind keeps its strength.
    const Vec3 velocity = from_xz(weather.wind, -style.fall_speed * look.fall);
    const Vec3 streak = normalize_or(-velocity, axis_y);
    const Vec3 eye_right = eye.right();
    const Vec3 eye_up = eye.up();

    // With count and strength at 1 and an amount of 0.5 this makes 1500 particles. A change of the
    // amount adds or drops particles at the end of the sequence and leaves the earlier ones where
    // they are.
    std::vector<Quad> quads(
        saturate_cast<std::size_t>(clamp01(look.count * look.strength * weather.amount) * most_particles));
    Xorshift64 random{cloud_seed};
    for (Quad& quad : quads) {
        // Braces make the four draws happen from left to right, so each particle takes x, y, z and
        // then its pace.
        const Particle particle{Vec3{random.unit(), random.unit(), random.unit()}, random.range(0.75f, 1.25f)};
        const Vec3 drift = velocity * particle.pace * seconds + (is_snow ? sway(particle, seconds) : Vec3(0.0f));
        // The eye is subtracted before the wrap, so a moving camera passes through the particles
        // instead of dragging them along. One that leaves the box on one side comes back on the
        // opposite side.
        const Vec3 centre = wrap_into_cloud(particle.start * cloud_size + drift - eye.translation());
        // The size is 0 up to a distance of 1.5, half at 2.5 and full from 3.5 on.
        const float size = look.scale * clamp01(inverse_lerp(vanishing_distance, full_size_distance, length(centre)));

        // A raindrop keeps its long side along its path and turns about it to face the eye. The
        // cross product vanishes when the drop lies exactly along the streak from the eye, hence
        // the fallback.
        Vec3 right = normalize_or(cross(centre, streak), eye_right);
        Vec3 up = streak;
        if (is_snow) {
            // Spin is in turns per second, so tau makes radians of it: at a spin of 0.25 and a
            // pace of 1, a flake makes a quarter turn each second.
            const float angle = phase_spread * particle.start.y + particle.pace * tau * look.spin * seconds;
            right = std::cos(angle) * eye_right + std::sin(angle) * eye_up;
            up = std::cos(angle) * eye_up - std::sin(angle) * eye_right;
        }
        quad = {.center = Vec4(centre, 0.0f),
                .right = Vec4(right * style.half_width * size, 0.0f),
                .up = Vec4(up * style.half_height * size, 0.0f),
                .color = Vec4(1.0f),
                .uv = Vec4(0.0f, 0.0f, 1.0f, 1.0f),
                .layers = Vec4(0.0f)};
    }
    return quads;
}

} // namespace veldra::render
