/*
 * Works out where an emitter is and how far its animation moves in a frame, and gives particles
 * and ribbons their textures and materials. Bones or textures that the model lacks lead to a
 * fallback, not an error.
 */
#include "veldra-render/effects/emitter_moment.hpp"

#include "veldra-base/coordinates.hpp"
#include "veldra-render/models/model_data.hpp"
#include "veldra-render/models/prepared_model.hpp"

#include <array>
#include <utility>

namespace veldra::render {

EmitterMoment EmitterMoment::of(const M2Animator& animator, const GlobalTransform& model, std::size_t bone,
                                Vec3 position, float seconds) {
    Mat4 frame = model.matrix();
    if (const auto posed = bone_world_matrix(animator, model, bone)) {
        frame = *posed;
        // Column 3 is the translation. The bone's matrix takes points relative to its pivot, so
        // the pivot is subtracted first, in the file's axes. Without the bone, the frame stays the
        // model's own and `position` goes unused.
        frame[3] = *posed * Vec4(wow_to_engine(position - animator.model->bones[bone].pivot), 1.0f);
    }
    // At speed 2, a frame of 0.02 seconds is a step of 0.04. A paused model gives 0.
    return {model.matrix(), frame, animator.sample_time(), animator.paused ? 0.0f : seconds * animator.speed};
}

std::optional<Mat4> bone_world_matrix(const M2Animator& animator, const GlobalTransform& model, std::size_t bone) {
    const std::optional<Mat4> in_model = animator.bone_matrix(bone);
    return in_model ? std::optional(model.matrix() * *in_model) : std::nullopt;
}

Handle<Image> model_texture(const M2Model& model, std::size_t slot) {
    return model.prepared && slot < model.prepared->textures.size() ? model.prepared->textures[slot] : Handle<Image>{};
}

AlphaMode emitter_alpha_mode(std::uint32_t blend_mode, AlphaMode unknown) {
    using enum AlphaMode;
    // Indexed by blend mode: 3 and 4 both add, 5 and 6 both multiply, and from 8 on `unknown` is
    // returned.
    constexpr std::array modes{Opaque, Mask, Blend, Add, Add, Multiply, Multiply, Blend};
    return blend_mode < modes.size() ? modes[blend_mode] : unknown;
}

StandardMaterial emitter_surface(Handle<Image> texture, AlphaMode alpha_mode, bool unlit) {
    return {.base_color_texture = std::move(texture),
            .roughness = 1.0f,
            .reflectance = 0.0f,
            .specular_tint = Color::black,
            .unlit = unlit,
            // The fog's colour would be added to the picture, or stain it.
            .fog_enabled = alpha_mode != AlphaMode::Add && alpha_mode != AlphaMode::Multiply,
            .double_sided = true,
            .cull_mode = CullMode::None,
            .alpha_mode = alpha_mode};
}

} // namespace veldra::render
