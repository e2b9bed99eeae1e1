/*
 * Samples a map's light tables at each lit camera's place and time of day, and spreads the result
 * over sun, ambient light, water, fog and a coloured dome. Sun, ambient light and water are shared
 * by all cameras, while fog and dome belong to one. `update_sky` first moves a camera's dome, then
 * looks up the values, and repaints only if they differ from those remembered in the dome and in
 * `CurrentAtmosphere`.
 */
#include "veldra-render/scenery/sky.hpp"

#include "veldra-base/numbers.hpp"
#include "veldra-engine/render/light.hpp"
#include "veldra-engine/render/material.hpp"
#include "veldra-engine/render/mesh_instance.hpp"
#include "veldra-render/materials/liquid_looks.hpp"
#include "veldra-render/materials/materials_plugin.hpp"
#include "veldra-render/scenery/atmosphere.hpp"
#include "veldra-render/scenery/sky_cover.hpp"
#include "veldra-render/scenery/zone_lighting.hpp"
#include "veldra-render/steps.hpp"

namespace veldra::render {
namespace {

/// As a share of the camera's far plane.
constexpr float dome_distance = 0.9f;
/// Draws the dome after all else that is opaque, so that only the sky that shows is shaded.
constexpr float last_opaque_layer = 7.0f;

/// System parameter: the light that all cameras share.
struct SharedLight {
    using Suns = Query<DirectionalLight, Transform, With<Sun>>;
    using Params = SystemParams<Mut<CurrentAtmosphere>, Suns, Mut<AmbientLight>, LiquidLooks&, Assets<LiquidMaterial>&>;

    Mut<CurrentAtmosphere> atmosphere;
    Suns suns;
    Mut<AmbientLight> ambient;
    LiquidLooks& liquid_looks;
    Assets<LiquidMaterial>& liquid_materials;

    // Overwrites what the cameras share, so where their values differ, the camera handled last
    // decides it.
    void apply(const data::LightValues& values, float day_fraction) const {
        atmosphere.edit().sample = values;
        const Daylight daylight = split_daylight(values);
        for (auto [light, transform] : suns) {
            light.color = daylight.sun;
            light.illuminance = sun_illuminance;
            transform = Transform{}.looking_to(sunlight_direction(day_fraction));
        }
        ambient.set({.color = daylight.ambient, .brightness = ambient_brightness});
        refresh_water_looks(liquid_looks, liquid_materials, river_look(values), ocean_look(values));
    }
};

/// System parameter: the dome of each camera.
struct Domes {
    using Spawned = Query<SkyDome, Mut<Transform>>;
    using Params = SystemParams<Spawned, Assets<Mesh>&, Assets<StandardMaterial>&, Commands>;

    Spawned spawned;
    Assets<Mesh>& meshes;
    Assets<StandardMaterial>& materials;
    Commands commands;

    /// Moves the camera's dome to `pose` and returns it; null if the camera has none.
    SkyDome* follow(Entity camera, const Transform& pose) const {
        for (auto [dome, transform] : spawned) {
            if (dome.owner != camera) continue;
            transform.set(pose);
            return &dome;
        }
        return nullptr;
    }

    // The fog comes first because the dome's colours depend on the distance at which it ends. The
    // inputs are stored in the dome so that `update_sky` can tell whether a later frame needs
    // painting at all.
    void paint(SkyDome& dome, const data::LightValues& values, const WorldLighting& lighting) const {
        const DistanceFog fog = fog_for(values, lighting);
        commands.entity(dome.owner).insert(fog);
        if (Mesh* mesh = meshes.edit(dome.mesh)) mesh->colors = dome_colours(values, fog.end);
        dome.values = values;
        dome.lighting = lighting;
    }

    void spawn(Entity camera, const Transform& pose, const data::LightValues& values,
               const WorldLighting& lighting) const {
        SkyDome dome{.mesh = meshes.add(dome_mesh()), .owner = camera};
        // Has to come before the spawn below, which takes the dome with its values and lighting
        // filled in. Otherwise the stored defaults would make the next frame paint again.
        paint(dome, values, lighting);
        const Handle<StandardMaterial> material = materials.add(
            {.unlit = true, .fog_enabled = false, .cull_mode = CullMode::None, .depth_bias = last_opaque_layer});
        commands.spawn(MeshInstance{dome.mesh}, MeshMaterial{material}, dome, NotShadowCaster{}, pose,
                       LocalPieces{dome_quads()}, DrawnAboveCover{}, Name{"sky dome"});
    }
};

// Takes only the camera's position, so turning the camera does not turn the sky. A far plane of
// 1000 gives the dome a radius of 900; the scale never falls below 1, which is also used without a
// `Camera`.
Transform dome_pose(const GlobalTransform& place, const Camera* camera) {
    const float scale = camera ? std::max(camera->projection.far_plane * dome_distance / dome_radius, 1.0f) : 1.0f;
    return Transform::from_translation(place.translation()).with_scale(scale);
}

void advance_time_of_day(Mut<TimeOfDay> time, const GameClock& clock) {
    if (time->speed == 0.0f) return;
    // Wraps in both directions: 23.9 hours plus 0.2 becomes 0.1, and with a negative speed 0.1
    // minus 0.2 becomes 23.9.
    time.edit().hours = rem_euclid(time->hours + time->speed * clock.delta(), hours_per_day);
}

void update_sky(LitCameras cameras, const TimeOfDay& time, const Install& install, LightingCache& cache,
                SharedLight light, Domes domes) {
    const auto half_minutes = saturate_cast<std::uint32_t>(time.hours / hours_per_day * data::half_minutes_per_day);
    for (auto [entity, lighting, place, orbit, camera] : cameras) {
        const Transform pose = dome_pose(place, camera);
        // Done ahead of the checks below, so the dome keeps up with its camera even in frames that
        // find no light values or need no repaint.
        SkyDome* dome = domes.follow(entity, pose);

        const data::LightSet* lights = lighting_for_map(cache, install, lighting.map);
        if (!lights) continue;
        const auto values = lights->sample(lighting_point(place, orbit), half_minutes, lighting.light_params);
        if (!values) continue;
        // The shared sample is compared too, because another camera may have applied different
        // values since this dome was painted.
        if (dome && dome->values == *values && dome->lighting == lighting && light.atmosphere->sample == values)
            continue;

        light.apply(*values, time.day_fraction());
        if (dome) {
            domes.paint(*dome, *values, lighting);
        } else {
            domes.spawn(entity, pose, *values, lighting);
        }
    }
}

} // namespace

void SkyPlugin::build(App& app) {
    app.add_plugin<MaterialsPlugin>().add_plugin<SkyCoverPlugin>();
    app.init_resource<TimeOfDay, LightingCache, CurrentAtmosphere>();
    app.add(Update, group(advance_time_of_day).in_set(RenderStep::AdvanceTimeOfDay));
    // Domes without a camera go before `update_sky` searches them. Lighting waits for an
    // `Install`, whereas the time of day runs without one.
    app.add(Update, chain(despawn_orphaned<SkyDome>, update_sky)
                        .in_set(RenderStep::ApplyLighting)
                        .run_if(resource_exists<Install>()));
}

} // namespace veldra::render
