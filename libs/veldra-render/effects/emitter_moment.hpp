#pragma once

#include "veldra-base/math.hpp"
#include "veldra-engine/ecs/query.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/render/material.hpp"
#include "veldra-render/actors/camera/orbit_camera.hpp"
#include "veldra-render/models/animator.hpp"
#include "veldra-render/models/m2_model.hpp"
#include "veldra-render/models/track_sampling.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>

// What particle and ribbon emitters have in common.

namespace veldra::render {

/// Seconds. A longer frame would fling particles far and emit them in clumps.
inline constexpr float longest_emitter_step = 0.1f;
/// The emitters of a model farther from the camera hold and draw nothing.
inline constexpr float emitter_range = 120.0f;

using EmitterCamera = Query<const GlobalTransform, With<Camera, OrbitCamera>>;
using EmitterModels = Query<const M2Animator, const GlobalTransform>;

/// Where an emitter is in this frame, and how far its model's animation has come.
struct EmitterMoment {
    Mat4 world_from_model;
    /// The axes of the emitter's bone, and the emitter's own place.
    Mat4 world_from_emitter;
    SampleTime time{};
    /// Seconds of animation since the emitter's last step.
    float step = 0.0f;

    /// `position` is in the model file's axes.
    static EmitterMoment of(const M2Animator& animator, const GlobalTransform& model, std::size_t bone, Vec3 position,
                            float seconds);

    float sample(const formats::M2Track<float>& track, float fallback = 0.0f) const {
        return sample_f32_track(track, time).value_or(fallback);
    }
};

/// From a point relative to the bone's pivot to the world. Nothing for a bone that the model lacks.
std::optional<Mat4> bone_world_matrix(const M2Animator& animator, const GlobalTransform& model, std::size_t bone);

/// The value of the last key that has passed, whatever the track's interpolation.
template <class T>
T held_value(const formats::M2Track<T>& track, const SampleTime& when, std::type_identity_t<T> fallback) {
    return sample_track(track, when, [](T from, T, float) { return from; }).value_or(fallback);
}

/// A texture that is a grid of equal cells, numbered row by row.
class Atlas {
public:
    Atlas(std::uint16_t rows, std::uint16_t columns)
        : columns_(std::max<std::uint32_t>(columns, 1)),
          count_(columns_ * std::max<std::uint32_t>(rows, 1)),
          cell_size_(1.0f / Vec2(columns_, count_ / columns_)) {}

    std::uint32_t count() const { return count_; }

    /// The cell's top left corner and its size. Numbers past the last cell start again.
    Vec4 cell(std::uint32_t number) const {
        if (number >= count_) number %= count_;
        return {Vec2(number % columns_, number / columns_) * cell_size_, cell_size_};
    }

private:
    std::uint32_t columns_;
    std::uint32_t count_;
    Vec2 cell_size_;
};

/// Empty for a slot that the model lacks.
Handle<Image> model_texture(const M2Model& model, std::size_t slot);

/// For a blend mode of the model file. Particles and ribbons differ in what they make of an `unknown` one.
AlphaMode emitter_alpha_mode(std::uint32_t blend_mode, AlphaMode unknown);

/// A matt surface that shows from both sides.
StandardMaterial emitter_surface(Handle<Image> texture, AlphaMode alpha_mode, bool unlit);

} // namespace veldra::render
