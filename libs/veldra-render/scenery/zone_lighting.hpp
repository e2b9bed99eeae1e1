#pragma once

#include "veldra-engine/engine.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-render/actors/camera/orbit_camera.hpp"
#include "veldra-render/models/install.hpp"
#include "veldra-render/scenery/load_cache.hpp"
#include "veldra-render/scenery/sky.hpp"

namespace veldra::render {

/// Resource: the light tables of each map; nothing for a map whose tables could not be read.
struct LightingCache {
    LoadCache<std::string, std::optional<data::LightSet>> maps;
};

/// Null while the map's tables load, and for good if they cannot be read.
const data::LightSet* lighting_for_map(LightingCache& cache, const Install& install, const std::string& map);

using LitCameras = Query<Entity, const WorldLighting, const GlobalTransform, const OrbitCamera*, const Camera*>;

/// Where the light tables are read for a camera, in their own axes: at what it looks at, if it orbits.
Vec3 lighting_point(const GlobalTransform& place, const OrbitCamera* orbit);

/// System: removes the parts of the sky whose `owner` is no longer a lit camera.
template <class SkyPart>
void despawn_orphaned(Query<Entity, const SkyPart> parts, Query<Entity, With<WorldLighting>> cameras,
                      Commands commands) {
    for (auto [entity, part] : parts) {
        if (!cameras.contains(part.owner)) commands.despawn(entity);
    }
}

} // namespace veldra::render
