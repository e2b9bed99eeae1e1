// Turning captures of a take into clip frames, and clip frames back into pictures.
#pragma once

#include "base/prelude.hpp"
#include "veldra-base/bytes.hpp"
#include "veldra-base/files.hpp"
#include "veldra-base/image_codec.hpp"
#include "veldra-base/math.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace halvoria {

struct TakeFrames;

/// The picture that a take's camera draws, unless `HALVORIA_FILM_SIZE` says otherwise: twice a frame each way, so
/// that the common case scales by a plain 2 x 2 average.
inline constexpr UVec2 default_capture_size{768, 416};
/// The size of a stored clip frame, which the menu's scene picture shows at its aspect.
inline constexpr UVec2 clip_frame_size{384, 208};
inline constexpr int clip_jpeg_quality = 86;

/// The first two words of the text that read as unsigned numbers, as width and height. Nothing with fewer than two.
std::optional<UVec2> film_size_of(std::string_view text);

/// The capture size of `HALVORIA_FILM_SIZE`, or the default when it is absent, gives no size, or has a side of 0 or
/// beyond `longest_side` (the device's limit).
UVec2 film_capture_size(std::uint32_t longest_side);

/// Each output pixel averages a 2 x 2 block; an odd last column or row is left out.
Bytes halve_rgba(ByteView pixels, std::uint32_t width, std::uint32_t height);

/// Each output pixel averages the block of source pixels that it covers, or repeats one when enlarging.
Bytes box_resize_rgba(ByteView pixels, UVec2 from, UVec2 to);

/// A baseline JPEG without chroma subsampling; alpha is dropped. Nothing for a side of 0 or beyond 65535.
std::optional<Bytes> encode_jpeg(ByteView pixels, std::uint32_t width, std::uint32_t height);

/// Nothing for bytes that are no picture.
std::optional<RgbaImage> decode_clip_frame(ByteView bytes);

/// One capture on its way to the clip. Runs as a task of its own.
struct FrameJob {
    /// A full-size copy of the capture is written here as well, when given.
    std::optional<Path> still{};
    Bytes pixels{};
    UVec2 size{0u};
    std::shared_ptr<TakeFrames> frames{};
    std::uint64_t number = 0;
};

/// Scales the capture to a clip frame and adds its JPEG to the take's frames. A capture too large for a JPEG adds
/// an empty frame, so that the take's end never waits for it.
void encode_clip_frame(FrameJob job);

} // namespace halvoria
