/*
 * Reads a chunked skeleton file in two stages. `parse` checks the magic, then walks the chunks and
 * lets `read_chunk` fill one M2Skeleton. The bones stay as raw bytes until `bones` is called,
 * because their tracks need the sequences, the global loops and the caller's .anim payloads.
 */
#include "veldra-formats/m2/skeleton.hpp"

#include "veldra-base/try.hpp"
#include "veldra-formats/chunks.hpp"
#include "veldra-formats/m2/block_reader.hpp"

namespace veldra::formats {
namespace {

constexpr std::string_view format_name = "skel";

// The reader is built over the chunk's data, so the array offsets inside a chunk count from there
// and not from the start of the file. A repeated chunk replaces what the earlier one set.
std::optional<FormatError> read_chunk(const Chunk& chunk, M2Skeleton& skeleton) {
    // The arrays are those of a model, and their errors say so.
    BlockReader reader(chunk.data, "M2");
    switch (chunk.id) {
    case four_cc("SKA1"): skeleton.attachments = reader.attachments(0); break;
    // Kept as the skeleton's own bytes, since `bones` reads them after `parse` has returned.
    case four_cc("SKB1"): skeleton.bone_data = to_bytes(chunk.data); break;
    case four_cc("SKPD"): skeleton.parent_skeleton_file_id = read_optional_file_id(chunk.data, 8); break;
    case four_cc("AFID"): skeleton.anim_file_ids = read_anim_file_ids(chunk.data); break;
    case four_cc("BFID"): skeleton.bone_file_ids = read_list<std::uint32_t>(chunk.data); break;
    case four_cc("SKS1"):
        skeleton.global_loops = reader.list<std::uint32_t>(0, "global loops");
        skeleton.sequences = reader.sequences(8);
        skeleton.sequence_lookup = reader.list<std::int16_t>(16, "sequence lookup");
        break;
    // Chunks with other ids are skipped and do not fail the file.
    default: break;
    }
    // Covers the cases that go through `reader`; the file id lists are read without it and report
    // nothing here.
    return reader.error();
}

} // namespace

Parsed<M2Skeleton> M2Skeleton::parse(ByteView bytes) {
    VELDRA_CHECK(expect_magic(bytes, format_name, "SKL1"));
    M2Skeleton skeleton;
    for (const Chunk& chunk : Chunks(bytes)) {
        if (auto error = read_chunk(chunk, skeleton)) return std::unexpected(std::move(*error));
    }
    return skeleton;
}

Parsed<std::vector<M2Bone>> M2Skeleton::bones(AnimBlocks anim_blocks) const {
    // A skeleton without an SKB1 chunk gives an empty list as a success, not an error.
    if (!bone_data) return {};
    // The array header lies at the very start of the chunk. The same bytes serve as the context's
    // data below, so record and track offsets share one origin.
    VELDRA_TRY(const auto records, read_m2_array(*bone_data, 0, M2Bone::stored_size, "bones"));
    return read_bone_list({*bone_data, sequences, anim_blocks, format_name, global_loops.size()}, records);
}

} // namespace veldra::formats
