/*
 * Hangs models, such as wielded items, on the attachment points of other models and keeps them on
 * their bones. `attach_models` waits for the target's animator, then makes the entity a child of
 * the model's root and records its bone and offset in `OnBone`. From then on `follow_bones` places
 * it again after the skeletons are posed. `swap_wielded` moves an item between its two points by
 * removing those components, which sends it through `attach_models` once more. The lookups at the
 * end use the same offset to answer where a point is now, first in model space and then in world
 * space.
 */
#include "veldra-render/models/attachments.hpp"

#include "veldra-base/coordinates.hpp"
#include "veldra-base/log.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-render/models/animation.hpp"
#include "veldra-render/models/model_data.hpp"
#include "veldra-render/steps.hpp"

namespace veldra::render {
namespace {

constexpr Logger logger{"veldra_render::loading"};

/// The attachment's bone must exist.
Vec3 offset_from_pivot(const M2Data& model, const formats::M2Attachment& attachment) {
    // A bone matrix is applied to points relative to the bone's pivot, so the pivot is taken off
    // first. A pivot at (0, 0, 1) and an attachment at (0, 0, 1.5) give (0, 0, 0.5), still in the
    // file's axes until the conversion.
    return wow_to_engine(attachment.position - model.bones[attachment.bone].pivot);
}

// The offset acts first, in the bone's space, and the bone then carries the result into model
// space.
Transform place_on_bone(const Mat4& bone, const Transform& offset) {
    return Transform::from_matrix(bone * offset.matrix());
}

// A wearer without `Sheathed` counts as having the item drawn.
void swap_wielded(Query<Entity, Mut<AttachedTo>, const Wielded, Mut<Transform>> items, Query<const Sheathed> wearers,
                  Commands commands) {
    for (auto [item, attached, wielded, transform] : items) {
        const Sheathed* sheathed = wearers.get(attached->entity);
        const std::uint32_t wanted = sheathed && sheathed->value ? wielded.sheathed_point : wielded.drawn_point;
        // An item already at its wanted point keeps its components, so only a real change attaches
        // it again.
        if (wanted == attached->point) continue;
        attached.edit().point = wanted;
        // The transform still holds the place on the old bone. `attach_models` adds the
        // transform's translation to the new offset, so the old place would be counted in if it
        // stayed.
        transform.set({});
        // Without `Attached` the item matches the query of `attach_models` again, and without
        // `OnBone` the old bone no longer moves it.
        commands.entity(item).remove<Attached, OnBone>();
    }
}

void attach_models(Query<Entity, const AttachedTo, const Transform, With<ModelSpawned>, Without<Attached>> waiting,
                   Query<const ModelSpawned> targets, Query<const M2Animator> animators, Commands commands) {
    for (auto [entity, attached, transform] : waiting) {
        const ModelSpawned* target = targets.get(attached.entity);
        const M2Animator* animator = target ? animators.get(target->root) : nullptr;
        // The target has no animated model yet. The entity stays unmarked, so the next run tries
        // it again.
        if (!animator) continue;

        const M2Data& model = *animator->model;
        const formats::M2Attachment* attachment = model.attachment(attached.point);
        const auto bone = attachment ? animator->bone_matrix(attachment->bone) : std::nullopt;
        if (!bone) {
            logger.warn("{}: no attachment point {}", model.path.value_or("model"), attached.point);
            // The mark takes the entity out of the query; otherwise the warning would be repeated
            // on every run.
            commands.entity(entity).insert(Attached{});
            continue;
        }
        // The entity's own translation is added to the point's offset, while its rotation and
        // scale are kept as they are.
        const auto offset = transform.with_translation(transform.translation + offset_from_pivot(model, *attachment));
        commands.entity(entity).insert(ChildOf{target->root}, OnBone{offset, attachment->bone},
                                       place_on_bone(*bone, offset), Attached{});
    }
}

/// What a follower was last placed by, and where.
struct Followed {
    // Entries are found by index alone, so the whole entity is compared too, in case the index now
    // belongs to another one.
    Entity follower;
    Entity animator;
    // An equal stamp is taken to mean that the animator's bone matrices have not changed since the
    // last placing.
    std::uint64_t pose_stamp = 0;
    OnBone on_bone;
    Transform placed;
};

/// By the follower's index. Most models are not posed again in a frame, and their followers would be placed where
/// they are.
using FollowedBy = std::vector<Followed>;

void follow_bones(Query<Entity, const OnBone, const ChildOf, Mut<Transform>> followers,
                  Query<const M2Animator> animators, Local<FollowedBy> followed) {
    for (auto [entity, on_bone, child_of, transform] : followers) {
        const M2Animator* animator = animators.get(child_of.parent);
        if (!animator || on_bone.bone >= animator->bone_matrices.size()) continue;
        // The list grows to fit the highest index seen: index 7 in a list of 3 makes it 8 long.
        // The reference below is taken afterwards because growing may move the entries.
        if (entity.index >= followed->size()) followed->resize(entity.index + 1);
        Followed& last = (*followed)[entity.index];
        // The current transform is compared as well, so a follower that something else has moved
        // is put back even if the pose is the same.
        if (last.follower == entity && last.animator == child_of.parent && last.pose_stamp == animator->pose_stamp &&
            last.on_bone.bone == on_bone.bone && last.on_bone.offset == on_bone.offset && last.placed == *transform) {
            continue;
        }
        const Transform placed = place_on_bone(animator->bone_matrices[on_bone.bone], on_bone.offset);
        transform.set(placed);
        last = {entity, child_of.parent, animator->pose_stamp, on_bone, placed};
    }
}

} // namespace

std::optional<Vec3> attachment_in_model(const M2Animator& animator, std::int32_t id) {
    // Must come before the cast, which would turn -1 into a huge unsigned id.
    if (id < 0) return std::nullopt;
    const formats::M2Attachment* attachment = animator.model->attachment(static_cast<std::uint32_t>(id));
    const auto bone = attachment ? animator.bone_matrix(attachment->bone) : std::nullopt;
    if (!bone) return std::nullopt;
    return transform_point(*bone, offset_from_pivot(*animator.model, *attachment));
}

std::optional<Vec3> AttachmentPoints::attachment_point(Entity actor, std::int32_t id) const {
    const ModelSpawned* spawned = actors.get(actor);
    const auto model = spawned ? models.get(spawned->root) : std::nullopt;
    if (!model) return std::nullopt;
    auto [animator, place] = *model;
    const std::optional<Vec3> point = attachment_in_model(animator, id);
    return point ? std::optional(place.transform_point(*point)) : std::nullopt;
}

void AttachmentPlugin::build(App& app) {
    app.add_plugin<RenderStepsPlugin>();
    // The swap comes first because it releases the items that `attach_models` then takes up.
    app.add(Update, chain(swap_wielded, attach_models).in_set(RenderStep::AttachModels));
    // `follow_bones` reads the bone matrices, so running before the skeletons are posed would
    // leave followers one pose behind.
    app.add(PostUpdate, group(follow_bones).in_set(RenderStep::PoseModels).after(AnimationSet::PoseSkeletons));
}

} // namespace veldra::render
