#pragma once

#include <cstddef>
#include <cstdint>

#include "veldra-base/bytes.hpp"

namespace veldra::formats {

/// How the pixels of a texture level are laid out. The numbers are stored in the texture cache.
enum class BlpGpuFormat : std::uint8_t { Rgba8 = 0, Bc1 = 1, Bc2 = 2, Bc3 = 3 };

/// Bytes that a level of this size takes.
std::size_t level_byte_size(BlpGpuFormat format, std::uint32_t width, std::uint32_t height);

/// Expands compressed blocks to RGBA8 pixels; missing input counts as zeros. Any other format is copied.
Bytes decode_bc(BlpGpuFormat format, std::uint32_t width, std::uint32_t height, ByteView blocks);

} // namespace veldra::formats
