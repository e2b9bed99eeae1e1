#pragma once

#include "standin/writers/model.hpp"
#include "standin/writers/model_block.hpp"

// The arrays that lie either in a model or in its skeleton file.

namespace standin {

ArrayRef add_bones(AnimatedBlock& block, const std::vector<Bone>& bones);
ArrayRef add_attachments(ModelBlock& block, const std::vector<Attachment>& attachments);

/// `bounds` is the box around the unposed model.
ArrayRef add_sequences(ModelBlock& block, const std::vector<Animation>& animations, const veldra::Aabb& bounds);
ArrayRef add_sequence_lookup(ModelBlock& block, const std::vector<Animation>& animations);

/// Adds the model's .skel file, its parent and their .anim files to `files`, and returns the first one's id.
/// The inherited animations must come last.
std::uint32_t write_skeleton(const Model& model, const veldra::Aabb& bounds, const AllocateId& allocate,
                             std::vector<WrittenFile>& files);

} // namespace standin
