/*
 * Turns the values of the light tables into what the renderer takes: sun and ambient colours, the
 * sunlight's direction, distance fog, the sky dome and the looks of water. The functions keep no
 * state between calls, apart from the dome's quads, which are built once and shared. The dome's
 * shape and its colours are made separately, but both walk `dome_rings` in the same order, so
 * colours can be renewed without touching the mesh.
 */
#include "veldra-render/scenery/atmosphere.hpp"

#include "veldra-base/coordinates.hpp"
#include "veldra-base/numbers.hpp"

namespace veldra::render {
namespace {

using data::LightValues;

/// The angle between the zenith and the way the sunlight travels.
constexpr DayKey sunlight_slant[] = {
    {0.0f, to_radians(127)}, {0.25f, to_radians(110)}, {0.5f, to_radians(127)}, {0.75f, to_radians(110)}};
/// In the game data's axes: from the north-west to the south-east.
constexpr float sunlight_heading = to_radians(225);

// World units.
constexpr float unset_fog_end = 1000.0f;
constexpr float nearest_fog_end = 50.0f;
/// As a share of the fog's end.
constexpr float latest_fog_start = 0.9f;

struct DomeRing {
    float elevation_degrees;
    Vec3 LightValues::* colour;
    /// The share of fog colour in the thickest haze.
    float fog_weight;
};

// From the zenith down: `dome_mesh` joins each ring to the next one in the list. The fog weights
// grow towards the horizon, so haze swallows the sky from below and leaves the two topmost rings
// clear.
constexpr DomeRing dome_rings[] = {
    {90, &LightValues::sky_top, 0.0f},  {30, &LightValues::sky_middle, 0.0f}, {15, &LightValues::sky_band1, 0.35f},
    {5, &LightValues::sky_band2, 0.8f}, {0, &LightValues::sky_smog, 1.0f},    {-30, &LightValues::sky_fog, 1.0f},
    {-90, &LightValues::sky_fog, 1.0f},
};
constexpr std::uint32_t dome_segments = 32;
/// The seam has a vertex on each side.
constexpr std::uint32_t ring_size = dome_segments + 1;

/// The indices of one quad: two triangles.
constexpr std::uint32_t quad_indices = 6;

// An end below 1 counts as not set and becomes 1000.
float table_fog_end(const LightValues& values) {
    return values.fog_end < 1.0f ? unset_fog_end : values.fog_end;
}

} // namespace

Daylight split_daylight(const LightValues& values) {
    // The floor keeps a black channel from dividing by zero below. A channel whose sum is over 1
    // counts as 1, where the factor is 1 and both lights keep their table values.
    const Vec3 sum = glm::clamp(values.direct + values.ambient, 0.0001f, 1.0f);
    // One factor per channel for both lights. With direct 0.5 and ambient 0.25 the sum 0.75 is
    // 0.522 in linear light, a factor of 0.697, which gives 0.348 and 0.174: together 0.522 again.
    const Vec3 to_linear = Vec3(Color::srgb(sum).to_linear()) / sum;
    return {.sun = Color::linear(Vec4(values.direct * to_linear, 1.0f)),
            .ambient = Color::linear(Vec4(values.ambient * to_linear, 1.0f))};
}

Vec3 sunlight_direction(float day_fraction) {
    const float slant = sample_day_table(sunlight_slant, day_fraction);
    const Vec2 heading(std::cos(sunlight_heading), std::sin(sunlight_heading));
    // Each slant in the table is over 90 degrees, which makes the cosine, the upward part,
    // negative: about -0.60 at 127 degrees and -0.34 at 110.
    return wow_to_engine(Vec3(heading * std::sin(slant), std::cos(slant)));
}

DistanceFog fog_for(const LightValues& values, const WorldLighting& lighting) {
    float end = min_num(table_fog_end(values), lighting.fog_end_max.value_or(infinity));
    // Applied after the upper limit, so the lower limit wins where the two conflict, and 50 units
    // wins over both.
    end = max_num(max_num(end, lighting.fog_end_min.value_or(0.0f)), nearest_fog_end);
    // The start is a share of the limited end, so it moves along with it. An end of 600 and a
    // scaler of 0.25 start the fog at 150; the cap of 0.9 always leaves a tenth of the distance
    // for it to thicken.
    const float start = min_num(max_num(values.fog_scaler, 0.0f), latest_fog_start) * end;
    return {.color = Color::srgb(values.sky_fog), .start = start, .end = end};
}

Mesh dome_mesh() {
    Mesh mesh;
    for (const DomeRing& ring : dome_rings) {
        const float elevation = to_radians(ring.elevation_degrees);
        for (std::uint32_t step = 0; step < ring_size; ++step) {
            // The remainder brings the last vertex of a ring back to angle 0, exactly onto the
            // first, so no gap opens at the seam.
            const float angle = static_cast<float>(step % dome_segments) / dome_segments * tau;
            const Vec2 around = Vec2(std::cos(angle), std::sin(angle)) * std::cos(elevation);
            mesh.positions.push_back(from_xz(around, std::sin(elevation)) * dome_radius);
        }
    }
    mesh.normals.assign(mesh.positions.size(), axis_y);
    for (std::uint32_t band = 0; band + 1 < std::size(dome_rings); ++band) {
        for (std::uint32_t step = 0; step < dome_segments; ++step) {
            const std::uint32_t upper = band * ring_size + step;
            const std::uint32_t lower = upper + ring_size;
            mesh.indices.insert(mesh.indices.end(), {upper, lower, upper + 1, upper + 1, lower, lower + 1});
        }
    }
    return mesh;
}

std::shared_ptr<const MeshPieces> dome_quads() {
    // Relies on `dome_mesh` writing the six indices of a quad one after another.
    static const auto quads = std::make_shared<const MeshPieces>(MeshPieces::runs_of(dome_mesh(), quad_indices, false));
    return quads;
}

std::vector<Vec4> dome_colours(const LightValues& values, float fog_end) {
    // No haze while the fog ends where the table says or beyond, full haze from half that
    // distance. An end of 750 against a table's 1000 gives 0.5, so a ring of weight 0.35 takes
    // 17.5% of the fog's colour.
    const float haze = clamp01(2.0f * (1.0f - fog_end / table_fog_end(values)));
    const Vec4 fog = Color::srgb(values.sky_fog).to_linear();
    std::vector<Vec4> colours;
    for (const DomeRing& ring : dome_rings) {
        const Vec4 clear = Color::srgb(values.*ring.colour).to_linear();
        // One copy for each vertex of the ring, the seam's second one included, to match the
        // vertex order of `dome_mesh`.
        colours.insert(colours.end(), ring_size, lerp(clear, fog, ring.fog_weight * haze));
    }
    return colours;
}

WaterLook river_look(const LightValues& values) {
    return {.close = Color::srgb(values.river_close),
            .far = Color::srgb(values.river_far),
            .sky_top = Color::srgb(values.sky_top),
            .sky_middle = Color::srgb(values.sky_middle),
            .sky_horizon = Color::srgb(values.sky_band2),
            .sun = Color::srgb(values.direct),
            .shallow = values.water_shallow_alpha,
            .deep = values.water_deep_alpha};
}

WaterLook ocean_look(const LightValues& values) {
    // Sky and sun colours are the same for both waters; just the water's own colours and opacities
    // are replaced.
    WaterLook look = river_look(values);
    look.close = Color::srgb(values.ocean_close);
    look.far = Color::srgb(values.ocean_far);
    look.shallow = values.ocean_shallow_alpha;
    look.deep = values.ocean_deep_alpha;
    return look;
}

} // namespace veldra::render
