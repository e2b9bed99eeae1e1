#pragma once

#include "veldra-base/math.hpp"
#include "veldra-engine/scene/transform.hpp"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace veldra::render {

struct M2Data;

/// One transform per bone, about the bone's pivot and in engine axes.
using Pose = std::vector<Transform>;

/// Whether any bone is a billboard or has a track with more than one key.
bool model_is_animated(const M2Data& model);

/// The entry that a model shows until it is told otherwise.
std::size_t standing_entry(const M2Data& model);

/// Times are milliseconds. An entry out of range gives the bind pose.
Pose sample_pose(const M2Data& model, std::size_t entry, float time, float clock);

/// Moves `pose` back towards `from`; a `fraction` of 1 leaves it as it is.
void cross_fade(const Pose& from, Pose& pose, float fraction);

/// Works out, for each bone, the matrix from a point relative to its pivot to model space.
/// `view_from_model` is the model's rotation as the camera sees it; without one, billboards are plain bones.
void compose_bones(const M2Data& model, const Pose& pose, std::optional<Quat> view_from_model,
                   std::span<Mat4> matrices);

/// The bone matrices of the pose in which a still model is baked.
std::vector<Mat4> baked_bone_matrices(const M2Data& model);

} // namespace veldra::render
