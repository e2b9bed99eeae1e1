#pragma once

#include "veldra-base/bytes.hpp"
#include "veldra-casc/blte/salsa20.hpp"
#include "veldra-casc/error.hpp"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string_view>

namespace veldra::casc {

/// Encryption keys by their 64-bit names. They come from the player's key file alone.
using KeyStore = std::map<std::uint64_t, Salsa20Key>;

/// Reads lines of `name value`, both hexadecimal. An error never quotes a key's value.
CascResult<KeyStore> parse_keyfile(std::string_view text);
CascResult<KeyStore> load_keyfile(const std::filesystem::path& path);

/// What follows the mode byte of an encrypted frame. The views point into the frame.
struct EncryptionHeader {
    enum class Algorithm : std::uint8_t { Salsa20 = 'S', Arc4 = 'A' };

    std::uint64_t key_name;
    ByteView iv; ///< 4 or 8 bytes.
    Algorithm algorithm;
    ByteView payload;
};

CascResult<EncryptionHeader> parse_encryption_header(ByteView bytes);

/// Decrypts a frame, given without its mode byte. The result is itself a frame.
CascResult<Bytes> decrypt_frame(ByteView bytes, const KeyStore& keys, std::uint32_t block_index);

} // namespace veldra::casc
