#pragma once

#include "veldra-render/materials/m2_material.hpp"
#include "veldra-render/models/m2_model.hpp"
#include "veldra-render/models/model_data.hpp"
#include "veldra-render/models/track_sampling.hpp"

namespace veldra::render {

/// How many textures a batch draws with: 1 to 4.
std::size_t texture_count(const formats::SkinBatch& batch);

/// Finds a batch's tracks. An index that is out of range means no track.
BatchTracks describe_batch(const M2Data& model, const formats::SkinBatch& batch);

/// Moves texture coordinates, then scales and turns them about the texture's centre.
Mat4 texture_matrix(const formats::M2TextureTransform& transform, const SampleTime& when);

/// `params` with the colour, the weights and the texture matrices that the tracks give at this time.
/// The tracks must be this model's.
M2Params batch_uniforms(const M2Data& model, const BatchTracks& tracks, const SampleTime& when, M2Params params = {});

} // namespace veldra::render
