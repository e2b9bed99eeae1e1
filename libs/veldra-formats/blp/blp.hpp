#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "veldra-base/bytes.hpp"
#include "veldra-formats/blp/block_compression.hpp"

namespace veldra::formats {

/// Why a texture could not be decoded.
struct BlpError {
    struct BadMagic {};
    struct Truncated {
        std::string_view what;
    };
    struct UnknownCompression {
        std::uint8_t compression = 0;
    };
    struct ShortPalette {};
    struct MipOutOfBounds {
        std::uint32_t level = 0;
    };
    struct TooLarge {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
    };

    std::variant<BadMagic, Truncated, UnknownCompression, ShortPalette, MipOutOfBounds, TooLarge> kind;

    /// One English line for the log.
    [[nodiscard]] std::string text() const;
};

/// Lets fmt print the error.
inline std::string format_as(const BlpError& error) {
    return error.text();
}

struct BlpHeader {
    static constexpr std::size_t stored_size = 148;
    static constexpr std::size_t max_levels = 16;
    /// Pixels; anything wider or taller is taken for damage.
    static constexpr std::uint32_t max_side = 8192;

    /// Values of `compression`.
    static constexpr std::uint8_t palettised = 1;
    static constexpr std::uint8_t dxt = 2;
    static constexpr std::uint8_t bgra = 3;
    /// Values of `alpha_type`; any other means BC1.
    static constexpr std::uint8_t alpha_bc2 = 1;
    static constexpr std::uint8_t alpha_bc3 = 7;

    std::array<std::uint32_t, max_levels> mip_offsets{};
    std::array<std::uint32_t, max_levels> mip_sizes{};
    /// 256 entries of blue, green, red and a spare byte; empty unless palettised.
    Bytes palette;
    /// The length of the full chain, or 0 for a texture without mips.
    std::uint32_t mip_count = 0;
    std::uint32_t alpha_depth = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t compression = 0;
    std::uint8_t alpha_type = 0;

    static std::expected<BlpHeader, BlpError> parse(ByteView bytes);
};

struct BlpMip {
    Bytes data;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

/// A decoded BLP2 texture.
struct BlpImage {
    /// Largest first. There is at least one, but may be fewer than `mip_count`.
    std::vector<BlpMip> mips;
    std::uint32_t mip_count = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    BlpGpuFormat format = BlpGpuFormat::Rgba8;

    /// Every level as RGBA8 pixels.
    static std::expected<BlpImage, BlpError> decode_rgba(ByteView bytes);
    /// Keeps compressed blocks as they are, ready for upload; other textures come as RGBA8.
    static std::expected<BlpImage, BlpError> decode_gpu(ByteView bytes);
};

} // namespace veldra::formats
