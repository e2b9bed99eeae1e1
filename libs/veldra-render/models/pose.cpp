/*
 * Turns animation tracks into bone matrices. `sample_pose` reads one local transform per bone,
 * `cross_fade` can blend two such poses, and `compose_bones` chains the result from parent to
 * child into model space, turning billboards to the viewer if it is given a view.
 * `baked_bone_matrices` runs sampling and composing once for the standing pose at time 0, which
 * suits models for which `model_is_animated` is false.
 */
#include "veldra-render/models/pose.hpp"

#include "veldra-base/coordinates.hpp"
#include "veldra-render/models/animator.hpp"
#include "veldra-render/models/model_data.hpp"
#include "veldra-render/models/track_sampling.hpp"

#include <algorithm>

namespace veldra::render {
namespace {

using formats::M2Bone;

constexpr std::uint16_t stand_animation = 0;
constexpr std::uint32_t cylindrical_billboard =
    M2Bone::billboard_about_x | M2Bone::billboard_about_y | M2Bone::billboard_about_z;
constexpr std::uint32_t any_billboard = M2Bone::billboard_spherical | cylindrical_billboard;

template <class T>
bool has_several_keys(const formats::M2Track<T>& track) {
    return std::ranges::any_of(track.keys, [](const auto& keys) { return keys.timestamps.size() > 1; });
}

bool moves(const M2Bone& bone) {
    // A billboard counts as moving even without keys, because its rotation depends on the view.
    return (bone.flags & any_billboard) != 0 || has_several_keys(bone.translation) || has_several_keys(bone.rotation) ||
           has_several_keys(bone.scale);
}

Transform sample_bone(const M2Bone& bone, const SampleTime& when) {
    Transform local;
    if (const auto offset = sample_vec3_track(bone.translation, when)) local.translation = wow_to_engine(*offset);
    if (const auto turn = sample_quat_track(bone.rotation, when)) local.rotation = wow_to_engine(*turn);
    // A scale has no direction, so its axes change places without a change of sign: (1, 2, 3) in
    // the file becomes (2, 3, 1).
    if (const auto scale = sample_vec3_track(bone.scale, when)) local.scale = {scale->y, scale->z, scale->x};
    return local;
}

/// A parent that is listed after its child has no matrix yet, and counts as none.
std::optional<std::size_t> parent_of(const M2Bone& bone, std::size_t index) {
    const auto parent = static_cast<std::size_t>(bone.parent);
    // `compose_bones` fills its matrices in ascending order, so only a lower index is ready to be
    // read. Bone 3 with parent 3 or 5 is treated as a root, as is one with a negative parent.
    return bone.parent >= 0 && parent < index ? std::optional(parent) : std::nullopt;
}

/// The direction on the screen at right angles to an axis in view space.
Vec3 across(Vec3 axis) {
    // An axis that points straight along the view has no direction on the screen, so (0, 1) stands
    // in for it.
    return {perp(normalize_or(Vec2(axis), Vec2(0.0f, 1.0f))), 0.0f};
}

/// Turns a bone, given in view space, about its locked axis until it faces the viewer as well as it can.
Quat face_about_axis(std::uint32_t flags, Quat in_view) {
    // The columns are the bone's engine axes as seen in view space. Each case keeps the locked
    // axis, lays `across` in the plane of the screen and gets the third column from a cross
    // product. The order of its operands keeps the basis right-handed, since `quat_cast` can only
    // express a pure rotation.
    Mat3 basis;
    if (flags & M2Bone::billboard_about_x) {
        const Vec3 axis = normalize(in_view * -axis_z);
        basis = {across(axis), cross(-axis, across(axis)), -axis};
    } else if (flags & M2Bone::billboard_about_y) {
        const Vec3 axis = normalize(in_view * -axis_x);
        basis = {-axis, cross(-across(axis), -axis), -across(axis)};
    } else {
        const Vec3 axis = normalize(in_view * axis_y);
        basis = {across(axis), axis, cross(across(axis), axis)};
    }
    return normalize(glm::quat_cast(basis));
}

/// The rotation, relative to its parent, with which a billboard bone faces the viewer.
Quat billboard_rotation(std::uint32_t flags, Quat view_from_parent, Quat sampled) {
    const bool spherical = flags & M2Bone::billboard_spherical;
    // A spherical billboard drops its sampled rotation; a cylindrical one needs it to find where
    // the locked axis points.
    const Quat in_view = spherical ? rotation_y(pi) : face_about_axis(flags, view_from_parent * sampled);
    // Undoes the parent's rotation in advance: once the parent is multiplied back in, `in_view` is
    // what remains.
    return conjugate(view_from_parent) * in_view;
}

} // namespace

bool model_is_animated(const M2Data& model) {
    const auto source_moves = [](const AnimSource& source) { return std::ranges::any_of(source.bones, moves); };
    // The sources are searched as well, since a bone that is still in the model's own tracks may
    // move in theirs.
    return std::ranges::any_of(model.bones, moves) || std::ranges::any_of(model.sources, source_moves);
}

std::size_t standing_entry(const M2Data& model) {
    return find_sequence_by_id(model, stand_animation).value_or(0);
}

Pose sample_pose(const M2Data& model, std::size_t entry, float time, float clock) {
    Pose pose(model.bones.size());
    if (entry >= model.entries.size()) return pose;

    const std::size_t source = model.entries[entry].source;
    // Source 0 stands for the model's own bones, yet its global loops are still read from
    // `sources[0]`, so that element must exist.
    const std::vector<M2Bone>& tracks = source == 0 ? model.bones : model.sources[source].bones;
    const SampleTime when{model.sources[source].global_loops, model.played_sequence(entry), time, clock};
    // A source may list fewer bones than the model; the rest keep their default transform.
    for (std::size_t i = 0; i < std::min(pose.size(), tracks.size()); ++i) {
        pose[i] = sample_bone(tracks[i], when);
    }
    return pose;
}

void cross_fade(const Pose& from, Pose& pose, float fraction) {
    for (std::size_t i = 0; i < std::min(from.size(), pose.size()); ++i) {
        // The fraction is the share of the new pose: going from 0 to 8, a fraction of 0.25 gives
        // 2. Bones beyond the end of `from` stay as they are.
        pose[i] = {lerp(from[i].translation, pose[i].translation, fraction),
                   slerp_shortest(from[i].rotation, pose[i].rotation, fraction),
                   lerp(from[i].scale, pose[i].scale, fraction)};
    }
}

void compose_bones(const M2Data& model, const Pose& pose, std::optional<Quat> view_from_model,
                   std::span<Mat4> matrices) {
    const std::size_t count = std::min({model.bones.size(), pose.size(), matrices.size()});
    // Rotations are chained apart from the matrices, which also hold scale, because a billboard
    // needs its parent's rotation alone.
    std::vector<Quat> model_from_bone(count);
    for (std::size_t i = 0; i < count; ++i) {
        const M2Bone& bone = model.bones[i];
        const auto parent = parent_of(bone, i);
        const Quat parent_rotation = parent ? model_from_bone[*parent] : quat_identity;
        const Vec3 parent_pivot = parent ? model.bones[*parent].pivot : Vec3(0.0f);

        Transform local = pose[i];
        // Pivots are given in model space, so a child is moved by the difference: a pivot at
        // height 5 under a parent at height 3 adds 2.
        local.translation += wow_to_engine(bone.pivot - parent_pivot);
        if (view_from_model && (bone.flags & any_billboard)) {
            local.rotation = billboard_rotation(bone.flags, *view_from_model * parent_rotation, local.rotation);
        }
        // Stored after the billboard has replaced its rotation, so that its children turn with it.
        model_from_bone[i] = parent_rotation * local.rotation;
        matrices[i] = parent ? matrices[*parent] * local.matrix() : local.matrix();
    }
}

std::vector<Mat4> baked_bone_matrices(const M2Data& model) {
    std::vector<Mat4> matrices(model.bones.size());
    compose_bones(model, sample_pose(model, standing_entry(model), 0.0f, 0.0f), std::nullopt, matrices);
    return matrices;
}

} // namespace veldra::render
