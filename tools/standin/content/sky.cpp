/*
 * Adds what is seen above the ground: light by the time of day, cloud skies, far peaks, stars,
 * sun, moon and weather. Each mood gets a cloud model and a set of light rows, and each map's
 * lights point to the sets of its basins' moods. Textures are painted in code. Rows and models
 * refer to others by id, so a texture is added before its model, and a model before the row that
 * uses it. Files that the game asks for by number are added under that number; the rest are
 * reached through the ids returned here.
 */
#include "standin/content/sky.hpp"

#include "standin/art/canvas.hpp"
#include "standin/art/noise.hpp"
#include "standin/art/shapes.hpp"
#include "standin/content/add_files.hpp"
#include "standin/content/sites/moods.hpp"
#include "standin/content/tables.hpp"

#include <fmt/format.h>

#include <map>

namespace standin {
namespace {

using namespace veldra;
using namespace sites;
using art::Canvas;
using art::Color;
using art::rgb;

// Files that the game names.
constexpr std::uint32_t night_sky_model = 130629;
constexpr std::uint32_t peak_sky_model = 130452;
constexpr std::uint32_t sun_disc = 186220;
constexpr std::uint32_t sun_glow = 186221;
constexpr std::uint32_t moon_disc = 186179;
constexpr std::uint32_t moon_glow = 186182;
constexpr std::uint32_t arcane_motes = 1121485;
constexpr std::uint32_t ash_flakes = 1138571;

// Weather rows that the game names: rain must have type 1, and snow type 2.
constexpr std::uint32_t rain_row = 3;
constexpr std::uint32_t snow_row = 7;
constexpr std::uint32_t arcane_row = 182;
constexpr std::uint32_t ash_row = 223;

/// The tables count fog in inches.
constexpr float inches_per_yard = 36.0f;
/// Yards from the middle within which a basin's own light holds on a map that it shares, and where it has faded.
constexpr float basin_light_core = 550.0f;
// A light is full up to 550 yards and gone at 850.
constexpr float basin_light_edge = 850.0f;
/// Cloud layers drift round once in so many milliseconds.
constexpr std::uint32_t cloud_period_ms = 900'000;

// Light rows count time in half minutes, 2880 to a day: 6.5 hours give 780 and 22.5 give 2700. A
// fraction of a half minute is cut off.
constexpr std::uint32_t half_minutes(float hours) {
    return static_cast<std::uint32_t>(hours * 120.0f);
}

// Dusk serves for dawn as well. In the keys below, two in a row with the same phase hold its
// colours steady, as from 9 to 16 hours.
enum class Phase : std::uint8_t { Night, Dusk, Day };

/// Night, dawn, day and dusk over one day.
constexpr std::pair<float, Phase> day_keys[] = {{0.0f, Phase::Night}, {4.5f, Phase::Night}, {6.5f, Phase::Dusk},
                                                {9.0f, Phase::Day},   {16.0f, Phase::Day},  {19.5f, Phase::Dusk},
                                                {22.5f, Phase::Night}};

const SkyColors& colors_at(const MoodLook& look, Phase phase) {
    switch (phase) {
    case Phase::Night: return look.night;
    case Phase::Dusk: return look.dusk;
    case Phase::Day: return look.day;
    }
    // Reached only by a value outside the enum.
    return look.day;
}

/// A texture of the sky; every one keeps its alpha.
std::uint32_t sky_texture(Content& content, const FileName& name, std::function<RgbaImage()> paint) {
    return add_texture(content, name, std::move(paint), {TextureEncoding::Bc3});
}

/// Clouds that thin out towards the zenith and below the horizon.
RgbaImage paint_clouds(Color tint, float cover, std::uint32_t seed) {
    return Canvas(512, 256)
        .filter([=](Color, Vec2 uv) {
            const float puffs = art::fractal(uv, {12, 4}, 5, seed);
            // `uv.y` runs down from the zenith. The band is full from 0.35 to 0.45 and gone above
            // 0.05 and below 0.62; the second pair of edges is reversed to make it fall.
            const float band = smoothstep(0.05f, 0.35f, uv.y) * smoothstep(0.62f, 0.45f, uv.y);
            // More cover lowers both thresholds. With 0.45, puffs begin to show at 0.55 and are
            // solid at 0.78; with 0.6, at 0.4 and 0.69.
            const float alpha = band * smoothstep(1.0f - cover, 1.05f - 0.6f * cover, puffs);
            // Denser puffs are also brighter, from 0.8 of the tint upwards.
            return art::with_alpha(art::lit(tint, 0.8f + 0.5f * puffs), alpha);
        })
        .image();
}

/// A dome about the camera whose inside shows `surface`.
Mesh dome(float flatten) {
    // A lower `flatten` presses the dome down; 1 gives a full sphere.
    return art::ellipsoid(Vec3(1.0f, 1.0f, flatten), 24, 12);
}

// Two-sided because the camera looks at the shape from within, and unlit so that the sky keeps its
// painted colours. Drifting moves the texture by one full width in 15 minutes.
Surface sky_surface(std::uint32_t texture, Blend blend, bool drifts) {
    return {.texture = texture,
            .blend = blend,
            .two_sided = true,
            .unlit = true,
            .uv_motion = drifts ? UvMotion::scrolling({1, 0}, cloud_period_ms) : UvMotion{}};
}

std::uint32_t add_cloud_sky(Content& content, const MoodLook& look) {
    const Color tint = look.mood == Mood::Volcano    ? rgb(0x4A3430)
                       : look.mood == Mood::FelCoast ? rgb(0x6A8A50)
                                                     : rgb(0xF4F2F0);
    // The lake gets thinner clouds than the other moods.
    const float cover = look.mood == Mood::Lake ? 0.45f : 0.6f;
    // The painter takes copies of what it needs and no reference to `look`. The mood's number is
    // the seed, so each mood has clouds of its own shape.
    const std::uint32_t clouds = sky_texture(
        content, {IdRange::Sky, fmt::format("environments/sky/{}_clouds.blp", look.name)},
        [tint, cover, seed = static_cast<std::uint32_t>(look.mood)] { return paint_clouds(tint, cover, seed); });
    return add_model(content, {IdRange::Sky, fmt::format("environments/sky/{}_sky.m2", look.name)},
                     {.parts = {{dome(0.45f), sky_surface(clouds, Blend::Alpha, true)}}});
}

/// A ring of far summits round the horizon, dark against the sky.
std::uint32_t add_far_peaks(Content& content) {
    const std::uint32_t peaks = sky_texture(content, {IdRange::Sky, "environments/sky/far_peaks.blp"}, [] {
        return Canvas(1024, 128)
            .filter([](Color, Vec2 uv) {
                // Sampling at a fixed height makes the noise depend on `uv.x` alone, which gives
                // one outline across the picture.
                const float ridge = 0.25f + 0.55f * art::fractal({uv.x, 0.5f}, {16, 1}, 5, 8);
                // As `uv.y` runs downwards, the mountain lies at values above the ridge. With a
                // ridge at 0.5 the picture is clear up to 0.49 and solid from 0.51; the snow is
                // full to 0.52 and gone at 0.62.
                const float inside = smoothstep(ridge - 0.01f, ridge + 0.01f, uv.y);
                const float snow = smoothstep(ridge + 0.12f, ridge + 0.02f, uv.y);
                return art::with_alpha(lerp(rgb(0x46546C), rgb(0xE6EEF8), snow), inside);
            })
            .image();
    });
    Mesh ring;
    constexpr int sides = 48;
    for (int side = 0; side < sides; ++side) {
        const auto corner = [](int index, float z) {
            const float angle = tau * static_cast<float>(index) / sides;
            return Vec3(std::cos(angle), std::sin(angle), z);
        };
        Mesh quad;
        // The lower edge dips just under the horizon, so that no strip of sky shows below the
        // peaks.
        quad.add_quad(corner(side, -0.02f), corner(side + 1, -0.02f), corner(side + 1, 0.14f), corner(side, 0.14f));
        // Stretches four copies of the texture round the ring, 12 sides to each. Side 12 thus
        // begins at 1.0, so the texture has to repeat.
        for (Vertex& vertex : quad.vertices)
            vertex.uv.x = (static_cast<float>(side) + vertex.uv.x) / sides * 4.0f;
        ring.add(quad);
    }
    // Carries the number by which the game asks for it, so the caller can drop the returned id.
    return add_model(content, {IdRange::Sky, "environments/sky/far_peaks.m2", peak_sky_model},
                     {.parts = {{ring, sky_surface(peaks, Blend::Alpha, false)}}});
}

void add_night_sky(Content& content) {
    const std::uint32_t stars = sky_texture(content, {IdRange::Sky, "environments/sky/stars.blp"}, [] {
        return Canvas(512, 256)
            .filter([](Color, Vec2 uv) {
                // One possible star to a cell. Its tone decides whether it shows: nothing up to
                // 0.6, half strength at 0.75, full from 0.9. The same tone shifts the colour from
                // blue to warm white.
                const art::Cell cell = art::cell_at(uv, {64, 32}, 3);
                const float star = smoothstep(0.12f, 0.0f, length(cell.offset)) * smoothstep(0.6f, 0.9f, cell.tone);
                return art::with_alpha(lerp(rgb(0xB0C4FF), rgb(0xFFF4E0), cell.tone),
                                       star * smoothstep(0.6f, 0.4f, uv.y));
            })
            .image();
    });
    // Added to what lies behind, so that the dark between the stars leaves the sky as it is.
    add_model(content, {IdRange::Sky, "environments/sky/night.m2", night_sky_model},
              {.parts = {{dome(1.0f), sky_surface(stars, Blend::Add, false)}}});
}

void add_sun_and_moon(Content& content) {
    // Starts from a white canvas with zero alpha, so that soft edges fade without a dark rim. The
    // painter is copied into the stored function, as this lambda's own argument ends with the
    // call.
    const auto sprite = [&](std::uint32_t file, std::string_view name, auto paint) {
        add_texture(content, {IdRange::Sky, fmt::format("environments/sky/{}.blp", name), file},
                    [paint] { return paint(Canvas(128, 128, rgb(0xFFFFFF, 0))).image(); }, {TextureEncoding::Bgra});
    };
    sprite(sun_disc, "sun",
           [](Canvas canvas) { return canvas.disc(Vec2(0.5f), 0.42f, rgb(0xFFF8E8), {.soft = 0.06f}); });
    sprite(sun_glow, "sun_glow", [](Canvas canvas) { return canvas.glow(Vec2(0.5f), 0.5f, rgb(0xFFE8B0)); });
    sprite(moon_disc, "moon", [](Canvas canvas) {
        canvas.disc(Vec2(0.5f), 0.42f, rgb(0xE8ECF4), {.soft = 0.03f});
        // The four patches lie wholly within the disc's radius of 0.42, so the moon's outline
        // stays round. The farthest reaches about 0.27 from the middle.
        for (const auto& [place, radius] : {std::pair{Vec2(0.38f, 0.4f), 0.08f},
                                            {Vec2(0.6f, 0.58f), 0.11f},
                                            {Vec2(0.55f, 0.3f), 0.05f},
                                            {Vec2(0.35f, 0.65f), 0.06f}})
            canvas.disc(place, radius, rgb(0xB8C0D0, 0.8f), {.soft = 0.03f});
        return canvas;
    });
    sprite(moon_glow, "moon_glow", [](Canvas canvas) { return canvas.glow(Vec2(0.5f), 0.5f, rgb(0xA8B8E0, 0.7f)); });
}

// Adds the rows from the inside out, as each needs the id of the one before: skybox, then
// parameters, then one row of colours for each key of the day. Returns the id of the parameters,
// which the lights refer to.
std::uint32_t add_light_params(Content& content, const MoodLook& look, std::uint32_t skybox_model) {
    auto& tables = content.shared<TableSet>();
    const std::uint32_t skybox = tables.add("LightSkybox", {{"SkyboxFileDataID", skybox_model}});
    const std::uint32_t params = tables.add("LightParams", {{"Glow", 0.4f}, {"LightSkyboxID", skybox}});
    for (const auto& [hour, phase] : day_keys) {
        const SkyColors& colors = colors_at(look, phase);
        // Ocean and river share the mood's water colours. The end of the fog is converted, so 500
        // yards become 18000, while its start is a share of the end and stays as it is.
        tables.add("LightData", {{"LightParamID", params},
                                 {"Time", half_minutes(hour)},
                                 {"DirectColor", colors.direct},
                                 {"AmbientColor", colors.ambient},
                                 {"SunColor", colors.sun},
                                 {"SkyTopColor", colors.top},
                                 {"SkyMiddleColor", colors.middle},
                                 {"SkyBand1Color", colors.band1},
                                 {"SkyBand2Color", colors.band2},
                                 {"SkySmogColor", colors.smog},
                                 {"SkyFogColor", colors.fog},
                                 {"OceanCloseColor", colors.water_close},
                                 {"OceanFarColor", colors.water_far},
                                 {"RiverCloseColor", colors.water_close},
                                 {"RiverFarColor", colors.water_far},
                                 {"FogEnd", look.fog_end * inches_per_yard},
                                 {"FogScaler", look.fog_start}});
    }
    return params;
}

// Makes one set of parameters for each mood first, so that maps and basins of the same mood share
// it. The list must name every mood: a lookup of a missing one would quietly give 0.
void add_zone_lights(Content& content) {
    std::map<Mood, std::uint32_t> params;
    for (const Mood mood : {Mood::SnowPeak, Mood::Lake, Mood::Volcano, Mood::ArcaneCity, Mood::FelCoast})
        params[mood] = add_light_params(content, look_of(mood), add_cloud_sky(content, look_of(mood)));

    auto& tables = content.shared<TableSet>();
    for (const SiteMap& map : site_maps()) {
        // The first basin lights the whole map; any other lights a sphere round itself.
        tables.add("Light", {{"ContinentID", map.map_id}, {"LightParamsID", {params[map.basins.front().mood]}}});
        // Skips the first basin, whose mood already lights the whole map. A map with one basin
        // gets no sphere.
        for (const Basin& basin : map.basins | std::views::drop(1)) {
            tables.add("Light", {{"ContinentID", map.map_id},
                                 {"GameCoords", Vec3(basin.point, basin.water_level)},
                                 {"GameFalloffStart", basin_light_core},
                                 {"GameFalloffEnd", basin_light_edge},
                                 {"LightParamsID", {params[basin.mood]}}});
        }
    }
}

/// A streak of rain, a flake of snow, a mote of magic or a flake of ash: white, so that the row tints it.
RgbaImage paint_drop(std::string_view kind) {
    // Tests the kinds by name; any other text gives the ash flake.
    Canvas canvas(64, 64, rgb(0xFFFFFF, 0));
    if (kind == "rain")
        return canvas.stroke({{0.5f, 0.1f}, {0.5f, 0.9f}}, 0.06f, rgb(0xFFFFFF, 0.8f), {.soft = 0.05f}).image();
    if (kind == "snow") {
        canvas.disc(Vec2(0.5f), 0.3f, rgb(0xFFFFFF), {.soft = 0.15f});
        return canvas.image();
    }
    if (kind == "arcane")
        return canvas.glow(Vec2(0.5f), 0.45f, rgb(0xFFFFFF)).disc(Vec2(0.5f), 0.08f, rgb(0xFFFFFF)).image();
    return canvas
        .polygon({{0.3f, 0.25f}, {0.75f, 0.35f}, {0.65f, 0.75f}, {0.25f, 0.6f}}, rgb(0xFFFFFF, 0.9f), {.soft = 0.04f})
        .image();
}

void add_weather(Content& content) {
    // The painter keeps only a view of `kind`, so callers must pass text that lasts, such as the
    // literals below. Without a `file` number the texture is reached through the returned id
    // alone.
    const auto drop = [&](std::string_view kind, std::optional<std::uint32_t> file) {
        return sky_texture(content, {IdRange::Sky, fmt::format("environments/weather/{}.blp", kind), file},
                           [kind] { return paint_drop(kind); });
    };
    struct Row {
        std::uint32_t id;
        std::uint8_t type;
        float fall;
        Vec3 color;
        std::uint32_t texture;
    };
    // Motes and ash are of type 1 like rain, and differ from it by a slower fall, their colour and
    // their texture.
    const Row rows[] = {
        {rain_row, 1, 1.0f, Vec3(0.8f, 0.85f, 0.95f), drop("rain", std::nullopt)},
        {snow_row, 2, 0.35f, Vec3(1.0f), drop("snow", std::nullopt)},
        {arcane_row, 1, 0.25f, Vec3(0.8f, 0.55f, 1.0f), drop("arcane", arcane_motes)},
        {ash_row, 1, 0.3f, Vec3(0.45f, 0.4f, 0.38f), drop("ash", ash_flakes)},
    };
    auto& tables = content.shared<TableSet>();
    for (const Row& row : rows) {
        // Row ids are given here and not assigned, because the game looks the weather up by them.
        // Only snow, type 2, spins as it falls.
        tables.add("Weather", row.id,
                   {{"Type", row.type},
                    {"Intensity", {0.2f, 1.0f}},
                    {"OverrideCount", 1.0f},
                    {"OverrideOpacity", 0.85f},
                    {"Scale", 1.0f},
                    {"FallModifier", row.fall},
                    {"RotationalSpeed", row.type == 2 ? 0.5f : 0.0f},
                    {"EffectColor", row.color},
                    {"EffectTextureFileDataID", row.texture}});
    }
}

} // namespace

// None of these steps uses another's result; the links between rows and files are made within
// each.
void add_sky(Content& content) {
    add_zone_lights(content);
    add_far_peaks(content);
    add_night_sky(content);
    add_sun_and_moon(content);
    add_weather(content);
}

} // namespace standin
