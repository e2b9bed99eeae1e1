/*
 * Fetches the light tables of a map through a cache and picks the point at which a camera reads
 * them. A failed load is cached as an empty optional.
 */
#include "veldra-render/scenery/zone_lighting.hpp"

#include "veldra-base/coordinates.hpp"
#include "veldra-base/log.hpp"
#include "veldra-data/game_data.hpp"

namespace veldra::render {
namespace {

constexpr Logger logger{"veldra_render::sky"};

std::optional<data::LightSet> load_zone_lighting(const Install& install, const std::string& map) {
    const auto id = install.data->map_id(map);
    // A failed map lookup passes its error on, so one warning covers both failures.
    auto lights = id ? install.data->zone_lights(*id) : std::unexpected(id.error());
    if (lights) return *std::move(lights);
    logger.warn("lighting for map '{}': {}", map, lights.error().text());
    return std::nullopt;
}

} // namespace

const data::LightSet* lighting_for_map(LightingCache& cache, const Install& install, const std::string& map) {
    const auto* lights = cache.maps.fetch(map, install, load_zone_lighting);
    // The outer pointer is null while the load runs, and the optional inside is empty after a
    // failure; callers see null for both.
    return lights && *lights ? &**lights : nullptr;
}

Vec3 lighting_point(const GlobalTransform& place, const OrbitCamera* orbit) {
    return engine_to_wow(orbit ? orbit->focus : place.translation());
}

} // namespace veldra::render
