#pragma once

#include "veldra-base/bytes.hpp"
#include "veldra-casc/blte/decoded.hpp"
#include "veldra-casc/blte/encryption.hpp"
#include "veldra-casc/error.hpp"
#include "veldra-casc/key.hpp"

#include <cstddef>
#include <cstdint>

namespace veldra::casc {

/// Frames inside frames (nested or encrypted) may go this deep. Real files stop at two.
constexpr int max_frame_depth = 8;

/// No file decodes to more bytes than this. The largest that is read, the encoding table, is a fifth of it.
constexpr std::size_t max_decoded_size = std::size_t{1} << 30;

/// Decodes a BLTE container, the form in which every file is stored. `keys` may be null.
/// A container without a chunk table is always decoded strictly.
CascResult<Decoded> decode_blte(ByteView bytes, const KeyStore* keys, Decoding decoding);

/// Decodes one frame (a mode byte and its data) that stands at `block_index` in its container.
CascResult<Bytes> decode_frame(ByteView frame, const KeyStore* keys, std::uint32_t block_index);

/// Whether the content is what its key promises. With zero-filled chunks that cannot be known, and counts as yes.
bool matches_content_key(const Decoded& decoded, const Key& content_key);

} // namespace veldra::casc
