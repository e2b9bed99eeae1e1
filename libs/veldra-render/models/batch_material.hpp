#pragma once

#include "veldra-render/materials/m2_material.hpp"
#include "veldra-render/models/m2_model.hpp"
#include "veldra-render/models/model_data.hpp"

#include <span>

namespace veldra::render {

/// The numbers by which the M2 shaders choose their code.
struct ShaderPair {
    std::uint32_t pixel_shader = 0;
    std::uint32_t vertex_shader = 0;

    bool operator==(const ShaderPair&) const = default;
};

/// What a batch's shader id stands for; nothing for an id that is not known.
std::optional<ShaderPair> shaders_for(std::uint16_t shader_id, std::size_t texture_count);

/// A batch's material as it is at time 0, without the bone palette. `images` holds one handle per texture slot.
M2Material batch_material(const M2Data& model, std::size_t batch_index, const BatchTracks& tracks,
                          std::span<const Handle<Image>> images);

} // namespace veldra::render
