/*
 * Converts stored key values into their types in memory and picks the part of an .anim file that
 * holds keys. TrackReader calls the `decode` functions once per key, on bytes it has already
 * located. `read_track` builds a reader for a single track, so each call starts with a fresh
 * allowance. The two payload functions return views into the file they are given, and those views
 * serve as the context's `anim_blocks`.
 */
#include "veldra-formats/m2/track.hpp"

#include "veldra-base/math.hpp"
#include "veldra-formats/chunks.hpp"
#include "veldra-formats/m2/track_reader.hpp"

namespace veldra::formats {
namespace {

/// The stored 16-bit value that stands for one.
constexpr int fixed_one = 32767;

// A zero or non-finite length would turn the division into NaN or infinity, so such a value
// becomes the identity. Otherwise only the length changes: (0, 0, 0, 2) becomes (0, 0, 0, 1).
glm::quat unit_quat(glm::vec4 xyzw) {
    const float length = glm::length(xyzw);
    if (!std::isfinite(length) || length <= 0.0f) return quat_identity;
    xyzw /= length;
    return quat_from_xyzw(xyzw.x, xyzw.y, xyzw.z, xyzw.w);
}

/// The sign is the other way round: positive numbers cover -1 to 0, and negative ones 0 to 1.
float expand_component(std::int16_t value) {
    // Worked through: 0 gives -32767 / 32767 = -1, 32767 gives 0, -32768 gives 0 and -1 gives
    // 32767 / 32767 = 1. The sums are done in int, so they cannot overflow 16 bits.
    return static_cast<float>(value < 0 ? value + fixed_one + 1 : value - fixed_one) / fixed_one;
}

} // namespace

glm::vec2 stored::Vec2::decode(ByteView bytes) {
    return Record(bytes).vec2(0);
}

glm::vec3 stored::Vec3::decode(ByteView bytes) {
    return Record(bytes).vec3(0);
}

// The file stores w last.
glm::quat stored::Quat::decode(ByteView bytes) {
    const Record record(bytes);
    return unit_quat({record.vec3(0), record.f32(12)});
}

glm::quat stored::CompressedQuat::decode(ByteView bytes) {
    const auto [x, y, z, w] = Record(bytes).get<std::array<std::int16_t, 4>>(0);
    return unit_quat({expand_component(x), expand_component(y), expand_component(z), expand_component(w)});
}

float stored::Float::decode(ByteView bytes) {
    return Record(bytes).f32(0);
}

float stored::Fraction::decode(ByteView bytes) {
    // Not clamped: -32768 comes out slightly below -1.
    return static_cast<float>(Record(bytes).i16(0)) / fixed_one;
}

std::int16_t stored::Int16::decode(ByteView bytes) {
    return Record(bytes).i16(0);
}

std::uint8_t stored::Byte::decode(ByteView bytes) {
    return Record(bytes).u8(0);
}

template <typename Kind>
Parsed<M2Track<typename Kind::Value>> read_track(const TrackContext& context, std::uint64_t header_offset) {
    TrackReader reader(context);
    return reader.finish(reader.track<Kind>(header_offset));
}

// The template's body is in this file, so `read_track` links elsewhere only for the kinds listed
// here. `TrackReader::track` is defined in its header and has no such limit.
template Parsed<M2Track<glm::vec3>> read_track<stored::Vec3>(const TrackContext&, std::uint64_t);
template Parsed<M2Track<glm::quat>> read_track<stored::Quat>(const TrackContext&, std::uint64_t);
template Parsed<M2Track<glm::quat>> read_track<stored::CompressedQuat>(const TrackContext&, std::uint64_t);
template Parsed<M2Track<float>> read_track<stored::Float>(const TrackContext&, std::uint64_t);
template Parsed<M2Track<float>> read_track<stored::Fraction>(const TrackContext&, std::uint64_t);
template Parsed<M2Track<std::int16_t>> read_track<stored::Int16>(const TrackContext&, std::uint64_t);
template Parsed<M2Track<std::uint8_t>> read_track<stored::Byte>(const TrackContext&, std::uint64_t);

ByteView anim_payload(ByteView file) {
    // A file that does not open with AFM2 has no chunks and is the payload as a whole. If the
    // chunk cannot be found after all, the payload is empty, so keys that point into it fail as
    // out of bounds.
    if (!text_of(file).starts_with("AFM2")) return file;
    return find_chunk(file, four_cc("AFM2")).value_or(ByteView{});
}

ByteView skeleton_anim_payload(ByteView file) {
    // AFSB wins when both chunks are there. With neither, the whole file counts as the payload.
    if (const auto bones = find_chunk(file, four_cc("AFSB"))) return *bones;
    return find_chunk(file, four_cc("AFM2")).value_or(file);
}

} // namespace veldra::formats
