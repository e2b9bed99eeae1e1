/*
 * Decodes an array of fixed-size ribbon records into emitters. A single TrackReader serves the
 * whole array, so its error state and decoding allowance are shared by the emitters in it. Plain
 * numbers come from the record's own bytes, while index lists and tracks are found through `at`,
 * the record's offset in the context's data.
 */
#include "veldra-formats/m2/ribbons.hpp"

#include "veldra-formats/m2/track_reader.hpp"

#include <algorithm>

namespace veldra::formats {
namespace {

// The list is charged to the allowance before it is copied, because several emitters may point at
// the same indices. Once a charge fails, the list is empty and the reader holds the error.
std::vector<std::uint16_t> read_indices(TrackReader& reader, std::uint64_t at, std::string_view what) {
    return read_list<std::uint16_t>(reader.spend(reader.array(at, sizeof(std::uint16_t), what)));
}

RibbonEmitter decode_ribbon(TrackReader& reader, Record record, std::uint64_t at) {
    // `record` counts from the record's start and the reader from the start of the data, hence `at
    // +` for lists and tracks. A track header takes 20 bytes, so those at 36, 56, 76 and 96 lie
    // end to end. A stored tile count of 0 becomes 1.
    return {
        .id = record.u32(0),
        .bone = record.u16(4),
        .position = record.vec3(8),
        .texture_indices = read_indices(reader, at + 20, "ribbon textures"),
        .material_indices = read_indices(reader, at + 28, "ribbon materials"),
        .color = reader.track<stored::Vec3>(at + 36),
        .alpha = reader.track<stored::Fraction>(at + 56),
        .height_above = reader.track<stored::Float>(at + 76),
        .height_below = reader.track<stored::Float>(at + 96),
        .edges_per_second = record.f32(116),
        .edge_lifetime = record.f32(120),
        .gravity = record.f32(124),
        .tile_rows = std::max<std::uint16_t>(record.u16(128), 1),
        .tile_columns = std::max<std::uint16_t>(record.u16(130), 1),
        .texture_slot = reader.track<stored::Int16>(at + 132),
        .visibility = reader.track<stored::Byte>(at + 152),
    };
}

} // namespace

Parsed<std::vector<RibbonEmitter>> read_ribbon_emitters(const TrackContext& context, const M2Array& records) {
    return read_animated_records(context, records, decode_ribbon);
}

} // namespace veldra::formats
