#pragma once

#include "standin/art/canvas.hpp"
#include "standin/content/sites/site_maps.hpp"

#include <string_view>

namespace standin::sites {

/// The sky at one time of day. Colours are sRGB hex.
struct SkyColors {
    std::uint32_t top, middle, band1, band2, smog, fog;
    std::uint32_t direct, ambient, sun;
    std::uint32_t water_close, water_far;
};

/// Everything that sets one mood apart.
struct MoodLook {
    Mood mood;
    /// Begins the folder of its files.
    std::string_view name;

    // The ground.
    art::Color shore;
    art::Color grass_dark;
    art::Color grass_light;
    art::Color rock;
    art::Color accent;
    /// Yards from the start point: flat ground below the water up to the first, hills from the second.
    float basin_radius;
    float hills_radius;
    /// Yards above the water that the hills reach, and below it that the basin lies.
    float hill_height;
    float basin_depth;

    /// A LiquidType id.
    std::uint16_t liquid;

    // Plants and stone.
    art::Color bark;
    art::Color leaves;
    art::Color stone;
    art::Color glow;

    SkyColors day;
    SkyColors dusk;
    SkyColors night;
    /// Yards.
    float fog_end;
    /// The share of `fog_end` at which the fog begins.
    float fog_start;
};

const MoodLook& look_of(Mood mood);

// The liquids that sites and buildings use; the four basic ones have these ids in buildings too.
inline constexpr std::uint16_t water_liquid = 13;
inline constexpr std::uint16_t ocean_liquid = 14;
inline constexpr std::uint16_t magma_liquid = 19;
inline constexpr std::uint16_t slime_liquid = 20;

} // namespace standin::sites
