#pragma once

#include "base/site_id.hpp"
#include "veldra-base/math.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace standin::sites {

/// The look of a place, which decides its ground, plants, buildings, liquid, light and sky.
enum class Mood : std::uint8_t { SnowPeak, Lake, Volcano, ArcaneCity, FelCoast };

/// The low ground in which courses start, with the hills around it. Sites that share a start point share one.
struct Basin {
    /// The first site that starts here: its area gives the music.
    halvoria::course::SiteId site;
    /// World x and y.
    veldra::Vec2 point{0};
    float water_level = 0;
    Mood mood = Mood::Lake;
};

/// A map that some sites lie on.
struct SiteMap {
    std::string directory;
    std::uint32_t map_id = 0;
    /// The first gives the whole map's light.
    std::vector<Basin> basins;

    /// The basin whose point lies nearest.
    [[nodiscard]] const Basin& nearest(veldra::Vec2 point) const;
};

/// From the game's table of sites, in the order in which it first names each map.
const std::vector<SiteMap>& site_maps();

} // namespace standin::sites
