#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "veldra-base/bytes.hpp"
#include "veldra-formats/format_error.hpp"
#include "veldra-formats/m2/animation.hpp"
#include "veldra-formats/m2/particles.hpp"
#include "veldra-formats/m2/records.hpp"
#include "veldra-formats/m2/ribbons.hpp"

namespace veldra::formats {

/// An M2 model, chunked (MD21) or bare (MD20).
///
/// Whatever is animated is decoded on request, because its keys may lie in .anim files that only the caller can
/// fetch. Every call only reads, so any number of threads may share one model.
struct M2File {
    std::string name;
    /// Lengths in milliseconds.
    std::vector<std::uint32_t> global_loops;
    std::vector<M2Sequence> sequences;
    std::vector<std::int16_t> sequence_lookup;
    std::vector<M2Vertex> vertices;
    std::vector<M2Texture> textures;
    std::vector<M2Material> materials;
    std::vector<std::uint16_t> texture_lookup;
    std::vector<std::uint16_t> transparency_lookup;
    std::vector<std::uint16_t> texture_transform_lookup;
    std::vector<M2Attachment> attachments;
    std::vector<std::uint16_t> collision_indices;
    std::vector<glm::vec3> collision_positions;

    std::vector<std::uint32_t> skin_file_ids;
    std::vector<AnimFileId> anim_file_ids;
    std::vector<std::uint32_t> bone_file_ids;
    /// By emitter index; may be shorter than the list of emitters.
    std::vector<ExtendedParticle> extended_particles;
    std::vector<std::uint32_t> geometry_particle_ids;
    std::vector<std::uint32_t> recursive_particle_ids;

    /// The MD20 data, kept for the readers below.
    Bytes data;
    /// When present, the bones are that file's and not the model's own.
    std::optional<std::uint32_t> skeleton_file_id;
    std::uint32_t version = 0;
    std::uint32_t flags = 0;
    std::uint32_t skin_profile_count = 0;
    glm::vec3 bounds_min{0};
    glm::vec3 bounds_max{0};
    float bounds_radius = 0;

    static Parsed<M2File> parse(ByteView bytes);

    [[nodiscard]] Parsed<std::vector<M2Bone>> bones(AnimBlocks anim_blocks = {}) const;
    [[nodiscard]] Parsed<M2MaterialTracks> colors_and_texture_anims(AnimBlocks anim_blocks = {}) const;
    [[nodiscard]] Parsed<std::vector<ParticleEmitter>> particle_emitters(AnimBlocks anim_blocks = {}) const;
    [[nodiscard]] Parsed<std::vector<RibbonEmitter>> ribbon_emitters(AnimBlocks anim_blocks = {}) const;

    [[nodiscard]] TrackContext track_context(AnimBlocks anim_blocks = {}) const;
};

} // namespace veldra::formats
