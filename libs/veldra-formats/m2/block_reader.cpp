/*
 * Decodes the arrays and header words of one block while carrying a single error along. Array
 * reads go through `array`, which gives nothing once an error is held, so callers can read field
 * after field and check once at the end.
 */
#include "veldra-formats/m2/block_reader.hpp"

namespace veldra::formats {
namespace {

constexpr std::size_t sequence_size = 64;
constexpr std::size_t attachment_size = 40;
constexpr std::size_t anim_file_id_size = 8;

// Bytes 18 and 19 of the 64-byte record are not read.
M2Sequence decode_sequence(Record record) {
    return {
        .id = record.u16(0),
        .variation_index = record.u16(2),
        .duration = record.u32(4),
        .move_speed = record.f32(8),
        .flags = record.u32(12),
        .frequency = record.i16(16),
        .replay_min = record.u32(20),
        .replay_max = record.u32(24),
        .blend_time_in = record.u16(28),
        .blend_time_out = record.u16(30),
        .bounds_min = record.vec3(32),
        .bounds_max = record.vec3(44),
        .bounds_radius = record.f32(56),
        .variation_next = record.i16(60),
        .alias_next = record.u16(62),
    };
}

} // namespace

ByteView BlockReader::array(std::uint64_t reference, std::size_t element_size, std::string_view what) {
    if (error_) return {};
    if (const auto elements = read_m2_array(block_, reference, element_size, what)) return elements->bytes;
    // `read_m2_array` reports its failures as "M2", so the error is made anew with this reader's
    // own format.
    fail(FormatError::truncated(format_, what));
    return {};
}

std::vector<M2Sequence> BlockReader::sequences(std::uint64_t reference) {
    return records(reference, sequence_size, "sequences", decode_sequence);
}

// The position ends at byte 20; the rest of the 40-byte record is skipped.
std::vector<M2Attachment> BlockReader::attachments(std::uint64_t reference) {
    return records(reference, attachment_size, "attachments", [](Record record) {
        return M2Attachment{.id = record.u32(0), .bone = record.u16(4), .position = record.vec3(8)};
    });
}

std::uint32_t BlockReader::header_word(std::uint64_t offset) {
    const auto word = read_at<std::uint32_t>(block_, offset);
    // The caller gets 0 here, which only `finish` or `error` can tell from a stored 0.
    if (!word) fail(FormatError::truncated(format_, "header"));
    return word.value_or(0);
}

void BlockReader::fail(FormatError error) {
    // The first failure is the one nearest the cause, so later ones must not replace it.
    if (!error_) error_ = std::move(error);
}

std::vector<AnimFileId> read_anim_file_ids(ByteView chunk) {
    return read_records(chunk, anim_file_id_size, [](Record record) {
        return AnimFileId{
            .animation_id = record.u16(0), .variation_index = record.u16(2), .file_data_id = record.u32(4)};
    });
}

std::optional<std::uint32_t> read_optional_file_id(ByteView chunk, std::size_t offset) {
    const std::uint32_t id = Record(chunk).u32(offset);
    return id != 0 ? std::optional(id) : std::nullopt;
}

} // namespace veldra::formats
