#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>

#include "veldra-base/bytes.hpp"

// Safe from any thread.

namespace veldra {

/// The wrapping around a deflate stream.
enum class DeflateFormat { Raw, Zlib, Gzip };

enum class DecompressError { Corrupt, Truncated, TooLarge };

std::string to_string(DecompressError error);

/// `level` runs from 0 (stored) over 1 (fastest) to 12 (smallest).
Bytes compress(DeflateFormat format, ByteView bytes, int level = 6);

/// The fast way, for when the size is known: fills the front of `output` and gives the number of bytes.
std::expected<std::size_t, DecompressError> decompress_into(DeflateFormat format, ByteView stream,
                                                            std::span<std::uint8_t> output);

/// For a stream of unknown size: memory grows with the output, and more than `limit` bytes is `TooLarge`.
std::expected<Bytes, DecompressError> decompress(DeflateFormat format, ByteView stream, std::size_t limit);

/// As `decompress`, but stops after `limit` bytes and gives those.
std::expected<Bytes, DecompressError> decompress_prefix(DeflateFormat format, ByteView stream, std::size_t limit);

/// One LZ4 block, without a frame.
Bytes lz4_compress(ByteView bytes);
std::expected<std::size_t, DecompressError> lz4_decompress_into(ByteView block, std::span<std::uint8_t> output);

} // namespace veldra
