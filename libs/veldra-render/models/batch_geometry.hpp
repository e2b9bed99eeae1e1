#pragma once

#include "veldra-engine/render/mesh.hpp"
#include "veldra-render/models/model_data.hpp"

#include <optional>
#include <span>

namespace veldra::render {

/// Whether the model's geoset lists show the geoset with this code.
bool shows_geoset(const M2Data& model, std::uint16_t code);

/// A batch's skinned mesh in engine axes, with only the vertices that it uses.
/// Nothing for a batch that is not drawn: hidden, without its creature skin, empty or damaged.
std::optional<Mesh> batch_mesh(const M2Data& model, const formats::SkinBatch& batch);

/// Poses a skinned mesh for good and drops its bones. `skinning` holds a matrix for every bone of its model.
void bake_mesh(Mesh& mesh, std::span<const Mat4> skinning);

} // namespace veldra::render
