/*
 * Groups the game's sites into maps and basins, once, on first use. A new directory opens a map,
 * and a new start point on it opens a basin.
 */
#include "standin/content/sites/site_maps.hpp"

#include "course/site.hpp"

#include <algorithm>

namespace standin::sites {
namespace {

using namespace halvoria::course;

/// Map ids lie far from those of real maps, so that nothing mistakes one for the other.
constexpr std::uint32_t first_map_id = 2000;

// Compares addresses, so an equal copy of a theme would count as Lake.
Mood mood_of(const Site& site) {
    if (site.theme == &frost_theme) return Mood::SnowPeak;
    if (site.theme == &fire_theme) return Mood::Volcano;
    if (site.theme == &arcane_theme) return Mood::ArcaneCity;
    if (site.theme == &shadow_theme) return Mood::FelCoast;
    return Mood::Lake;
}

} // namespace

// Needs at least one basin, which site_maps ensures; on a tie the earlier one wins.
const Basin& SiteMap::nearest(veldra::Vec2 point) const {
    return *std::ranges::min_element(basins, {}, [&](const Basin& basin) { return distance(basin.point, point); });
}

const std::vector<SiteMap>& site_maps() {
    static const std::vector<SiteMap> maps = [] {
        std::vector<SiteMap> made;
        for (const SiteId id : all_sites) {
            const Site& site = site_row(id);
            auto map = std::ranges::find(made, site.map, &SiteMap::directory);
            if (map == made.end()) {
                // The size is read before the map joins: the third map gets 2002.
                made.push_back({std::string(site.map), first_map_id + static_cast<std::uint32_t>(made.size()), {}});
                // push_back may move the maps, so the iterator is taken anew.
                map = made.end() - 1;
            }
            if (std::ranges::none_of(map->basins, [&](const Basin& basin) { return basin.point == site.start_point; }))
                map->basins.push_back({id, site.start_point, site.water_level, mood_of(site)});
        }
        return made;
    }();
    return maps;
}

} // namespace standin::sites
