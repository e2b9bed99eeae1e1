/*
 * Shapes and paints the land around a site's basin. ground_height sinks a floor below the water
 * and raises it into the hills of the mood, while paint_ground turns a finished point, with its
 * height and normal, into weights for the textures that add_ground_textures makes. Nothing is
 * stored between calls: heights and weights follow from the position, the basin and fixed seeds,
 * so neighbouring pieces of land agree wherever they meet.
 */
#include "standin/content/sites/ground.hpp"

#include "standin/art/materials.hpp"
#include "standin/art/noise.hpp"
#include "standin/content/add_files.hpp"
#include "standin/content/sites/moods.hpp"
#include "standin/content/sites/site_files.hpp"

#include <fmt/format.h>

#include <cmath>

namespace standin::sites {
namespace {

using namespace veldra;

/// Yards after which the world's noise repeats: farther than any site reaches.
constexpr float noise_period = 16384.0f;
constexpr std::uint32_t ground_texture_size = 256;

float world_fractal(Vec2 point, float wavelength, std::uint32_t seed = 0) {
    // The cells are cut to a whole number so that the noise can repeat: a wavelength of 380 gives
    // 43 cells of about 381 yards. A wavelength above the period would give none.
    const int cells = static_cast<int>(noise_period / wavelength);
    return art::fractal(point / noise_period + 0.5f, IVec2(cells), 4, seed);
}

/// Sharp crests between soft valleys.
float ridged(Vec2 point, float wavelength, std::uint32_t seed) {
    // The crest lies where the fractal crosses one half: 0.5 gives 1, 0.3 gives 0.6, and both 0
    // and 1 give 0.
    return 1.0f - std::abs(2.0f * world_fractal(point, wavelength, seed) - 1.0f);
}

/// Yards above the water that the hills of a mood reach, before they are faded into the basin.
float hills(const Basin& basin, const MoodLook& look, Vec2 point, float away) {
    switch (basin.mood) {
    case Mood::SnowPeak: {
        const float crest = std::pow(ridged(point, 380, 11), 1.6f);
        return look.hill_height * (0.25f + 0.75f * crest) * (0.55f + 0.45f * smoothstep(look.hills_radius, 900, away));
    }
    case Mood::Lake: return look.hill_height * (0.3f + 0.9f * world_fractal(point, 260, 12));
    case Mood::Volcano: {
        const Vec2 cone_at = basin.point + Vec2(520, 360);
        const float to_cone = distance(point, cone_at);
        // The cone stands 430 yards high and runs out 480 yards from its middle. Without the
        // maximum, pow would get a negative base farther out and return no number.
        const float cone = 430.0f * std::pow(std::max(0.0f, 1.0f - to_cone / 480.0f), 1.3f);
        const float crater = 90.0f * smoothstep(80, 20, to_cone);
        return look.hill_height * (0.2f + 0.8f * ridged(point, 300, 13)) + cone - crater;
    }
    case Mood::ArcaneCity: {
        // Terraces, as if the hills had been cut for building.
        const float raw = look.hill_height * (0.4f + 0.8f * world_fractal(point, 280, 14));
        constexpr float step = 10.0f;
        const float terrace = std::floor(raw / step);
        // The first three quarters of each step are flat and the last quarter climbs to the next,
        // so the land has no breaks. A raw height of 27 becomes 20, 29 becomes about 26.5, and 30
        // stays 30.
        return step * (terrace + smoothstep(0.75f, 1.0f, raw / step - terrace));
    }
    case Mood::FelCoast: return look.hill_height * (0.2f + 0.9f * ridged(point, 240, 15));
    }
    return 0;
}

art::Paint accent_paint(const MoodLook& look) {
    switch (look.mood) {
    case Mood::SnowPeak: return art::dabs(look.grass_dark, look.accent, 12, 21);
    case Mood::Lake: return art::dabs(look.grass_dark, look.accent, 20, 22);
    case Mood::Volcano: return art::cobbles(look.grass_dark, look.accent, 5, 23);
    case Mood::ArcaneCity: return art::cobbles(look.stone, look.accent, 4, 24);
    case Mood::FelCoast: return art::cobbles(look.rock, look.accent, 5, 25);
    }
    return look.accent;
}

} // namespace

float world_noise(Vec2 point, float wavelength, std::uint32_t seed) {
    const int cells = static_cast<int>(noise_period / wavelength);
    return art::noise(point / noise_period + 0.5f, IVec2(cells), seed);
}

float ground_height(const Basin& basin, Vec2 point) {
    const MoodLook& look = look_of(basin.mood);
    const float away = distance(point, basin.point);
    // The shore wanders, so that the basin is no circle.
    float edge = away + 0.8f * look.basin_radius * (world_noise(point, 160, 1) - 0.5f);
    if (basin.mood == Mood::FelCoast) {
        // The sea stays open to the north.
        const Vec2 outward = away > 1.0f ? (point - basin.point) / away : Vec2(0);
        // Straight north, along +x, the shore moves out by the full 420 yards; the shift shrinks
        // towards east and west and is nothing in the south.
        edge -= 420.0f * std::max(0.0f, outward.x);
    }
    const float floor = basin.water_level - look.basin_depth + 3.0f * (world_noise(point, 45, 2) - 0.5f);
    const float rise = smoothstep(look.basin_radius, look.hills_radius, edge);
    // The basin's depth is added back as the land rises, so at full rise it cancels out and the
    // hills stand on the water level, give or take 1.5 yards.
    return floor + rise * (look.basin_depth + hills(basin, look, point, away));
}

std::array<GroundTexture, textures_per_mood> add_ground_textures(Content& content, Mood mood, bool with_relief) {
    const MoodLook& look = look_of(mood);
    const SiteKit kit{content, look};
    const auto texture = [&](std::string_view name, art::Paint paint, std::uint8_t scale) {
        // The paint is passed on without a move here, because the relief below still needs it.
        GroundTexture made{.file_id = kit.texture(fmt::format("ground_{}", name), paint, ground_texture_size),
                           .scale = scale};
        if (!with_relief) return made;
        // The brighter parts of a texture stand higher: stones rise out of the grass between them.
        const auto relief = [paint = std::move(paint)] {
            return art::Canvas(ground_texture_size, ground_texture_size, paint)
                .filter([](art::Color color, Vec2) {
                    // The three factors add up to 1, so white gives a height of 1 and black 0. It
                    // is kept in the alpha channel, beside the colours.
                    return art::with_alpha(color, dot(Vec3(color), Vec3(0.3f, 0.55f, 0.15f)));
                })
                .image();
        };
        made.height_file_id = add_texture(content, {IdRange::Sites, kit.path(fmt::format("ground_{}_h.blp", name))},
                                          relief, {TextureEncoding::Bc3});
        made.height_scale = 1.0f;
        made.height_offset = 0.5f;
        return made;
    };
    // The order is a contract with paint_ground, which fills its weights as shore, ground, rock
    // and accent.
    return {
        texture("shore", art::dabs(art::lit(look.shore, 0.8f), art::lit(look.shore, 1.15f), 24, 1), 1),
        texture("ground", art::dabs(look.grass_dark, look.grass_light, 16, 2), 1),
        texture("rock", art::stone(look.rock, 3), 2),
        texture("accent", accent_paint(look), 1),
    };
}

void paint_ground(const Basin& basin, const GroundPoint& point, std::span<float> weights) {
    const Vec2 place(point.position);
    const float above_water = point.position.z - basin.water_level;
    const float slope = 1.0f - point.normal.z;
    const float patches = world_noise(place, 30, 3);
    // The limits run downward: all shore from a yard under water, none from 3 yards above it. The
    // patches shift that by up to 1.5 yards and fray the line.
    const float shore = smoothstep(3.0f, -1.0f, above_water + 3.0f * (patches - 0.5f));
    // The slope is 0 on flat land. Rock begins near 0.22, about 39 degrees, and has taken over by
    // 0.4, about 53 degrees. This relies on a normal of unit length.
    const float rock = smoothstep(0.22f, 0.4f, slope + 0.2f * (patches - 0.5f));
    const float ground = (1.0f - shore) * (1.0f - rock);
    float accent = ground * smoothstep(0.6f, 0.72f, world_noise(place, 70, 4));
    // The larger value wins, so cracks add to the usual patches and never thin them. At 7 yards
    // above the water with patches at 0.6, bare ground gets at least 0.3.
    if (basin.mood == Mood::Volcano || basin.mood == Mood::FelCoast) {
        // Glowing cracks gather where the ground meets the lava or the fel tide.
        accent = std::max(accent, (1.0f - rock) * smoothstep(12.0f, 2.0f, above_water) * patches);
    }
    // The span must have room for four weights. The accent is taken out of the ground's share
    // alone.
    weights[0] = shore;
    weights[1] = ground * (1.0f - accent);
    weights[2] = rock;
    weights[3] = accent;
}

} // namespace standin::sites
