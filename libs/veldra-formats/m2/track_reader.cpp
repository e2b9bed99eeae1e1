/*
 * Locates the keys of a track as views of stored bytes; the `track` template in the header decodes
 * them afterwards. `locate` goes from the track header to a pair of sub-array headers per
 * sequence, asks `source_of` which file holds the keys, and has `locate_keys` check their bounds.
 * Sub-array headers and keys are charged to one allowance, which lasts for the reader's lifetime.
 * Failures are recorded in the base class, so the steps return empty values and `locate` tests
 * `error()`.
 */
#include "veldra-formats/m2/track_reader.hpp"

#include <fmt/format.h>

namespace veldra::formats {
namespace {

constexpr std::uint16_t no_global_sequence = 0xFFFF;
constexpr std::size_t sub_array_header_size = 8;
/// A spline key is a value and two tangents.
constexpr std::size_t values_per_spline_key = 3;

/// How often the bytes of a file may be decoded. Sound files share few keys and stay near one.
constexpr std::uint64_t allowance_per_byte = 32;
// A flat mebibyte on top, so that the limit does not pinch very small files.
constexpr std::uint64_t base_allowance = 1 << 20;

// With 1000 bytes of data and one 500-byte block the allowance is 1048576 + 1500 * 32 = 1096576
// bytes. Payloads that were not fetched add nothing.
std::uint64_t allowance_for(const TrackContext& context) {
    std::uint64_t size = context.data.size();
    for (const auto& block : context.anim_blocks)
        size += block ? block->size() : 0;
    return base_allowance + size * allowance_per_byte;
}

} // namespace

// The context is copied, but it consists of views, so the files and sequences must outlive the
// reader.
TrackReader::TrackReader(const TrackContext& context)
    : BlockReader(context.data, "M2"), context_(context), allowance_(allowance_for(context)) {}

ByteView TrackReader::spend(ByteView bytes) {
    // Tested before the subtraction, because `allowance_` is unsigned and would wrap round to a
    // huge number. A request for exactly what is left still passes.
    if (bytes.size() > allowance_) {
        fail(FormatError::other(context_.file_kind, "tracks decode to far more keys than the file holds"));
        return {};
    }
    allowance_ -= bytes.size();
    return bytes;
}

TrackReader::StoredTrack TrackReader::locate(std::uint64_t header_offset, std::size_t value_size) {
    // After a failure the remaining tracks of a record come back empty without being read.
    if (error() || !check_header(header_offset)) return {};
    // `check_header` has made sure that the offset lies inside the data, which `subspan` requires.
    const Record header(data().subspan(header_offset));

    StoredTrack track;
    track.interpolation = header.u16(0);
    // An index past the file's loops is dropped, and the track then follows the playing sequence:
    // with two loops, 0 and 1 are kept and 2 is not.
    if (const std::uint16_t loop = header.u16(2); loop != no_global_sequence && loop < context_.global_loop_count)
        track.global_sequence = loop;

    const std::size_t count = header.u32(4);
    // `count` comes from the file and may be near 2^32, so the reservation is capped at the number
    // of headers that could fit: 80 bytes of data reserve at most 10 entries. A larger count fails
    // in the loop, at the first header past the end.
    track.keys.reserve(std::min(count, data().size() / sub_array_header_size));
    for (std::size_t sequence = 0; sequence < count; ++sequence) {
        const Record times = sub_array_header(header.u32(8), sequence, "track timestamps");
        const Record values = sub_array_header(header.u32(16), sequence, "track values");
        // A failed header reads as zeros and would otherwise pass for an empty key list.
        if (error()) return {};

        // Without a source an empty entry is still added, so that the index into `keys` remains
        // the sequence number. `keys` is therefore unset only when there is a source, which makes
        // `source->name` valid in the error below.
        const auto source = source_of(sequence, track.global_sequence.has_value());
        const auto keys = source ? locate_keys(source->bytes, times, values, value_size) : StoredKeys{};
        if (!keys) {
            fail(FormatError::other(context_.file_kind,
                                    fmt::format("track at 0x{:x}, sequence {}: keys out of bounds ({} source)",
                                                header_offset, sequence, source->name)));
            return {};
        }
        track.keys.push_back(*keys);
    }
    return track;
}

// The header holds two 16-bit fields, then count and offset of the timestamp arrays at 4 and of
// the value arrays at 12, 20 bytes in all. With 15 bytes left, the values are reported as
// truncated. Both counts must agree because `locate` walks the two lists in step.
bool TrackReader::check_header(std::uint64_t header_offset) {
    const Record header(bytes_from(data(), header_offset));
    const std::size_t size = header.bytes().size();
    if (size < 2) fail(FormatError::truncated("M2", "track"));
    if (size < 12) fail(FormatError::truncated("M2", "track timestamps"));
    if (size < 20) fail(FormatError::truncated("M2", "track values"));
    if (header.u32(4) != header.u32(12)) {
        fail(FormatError::other("M2", fmt::format("track at 0x{:x}: {} timestamp arrays vs {} value arrays",
                                                  header_offset, header.u32(4), header.u32(12))));
    }
    return !error();
}

// For a list at 0x100, sequence 3 has its header at 0x100 + 3 * 8 = 0x118. The headers are charged
// too, since many tracks may share one long list of empty arrays.
Record TrackReader::sub_array_header(std::uint32_t list_offset, std::size_t sequence, std::string_view what) {
    const auto header = slice(data(), list_offset + sequence * sub_array_header_size, sub_array_header_size);
    if (!header) fail(FormatError::truncated("M2", what));
    return Record(spend(header.value_or(ByteView{})));
}

// Tracks on a global loop, sequences beyond the list and those flagged `keys_in_file` use the main
// file. The others need their own .anim payload, and nothing is returned when it is absent.
// Aliases are not followed here.
std::optional<TrackReader::KeySource> TrackReader::source_of(std::size_t sequence, bool global) const {
    if (global || sequence >= context_.sequences.size() ||
        (context_.sequences[sequence].flags & M2Sequence::keys_in_file) != 0)
        return KeySource{data(), context_.file_kind};
    if (sequence < context_.anim_blocks.size() && context_.anim_blocks[sequence])
        return KeySource{*context_.anim_blocks[sequence], ".anim"};
    return std::nullopt;
}

std::optional<TrackReader::StoredKeys> TrackReader::locate_keys(ByteView source, Record times, Record values,
                                                                std::size_t value_size) {
    const std::uint64_t time_count = times.u32(0);
    const std::uint64_t value_count = values.u32(0);
    // An empty timestamp list may carry any offset, so 0 is used in its place. Counts are held in
    // 64 bits, which keeps the products from overflowing.
    const auto time_bytes = slice(source, time_count > 0 ? times.u32(4) : 0, time_count * sizeof(std::uint32_t));
    const auto value_bytes = slice(source, values.u32(4), value_count * value_size);
    if (!time_bytes || !value_bytes) return std::nullopt;

    // Tangents are recognised by the counts, not by the interpolation type. Four timestamps with
    // twelve 12-byte values give a stride of 36, so one value is decoded per key and its tangents
    // are stepped over; with four values the stride is 12.
    const bool has_tangents = value_count == time_count * values_per_spline_key;
    return StoredKeys{spend(*time_bytes), spend(*value_bytes), value_size * (has_tangents ? values_per_spline_key : 1)};
}

} // namespace veldra::formats
