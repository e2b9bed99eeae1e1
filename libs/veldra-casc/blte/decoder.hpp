#pragma once

#include "veldra-base/bytes.hpp"
#include "veldra-casc/blte/decoded.hpp"
#include "veldra-casc/blte/encryption.hpp"
#include "veldra-casc/error.hpp"
#include "veldra-casc/key.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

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

/// One entry of a container's chunk table.
struct ChunkSizes {
    std::uint32_t encoded_size;
    std::uint32_t decoded_size;
};

/// Decodes a BLTE container chunk by chunk, reading each chunk only when its content is wanted, so that neither the
/// container nor its content need ever be whole in memory. Decodes as `decode_blte` does.
class ChunkStream {
public:
    /// Gives exactly `count` bytes of the container from `offset` on.
    using Read = std::function<CascResult<Bytes>(std::uint64_t offset, std::size_t count)>;

    /// Reads the header of a container of `size` bytes. `keys` may be null, and must outlive the stream.
    static CascResult<ChunkStream> open(Read read, std::uint64_t size, const KeyStore* keys, Decoding decoding);

    /// The content of the next chunk; nothing after the last. A container without a chunk table is one chunk.
    CascResult<std::optional<Bytes>> next();

    /// The content's size as the chunk table declares it, or 0 when that is unknown or unbelievable. Only a hint.
    [[nodiscard]] std::size_t declared_size() const { return declared_size_; }

private:
    ChunkStream(Read read, std::uint64_t size, const KeyStore* keys, Decoding decoding)
        : read_(std::move(read)), size_(size), keys_(keys), decoding_(decoding) {}

    Read read_;
    std::uint64_t size_;
    const KeyStore* keys_;
    Decoding decoding_;
    std::vector<ChunkSizes> chunks_;
    bool whole_frame_ = false;
    std::uint32_t next_chunk_ = 0;
    std::uint64_t offset_ = 0; ///< Where the next chunk begins.
    std::size_t decoded_ = 0;
    std::size_t declared_size_ = 0;
};

/// Whether the content is what its key promises. With zero-filled chunks that cannot be known, and counts as yes.
bool matches_content_key(const Decoded& decoded, const Key& content_key);

} // namespace veldra::casc
