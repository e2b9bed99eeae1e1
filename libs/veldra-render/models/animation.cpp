#include "veldra-render/models/animation.hpp"

#include "veldra-base/prefetch.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/render/view_visibility.hpp"
#include "veldra-render/actors/camera/orbit_camera.hpp"
#include "veldra-render/materials/gpu_arena.hpp"
#include "veldra-render/models/animator.hpp"
#include "veldra-render/models/batch_tracks.hpp"
#include "veldra-render/models/pose.hpp"
#include "veldra-render/steps.hpp"

namespace veldra::render {
namespace {

/// Distances beyond which a model is posed only every second frame, and every fourth.
constexpr float half_rate_distance = 60.0f;
constexpr float quarter_rate_distance = 120.0f;
/// Added to a model's radius, since the frustum is a frame old and the camera may have turned.
constexpr float view_margin = 1.0f;

struct Sphere {
    Vec3 center;
    float radius = 0.0f;
};

/// A camera, as posing needs it.
struct Viewer {
    Transform place;
    Frustum frustum;
    /// None while it draws no meshes.
    RenderLayers layers;

    bool faces(const Sphere& sphere) const { return frustum.intersects_sphere(sphere.center, sphere.radius, false); }
    bool shows(const Sphere& sphere, RenderLayers its_layers) const {
        return layers.intersects(its_layers) && faces(sphere);
    }
};

using Cameras = Query<const Camera, const GlobalTransform, const Frustum, const InheritedVisibility, Has<OrbitCamera>>;

struct Viewers {
    std::optional<Viewer> orbit;
    std::vector<Viewer> others;

    explicit Viewers(Cameras cameras) {
        for (auto [camera, place, frustum, inherited, is_orbit] : cameras.in_spawn_order()) {
            const bool draws = camera.is_active && camera.draws_meshes;
            const Viewer viewer{place.to_transform(), frustum, draws ? inherited.layers : RenderLayers{0}};
            if (is_orbit && !orbit) {
                orbit = viewer;
            } else if (draws) {
                others.push_back(viewer);
            }
        }
    }

    const Viewer* other_showing(const Sphere& sphere, RenderLayers layers) const {
        const auto viewer =
            std::ranges::find_if(others, [&](const Viewer& each) { return each.shows(sphere, layers); });
        return viewer == others.end() ? nullptr : &*viewer;
    }
};

Sphere bounding_sphere(const M2Animator& animator, const Transform& place) {
    return {place.translation, animator.bounds_radius() * max_element(place.scale) + view_margin};
}

/// `turn` counts frames from a different start for each model, which spreads the far ones over the frames.
bool is_due(const Viewer& orbit, const Sphere& sphere, std::uint32_t turn) {
    if (!orbit.faces(sphere)) return false;
    const float range = distance(orbit.place.translation, sphere.center);
    const std::uint32_t period = range > quarter_rate_distance ? 4 : range > half_rate_distance ? 2 : 1;
    return turn % period == 0;
}

void pose_skeleton(M2Animator& animator, std::optional<Quat> view_from_model, BonePalette& palette) {
    animator.posed = true;
    const M2Data& model = *animator.model;
    if (model.entries.empty() || animator.bone_matrices.empty()) return;

    Pose pose = sample_pose(model, animator.current, animator.time, animator.clock);
    if (const auto& fade = animator.fade) {
        const Pose fading = sample_pose(model, fade->from, fade->from_time, animator.clock);
        cross_fade(fading, pose, clamp01(fade->elapsed / fade->duration));
    }
    compose_bones(model, pose, view_from_model, animator.bone_matrices);
    animator.pose_stamp = next_pose_stamp();
    for (const PaletteSlot& slot : animator.palette_slots) {
        fill_palette_slot(slot, animator.bone_matrices, palette.edit(slot.offset, slot.size()));
    }
}

/// Marks a model whose skeleton never moves, once posed, while nothing shown follows its clock: nothing is shown at
/// all, or nothing drawn of the model is timed (`M2Animator::timed`) and it loops, so that its play mode stays as it
/// is. Its clock then feeds nothing that anybody sees, so it is no longer advanced. Most models of a world are such,
/// and advancing them all was most of the work of a frame's animation. Something else writing to its animator makes it
/// live again.
struct StillPose {};

void thaw_still_poses(Query<Entity, Changed<M2Animator>, With<StillPose>> touched, Commands commands) {
    for (auto [entity] : touched)
        commands.entity(entity).remove<StillPose>();
}

bool rests(const M2Animator& animator, bool nothing_shown) {
    if (!animator.posed || animator.animated) return false;
    return nothing_shown || (!animator.timed && animator.mode.kind == PlayMode::Kind::Loop);
}

using Animated = Query<Entity, Mut<M2Animator>, const GlobalTransform, const InheritedVisibility*, Without<StillPose>>;

/// An animator that `animate_m2` advances, as its query gives it.
struct AnimatedModel {
    Entity entity;
    Mut<M2Animator> animator;
    const GlobalTransform* global;
    const InheritedVisibility* inherited;
};

/// Animators fetched before they are advanced. Models lie scattered over the pages of all entities, and advancing one
/// costs less than the wait for its animator to come from memory.
constexpr std::size_t fetch_ahead = 8;

void animate_m2(const GameClock& clock, Cameras cameras, Animated animated, BonePalette& palette,
                Local<std::uint32_t> run, Local<std::vector<AnimatedModel>> listed, const NothingShown* unseen,
                Commands commands) {
    ++*run;
    const Viewers viewers(cameras);
    const Viewer* orbit = viewers.orbit ? &*viewers.orbit : nullptr;
    listed->clear();
    for (auto [entity, animator, global, inherited] : animated)
        listed->push_back({entity, animator, &global, inherited});
    for (std::size_t index = 0; index < listed->size(); ++index) {
        if (index + fetch_ahead < listed->size())
            prefetch_into_cache(&(*listed)[index + fetch_ahead].animator.edit_unmarked(), sizeof(M2Animator));
        const AnimatedModel& model = (*listed)[index];
        const Entity entity = model.entity;
        // Unchanged since this system's last write: nobody else plays, speeds or pauses it.
        if (rests(*model.animator, unseen != nullptr) && !model.animator.is_changed()) {
            commands.entity(entity).insert(StillPose{});
            continue;
        }
        M2Animator& animator = model.animator.edit();
        animator.advance(clock.delta() * 1000.0f);
        if (animator.posed && !animator.animated) continue;

        const Transform place = model.global->to_transform();
        const Sphere sphere = bounding_sphere(animator, place);
        const RenderLayers layers = model.inherited ? model.inherited->layers : RenderLayers{};
        const Viewer* other = viewers.other_showing(sphere, layers);
        if (animator.posed && orbit && !other && !is_due(*orbit, sphere, entity.index + *run)) continue;

        // Billboards face the orbit camera, unless only another one shows them.
        const Viewer* faced = other && !(orbit && orbit->shows(sphere, layers)) ? other : orbit;
        pose_skeleton(animator, faced ? std::optional(conjugate(faced->place.rotation) * place.rotation) : std::nullopt,
                      palette);
    }
}

/// An armour piece has sequences of its own: it plays the one that the body plays, or else loops its first.
SampleTime part_sample_time(const M2Data& part, const M2Animator& body) {
    const formats::M2Sequence* playing = body.model->sequence(body.current);
    if (const auto entry = playing ? find_sequence_by_id(part, playing->id) : std::nullopt) {
        return {part.m2.global_loops, part.played_sequence(*entry), body.time, body.clock};
    }
    const float duration = part.duration(0);
    const float time = duration > 0.0f ? std::fmod(body.clock, duration) : 0.0f;
    return {part.m2.global_loops, part.played_sequence(0), time, body.clock};
}

/// The batches with animated tracks, in the order of a query of all batches. A batch's tracks never change while it
/// has them, so the list is made again only when batches are added or change, or their parents do; one that has gone
/// stays listed and is passed over until then.
struct AnimatedBatches {
    std::vector<Entity> entities;
    bool is_current = false;
};

using Batches = Query<Entity, const M2Batch, const ChildOf>;

/// Instances share their materials, so each follows the first visible batch that uses it. What they animate is only
/// drawn.
void update_batch_params(Batches batches, Query<Entity, With<M2Batch, ChildOf>, Changed<M2Batch, ChildOf>> touched,
                         Query<const M2Animator> animators, ViewVisibility in_view, Assets<M2Material>& materials,
                         Local<HashSet<AssetId>> handled, Local<AnimatedBatches> listed, const NothingShown* unseen) {
    if (!touched.empty()) listed->is_current = false;
    if (unseen) return;
    if (!listed->is_current) {
        listed->entities.clear();
        for (auto [entity, batch, child_of] : batches) {
            if (batch.tracks.animated) listed->entities.push_back(entity);
        }
        listed->is_current = true;
    }
    handled->clear();
    for (const Entity entity : listed->entities) {
        const auto row = batches.get(entity);
        if (!row) continue;
        const auto& [found, batch, child_of] = *row;
        if (handled->contains(batch.material.id()) || !in_view.contains(entity)) continue;
        handled->insert(batch.material.id());
        const M2Animator* animator = animators.get(child_of.parent);
        const M2Material* material = materials.get(batch.material);
        if (!animator || !material) continue;

        const M2Data& model = batch.part ? *batch.part : *animator->model;
        const SampleTime when = batch.part ? part_sample_time(model, *animator) : animator->sample_time();
        const M2Params params = batch_uniforms(model, batch.tracks, when, material->params);
        if (params != material->params) materials.edit(batch.material)->params = params;
    }
}

void release_palette_slots(OnRemove<M2Animator> removal, Query<const M2Animator> animators, BonePalette& palette) {
    for (const PaletteSlot& slot : animators.get(removal.entity())->palette_slots) {
        palette.free_block(slot.offset, slot.size());
    }
}

} // namespace

void ModelAnimationPlugin::build(App& app) {
    app.add_plugin<RenderStepsPlugin>();
    app.init_resource<AnimFallbacks>();
    app.add(PostUpdate,
            chain(thaw_still_poses, group(animate_m2).in_set(AnimationSet::PoseSkeletons), update_batch_params)
                .in_set(RenderStep::PoseModels));
    app.observe(release_palette_slots);
}

} // namespace veldra::render
