#pragma once

#include "veldra-base/bytes.hpp"
#include "veldra-casc/blte/salsa20.hpp"
#include "veldra-casc/key.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace standin {

enum class BlteMode : std::uint8_t { Plain = 'N', Zlib = 'Z', Lz4 = '4', Nested = 'F' };

struct TactKey {
    std::uint64_t name;
    veldra::casc::Salsa20Key value;
};

struct BlteStyle {
    BlteMode mode = BlteMode::Zlib;
    std::size_t chunk_size = 256 << 10; ///< 0 writes a single frame without a chunk table.
    std::optional<TactKey> key{};       ///< Encrypts every frame.
};

struct BlteChunk {
    veldra::Bytes frame;
    std::size_t decoded_size;
};

veldra::Bytes write_blte(veldra::ByteView content, const BlteStyle& style = {});

/// The pieces of `write_blte`, for containers that mix modes.
veldra::Bytes write_blte_frame(veldra::ByteView content, BlteMode mode);
veldra::Bytes encrypt_blte_frame(veldra::ByteView frame, const TactKey& key, std::uint32_t block_index);
veldra::Bytes write_blte_container(std::span<const BlteChunk> chunks);

/// The name under which a container is stored: the MD5 of its chunk table, or of all of it when it has none.
veldra::casc::Key encoded_key_of(veldra::ByteView container);

} // namespace standin
