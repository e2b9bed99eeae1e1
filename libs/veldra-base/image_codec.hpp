#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <string>

#include "veldra-base/bytes.hpp"

// Safe from any thread.

namespace veldra {

/// Four bytes per pixel (red, green, blue, straight alpha), rows from the top, without padding.
struct RgbaImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    Bytes pixels;

    bool operator==(const RgbaImage&) const = default;
};

/// Pictures with a longer side are refused, so that a few bytes of header cannot claim all memory.
inline constexpr std::uint32_t max_image_side = 16384;

std::expected<RgbaImage, std::string> decode_png(ByteView bytes);
std::expected<RgbaImage, std::string> decode_jpeg(ByteView bytes);
/// Either format, told apart by its first bytes.
std::expected<RgbaImage, std::string> decode_image(ByteView bytes);

std::expected<Bytes, std::string> encode_png(const RgbaImage& image);
/// Takes each piece of an encoded file in turn; false if it cannot, which ends the encoding.
using PngPieces = std::function<bool(ByteView piece)>;
/// As `encode_png`, giving the same bytes in pieces as they are made, so that the file is never held whole.
std::expected<void, std::string> encode_png(const RgbaImage& image, PngPieces write);
/// How finely a JPEG keeps colour against brightness.
enum class ChromaSampling : std::uint8_t {
    /// Colour at half the resolution each way: smaller files, as most encoders write them.
    Halved,
    /// Colour at full resolution: sharp coloured edges in small pictures.
    Full,
};

/// `quality` runs from 1 to 100. Alpha is dropped.
std::expected<Bytes, std::string> encode_jpeg(const RgbaImage& image, int quality,
                                              ChromaSampling chroma = ChromaSampling::Halved);

} // namespace veldra
