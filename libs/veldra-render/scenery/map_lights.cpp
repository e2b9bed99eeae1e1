/*
 * Lights the surroundings of the camera with the point lights that a map's light file lists. The
 * file is loaded in the background, once per map, and its lights are sorted by tile. On each
 * update the lights around the camera are ranked by distance and dealt out to a fixed pool of lamp
 * entities, which are moved and reused rather than spawned per light. Lamps left over are hidden.
 */
#include "veldra-render/scenery/map_lights.hpp"

#include "veldra-base/coordinates.hpp"
#include "veldra-base/log.hpp"
#include "veldra-casc/casc.hpp"
#include "veldra-engine/render/light.hpp"
#include "veldra-formats/adt/lights.hpp"
#include "veldra-render/cell_rect.hpp"
#include "veldra-render/scenery/atmosphere.hpp"
#include "veldra-render/scenery/tile_loader.hpp"
#include "veldra-render/scenery/zone_lighting.hpp"

namespace veldra::render {
namespace {

using formats::LgtPointLight;

constexpr Logger logger{"veldra_render::world_lights"};

// The most map lights that can shine at once; the ones ranked after these get no lamp.
constexpr std::size_t pool_size = 48;
/// World units from the camera to the edge of a light's sphere.
constexpr float reach = 90.0f;
/// A light of intensity 1 is as bright as the sun at its attenuation start, but no nearer than this share of its range
/// or this many world units.
constexpr float sunlike_share_of_range = 0.4f;
constexpr float nearest_sunlike_distance = 0.5f;

/// By tile, each in the order of the file.
using MapLights = HashMap<IVec2, std::vector<LgtPointLight>>;

/// Resource. A map whose light file cannot be read has no lights.
struct WorldLights {
    LoadCache<std::string, MapLights> maps;
};

// Runs on a task, through `LoadCache::fetch`. Each failure returns an empty map, which is cached
// like any other, so an absent or broken file is not tried again on every update.
MapLights load_map_lights(const Install& install, const std::string& map) {
    const auto give_up = [&](std::string_view error) {
        logger.debug("map lights of '{}': {}", map, error);
        return MapLights{};
    };
    const std::string path = map_path_stem(map) + "_lgt.wdt";
    const auto id = install.storage().file_id_for_path(path);
    if (!id) return give_up(fmt::format("{}: not in the listfile", path));
    const auto bytes = install.storage().read_file(*id);
    if (!bytes) return give_up(bytes.error().message());
    const auto file = formats::LgtFile::parse(*bytes);
    if (!file) return give_up(file.error().text());

    logger.info("map lights of '{}': {} point lights", map, file->point_lights.size());
    MapLights lights;
    for (const LgtPointLight& light : file->point_lights) {
        // A light without range or intensity would show nothing and still take up a lamp.
        if (light.attenuation_end > 0.0f && light.intensity > 0.0f)
            lights[{light.tile_x, light.tile_y}].push_back(light);
    }
    return lights;
}

struct Candidate {
    float gap = 0.0f;
    // Points into the cached `MapLights`, whose place in memory is fixed once loaded.
    const LgtPointLight* light = nullptr;
};

/// Those in reach, nearest first.
std::vector<Candidate> lights_near(const MapLights& lights, Vec3 eye) {
    constexpr int side = formats::tiles_per_map_side;
    // Bounds the tile so that the steps of one below cannot overflow, however far off the camera
    // is. The bounds lie well outside the map on purpose: clamping to the map itself would light
    // its edge tiles for a camera far away.
    const IVec2 tile = glm::clamp(tile_at(eye), -side, 2 * side);
    std::vector<Candidate> candidates;
    // The camera's tile and its eight neighbours, cut to the map.
    CellRect{tile - 1, tile + 1}.intersection({IVec2(0), IVec2(side - 1)}).for_each([&](IVec2 neighbour) {
        const std::vector<LgtPointLight>* in_tile = find_value(lights, neighbour);
        if (!in_tile) return;
        for (const LgtPointLight& light : *in_tile) {
            // Measured to the edge of the light's sphere, so it is negative inside. A light of
            // range 20 that is 100 units away has a gap of 80 and is in reach.
            const float gap = distance(wow_to_engine(light.position), eye) - light.attenuation_end;
            if (gap < reach) candidates.push_back({gap, &light});
        }
    });
    // Stable, so lights with equal gaps keep their order from one update to the next.
    std::ranges::stable_sort(candidates, {}, &Candidate::gap);
    return candidates;
}

PointLight point_light(const LgtPointLight& light) {
    // For a light that starts to fade at 1 and ends at 10 this is 4, the larger of 0.4 * 10 and 1.
    // Light spreads over a sphere of 4 * pi * distance squared, so multiplying by that area below
    // gives the sun's illuminance at 4 units.
    const float sunlike_distance = std::max(
        max_num(sunlike_share_of_range * light.attenuation_end, light.attenuation_start), nearest_sunlike_distance);
    return {.color = Color::srgb(light.color),
            .intensity = light.intensity * sun_illuminance * 4.0f * pi * square(sunlike_distance),
            .range = light.attenuation_end};
}

void spawn_pool(Commands commands) {
    for (std::size_t count = 0; count < pool_size; ++count) {
        commands.spawn(WorldLight{}, PointLight{.intensity = 0.0f}, Transform{}, Visibility::Hidden, Name{"map light"});
    }
}

void update_map_lights(Query<const WorldLighting, const Transform, With<OrbitCamera>> cameras,
                       Query<Mut<PointLight>, Mut<Transform>, Mut<Visibility>, With<WorldLight>> pool,
                       const Install& install, WorldLights& cache, Commands commands) {
    const auto camera = cameras.first();
    if (!camera) return;
    auto [lighting, eye] = *camera;
    // Null while the map is still loading. The list below is then empty, which hides the lamps of
    // the map before.
    const MapLights* lights = cache.maps.fetch(lighting.map, install, load_map_lights);
    // The pool waits for the first map that has lights, and is made once.
    if (lights && !lights->empty() && pool.empty()) spawn_pool(commands);

    const std::vector<Candidate> nearest = lights ? lights_near(*lights, eye.translation) : std::vector<Candidate>();
    auto next = nearest.begin();
    for (auto [lamp, transform, visibility] : pool) {
        visibility.set(shown_if(next != nearest.end()));
        // A hidden lamp keeps its old light and place until it is needed again.
        if (next == nearest.end()) continue;
        // Takes the current candidate's light, then steps to the next.
        const LgtPointLight& light = *next++->light;
        lamp.set(point_light(light));
        transform.set(Transform::from_translation(wow_to_engine(light.position)));
    }
}

} // namespace

void MapLightsPlugin::build(App& app) {
    app.init_resource<WorldLights>();
    // The system takes `Install` by reference, so it must not run before that resource exists.
    app.add(Update, group(update_map_lights).run_if(resource_exists<Install>()));
}

} // namespace veldra::render
