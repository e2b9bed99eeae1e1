#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "veldra-base/bytes.hpp"
#include "veldra-formats/format_error.hpp"
#include "veldra-formats/m2/animation.hpp"
#include "veldra-formats/m2/records.hpp"

namespace veldra::formats {

/// A .skel file: bones and animations that several models may share.
struct M2Skeleton {
    std::vector<M2Sequence> sequences;
    std::vector<std::int16_t> sequence_lookup;
    /// Lengths in milliseconds.
    std::vector<std::uint32_t> global_loops;
    std::vector<AnimFileId> anim_file_ids;
    std::vector<std::uint32_t> bone_file_ids;
    std::vector<M2Attachment> attachments;
    /// Kept undecoded until the caller has fetched the .anim files.
    std::optional<Bytes> bone_data;
    /// A skeleton that supplies the animations this one lacks.
    std::optional<std::uint32_t> parent_skeleton_file_id;

    static Parsed<M2Skeleton> parse(ByteView bytes);

    /// Decodes `bone_data`; empty without it. The blocks come from `skeleton_anim_payload`.
    [[nodiscard]] Parsed<std::vector<M2Bone>> bones(AnimBlocks anim_blocks = {}) const;
};

} // namespace veldra::formats
