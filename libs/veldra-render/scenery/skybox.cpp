#include "veldra-render/scenery/skybox.hpp"

#include "veldra-base/numbers.hpp"
#include "veldra-engine/render/ground_cover.hpp"
#include "veldra-engine/render/mesh_instance.hpp"
#include "veldra-engine/render/mesh_pieces.hpp"
#include "veldra-render/actors/collision/collider.hpp"
#include "veldra-render/materials/m2_material.hpp"
#include "veldra-render/models/animator.hpp"
#include "veldra-render/models/m2_model.hpp"
#include "veldra-render/models/model_data.hpp"
#include "veldra-render/models/model_request.hpp"
#include "veldra-render/models/prepared_model.hpp"
#include "veldra-render/scenery/zone_lighting.hpp"
#include "veldra-render/steps.hpp"

namespace veldra::render {
namespace {

constexpr std::uint32_t night_sky_file = 130629;
// Hours.
constexpr float nightfall = 22.5f;
constexpr float daybreak = 4.5f;

/// The radius of the zone's model as a share of the far plane, and the step from one kind to the next.
constexpr float zone_distance = 0.8f;
constexpr float distance_per_kind = 0.03f;
/// Sorts the sky behind everything else that is transparent, and its kinds from the outside in.
constexpr float sky_depth_bias = -1'000'000.0f;
constexpr float depth_bias_per_kind = 1000.0f;
/// Two triangles.
constexpr std::uint32_t sky_piece_indices = 6;

float depth_of(SkyboxKind kind) {
    return static_cast<float>(std::to_underlying(kind));
}

/// Each file once, as the first kind that names it.
std::vector<SkyboxModel> wanted_skyboxes(Entity camera, float hours, std::optional<data::Skybox> zone,
                                         const SkyExtras& extras) {
    std::vector<SkyboxModel> wanted;
    const auto want = [&](std::uint32_t file, SkyboxKind kind, bool follows_day = false) {
        if (std::ranges::count(wanted, file, &SkyboxModel::file) == 0)
            wanted.push_back({camera, file, kind, follows_day});
    };
    if (hours >= nightfall || hours < daybreak) want(night_sky_file, SkyboxKind::Night);
    if (zone) want(zone->file, SkyboxKind::Zone, zone->follows_day());
    for (const std::uint32_t file : extras.models)
        want(file, SkyboxKind::Extra);
    return wanted;
}

void choose_skyboxes(LitCameras cameras, Query<Entity, const SkyboxModel> skyboxes, const TimeOfDay& time,
                     const SkyExtras& extras, const Install& install, LightingCache& cache, Commands commands) {
    for (auto [camera, lighting, place, orbit, lens] : cameras) {
        const data::LightSet* lights = lighting_for_map(cache, install, lighting.map);
        if (!lights) continue;
        const auto zone = lights->params_at(lighting_point(place, orbit), lighting.light_params);
        std::vector<SkyboxModel> missing = wanted_skyboxes(camera, time.hours, zone, extras);

        for (auto [entity, skybox] : skyboxes) {
            if (skybox.owner != camera) continue;
            const auto same_file = [file = skybox.file](const SkyboxModel& wanted) { return wanted.file == file; };
            if (std::erase_if(missing, same_file) == 0) commands.despawn(entity);
        }
        for (const SkyboxModel& skybox : missing) {
            // Out of sight until its size is known.
            const Transform pose = Transform::from_translation(place.translation()).with_scale(0.0f);
            commands.spawn(ModelRequest::m2(skybox.file), pose, NoCollision{}, skybox, Name{"sky model"});
        }
    }
}

void place_skyboxes(Query<const SkyboxModel, Mut<Transform>, const ModelSpawned*> skyboxes,
                    Query<const GlobalTransform, const Camera*> cameras, Query<const M2Model> models) {
    for (auto [skybox, transform, spawned] : skyboxes) {
        const auto owner = cameras.get(skybox.owner);
        if (!owner) continue;
        auto [place, camera] = *owner;
        Transform pose = transform->with_translation(place.translation());
        if (const M2Model* model = spawned ? models.get(spawned->root) : nullptr) {
            const float far_plane = camera ? camera->projection.far_plane : Projection{}.far_plane;
            const float share =
                zone_distance + (depth_of(SkyboxKind::Zone) - depth_of(skybox.kind)) * distance_per_kind;
            pose.scale = Vec3(far_plane * share / max_num(model->data->m2.bounds_radius, 1.0f));
        }
        transform.set(pose);
    }
}

void wind_skyboxes(Query<const SkyboxModel, const ModelSpawned> skyboxes, Query<M2Animator> animators,
                   const TimeOfDay& time) {
    for (auto [skybox, spawned] : skyboxes) {
        if (M2Animator* animator = skybox.follows_day ? animators.get(spawned.root) : nullptr) {
            animator->time = animator->duration() * time.day_fraction();
            animator->paused = true;
        }
    }
}

/// A sky model surrounds its camera, so that drawn whole all of it would take a software device's clipping path every
/// frame, most of it from behind the camera: a still one is culled two triangles at a time, those wholly inside the
/// view drawn apart.
std::optional<LocalPieces> sky_pieces(const M2Model* model, const M2Batch& batch) {
    const auto geometry = model ? model->prepared->static_geometry_for(batch.batch_index) : nullptr;
    if (!geometry) return std::nullopt;
    return LocalPieces{std::make_shared<const MeshPieces>(MeshPieces::runs_of(*geometry, sky_piece_indices, false))};
}

void set_up_skyboxes(Query<SkyboxModel, const ModelSpawned> skyboxes, Query<const Children> children,
                     Query<const M2Batch> batches, Query<const M2Model> models, Assets<M2Material>& materials,
                     Commands commands) {
    for (auto [skybox, spawned] : skyboxes) {
        if (std::exchange(skybox.ready, true)) continue;
        const M2Model* model = models.get(spawned.root);
        for (const Entity entity : descendants(children, spawned.root)) {
            const M2Batch* batch = batches.get(entity);
            if (!batch) continue;
            // Drawn after all that is opaque, without writing depth, and so hidden wherever the ground is drawn.
            commands.entity(entity).insert(NotShadowCaster{}, NoFrustumCulling{}, sky_pieces(model, *batch),
                                           DrawnAboveCover{});
            if (M2Material* material = materials.edit(batch->material)) {
                material->base.unlit = true;
                material->base.fog_enabled = false;
                material->base.depth_bias = sky_depth_bias + depth_of(skybox.kind) * depth_bias_per_kind +
                                            static_cast<float>(batch->batch_index);
            }
        }
    }
}

} // namespace

void SkyboxPlugin::build(App& app) {
    app.add_plugin<SkyPlugin>().init_resource<SkyExtras>();
    app.add(Update,
            chain(despawn_orphaned<SkyboxModel>, choose_skyboxes, place_skyboxes, wind_skyboxes, set_up_skyboxes)
                .in_set(RenderStep::Skyboxes)
                .run_if(resource_exists<Install>()));
}

} // namespace veldra::render
