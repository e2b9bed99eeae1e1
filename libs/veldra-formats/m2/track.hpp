#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "veldra-base/bytes.hpp"
#include "veldra-formats/format_error.hpp"
#include "veldra-formats/m2/records.hpp"

namespace veldra::formats {

/// The keys of one sequence. The lists may differ in length and the times need not ascend: both are as stored.
template <typename T>
struct TrackKeys {
    /// Milliseconds.
    std::vector<std::uint32_t> timestamps;
    std::vector<T> values;
};

/// An animated value.
template <typename T>
struct M2Track {
    /// One entry per sequence of the file; a track on a global loop uses the first.
    std::vector<TrackKeys<T>> keys;
    /// Index into the file's global loops, for a track that ignores the playing sequence.
    std::optional<std::uint16_t> global_sequence;
    /// 0 holds each key, 1 is linear, 2 Bezier, 3 Hermite. The tangents of the last two are not kept.
    std::uint16_t interpolation = 0;
};

/// Per sequence, the payload of its .anim file where one was fetched. Borrows the files.
using AnimBlocks = std::span<const std::optional<ByteView>>;

/// What the track reader needs of one model or skeleton file. Borrows everything.
struct TrackContext {
    /// The bytes from which track headers count their offsets.
    ByteView data;
    std::span<const M2Sequence> sequences;
    AnimBlocks anim_blocks;
    /// Format name for errors: "M2" or "skel".
    std::string_view file_kind;
    std::size_t global_loop_count = 0;
};

/// The ways in which a key's value is stored.
namespace stored {

template <typename T, std::size_t Size>
struct Kind {
    using Value = T;
    static constexpr std::size_t size = Size;
};

struct Vec2 : Kind<glm::vec2, 8> {
    static Value decode(ByteView bytes);
};
struct Vec3 : Kind<glm::vec3, 12> {
    static Value decode(ByteView bytes);
};
/// Four floats, normalised on reading.
struct Quat : Kind<glm::quat, 16> {
    static Value decode(ByteView bytes);
};
/// Four biased 16-bit components, normalised on reading.
struct CompressedQuat : Kind<glm::quat, 8> {
    static Value decode(ByteView bytes);
};
/// Copied bit for bit, since some emitters pack a vector into it.
struct Float : Kind<float, 4> {
    static Value decode(ByteView bytes);
};
/// A signed 16-bit number in which 32767 is one.
struct Fraction : Kind<float, 2> {
    static Value decode(ByteView bytes);
};
struct Int16 : Kind<std::int16_t, 2> {
    static Value decode(ByteView bytes);
};
struct Byte : Kind<std::uint8_t, 1> {
    static Value decode(ByteView bytes);
};

} // namespace stored

/// Reads the track whose header lies at `header_offset` of the context's data; `Kind` is one of `stored`.
/// A sequence whose .anim payload is missing gets no keys, which is not an error.
template <typename Kind>
Parsed<M2Track<typename Kind::Value>> read_track(const TrackContext& context, std::uint64_t header_offset);

/// The part of a model's .anim file from which key offsets count.
ByteView anim_payload(ByteView file);

/// The part of a skeleton's .anim file from which key offsets count.
ByteView skeleton_anim_payload(ByteView file);

} // namespace veldra::formats
