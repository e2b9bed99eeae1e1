/*
 * Reads the animated parts of an M2 model: bones, colors, texture weights and texture transforms.
 * Each function hands `read_animated_records` a callback that builds one element, taking plain
 * values from the record and animated ones from the `TrackReader`.
 */
#include "veldra-formats/m2/animation.hpp"

#include "veldra-formats/m2/track_reader.hpp"

namespace veldra::formats {

// Offsets into `record` count from the record's start, whereas a track needs `at` added. The three
// tracks start 20 bytes apart, at 16, 36 and 56, which puts the pivot at 76.
Parsed<std::vector<M2Bone>> read_bone_list(const TrackContext& context, const M2Array& records) {
    return read_animated_records(context, records, [](TrackReader& reader, Record record, std::uint64_t at) {
        return M2Bone{
            .key_bone_id = record.get<std::int32_t>(0),
            .flags = record.u32(4),
            .parent = record.i16(8),
            .submesh_id = record.u16(10),
            .name_hash = record.u32(12),
            .translation = reader.track<stored::Vec3>(at + 16),
            .rotation = reader.track<stored::CompressedQuat>(at + 36),
            .scale = reader.track<stored::Vec3>(at + 56),
            .pivot = record.vec3(76),
        };
    });
}

// The record is unnamed because both values are tracks; alpha follows the 20 bytes of the color
// track.
Parsed<std::vector<M2Color>> read_color_list(const TrackContext& context, const M2Array& records) {
    return read_animated_records(context, records, [](TrackReader& reader, Record, std::uint64_t at) {
        return M2Color{.color = reader.track<stored::Vec3>(at), .alpha = reader.track<stored::Fraction>(at + 20)};
    });
}

Parsed<std::vector<M2TextureWeight>> read_texture_weight_list(const TrackContext& context, const M2Array& records) {
    return read_animated_records(context, records, [](TrackReader& reader, Record, std::uint64_t at) {
        return M2TextureWeight{reader.track<stored::Fraction>(at)};
    });
}

// The rotation is read as `stored::Quat`, unlike a bone's `stored::CompressedQuat`; the two must
// not be swapped.
Parsed<std::vector<M2TextureTransform>> read_texture_transform_list(const TrackContext& context,
                                                                    const M2Array& records) {
    return read_animated_records(context, records, [](TrackReader& reader, Record, std::uint64_t at) {
        return M2TextureTransform{
            .translation = reader.track<stored::Vec3>(at),
            .rotation = reader.track<stored::Quat>(at + 20),
            .scaling = reader.track<stored::Vec3>(at + 40),
        };
    });
}

} // namespace veldra::formats
