/*
 * Decodes BLTE data, either whole or chunk by chunk. A container is a header, perhaps a chunk
 * table, and frames; the first byte of a frame says whether its data is plain, compressed,
 * encrypted or another container, and the last two lead back into the same decoding one level
 * deeper. All levels append to one output buffer, whose size limit is checked before it grows. The
 * streaming form reads the table first, then gives each chunk a decoder of its own with the part
 * of the limit that earlier chunks left.
 */
#include "veldra-casc/blte/decoder.hpp"

#include "veldra-base/compression.hpp"
#include "veldra-base/crypto.hpp"
#include "veldra-base/text.hpp"
#include "veldra-base/try.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace veldra::casc {
namespace {

constexpr std::uint8_t chunk_table_format = 0x0F;
/// The magic and the header's size come first.
constexpr std::size_t table_start = 8;
// Two sizes of four bytes each and a digest of 16, which the reader steps over.
constexpr std::size_t chunk_record_size = 24;
constexpr std::size_t chunk_digest_size = 16;

/// The most that one encoded byte can stand for. A declared size beyond that is a lie, and sizes no allocation.
constexpr std::size_t max_deflate_ratio = 1032;
// A length byte in LZ4 adds at most 255 bytes to a run.
constexpr std::size_t max_lz4_ratio = 255;

/// The first guess at a zlib frame's content when no chunk table gives its size.
constexpr std::size_t usual_deflate_ratio = 4;

using Chunk = ChunkSizes;

/// Where a frame stands in its file.
struct FramePlace {
    // Goes into the nonce of an encrypted frame, so it must be the chunk's true position in its
    // container.
    std::uint32_t block_index = 0;
    std::size_t declared_size = 0; ///< Only a hint; 0 when unknown.
    int depth = 0;
};

std::unexpected<CascError> too_large() {
    return malformed("BLTE content too large");
}

std::unexpected<CascError> decompression_failed(std::string_view codec, DecompressError error) {
    return std::unexpected(CascError::decompression_failed(fmt::format("{}: {}", codec, to_string(error))));
}

CascResult<std::vector<Chunk>> read_chunk_table(ByteReader& reader) {
    const std::uint8_t format = reader.u8();
    const std::uint32_t count = reader.u24_be();
    if (reader.failed()) return malformed("BLTE chunk table too short");
    if (format != chunk_table_format) return malformed(fmt::format("unsupported BLTE table format: 0x{:02X}", format));
    // This check comes before the allocation, since the 24-bit count could ask for over 16 million
    // entries that the data does not hold.
    if (!reader.has(count, chunk_record_size)) return malformed("BLTE block descriptors truncated");
    std::vector<Chunk> chunks(count);
    for (Chunk& chunk : chunks) {
        // Initialisers in braces run from left to right, so the encoded size is read first, as it
        // is stored.
        chunk = {.encoded_size = reader.u32_be(), .decoded_size = reader.u32_be()};
        reader.skip(chunk_digest_size);
    }
    return chunks;
}

/// What the chunk table declares, or 0 when more than the container could hold.
std::size_t believable_size(std::span<const Chunk> table, std::size_t encoded_size) {
    // The sum cannot overflow 64 bits: there are fewer than 2^24 chunks of less than 2^32 bytes
    // each.
    std::size_t declared = 0;
    for (const Chunk& chunk : table)
        declared += chunk.decoded_size;
    // A container of 100 bytes can declare up to 103,200 bytes; with more, the result is 0 and
    // callers do without the hint.
    return declared <= std::min(encoded_size * max_deflate_ratio, max_decoded_size) ? declared : 0;
}

/// Decodes frames of any nesting straight into the one buffer of their file.
class FileDecoder {
public:
    /// Decodes to at most `limit` bytes.
    explicit FileDecoder(const KeyStore* keys, std::size_t limit = max_decoded_size) : keys_(keys), limit_(limit) {}

    CascResult<void> container(ByteView bytes, Decoding decoding, int depth) {
        ByteReader reader(bytes);
        const std::string_view magic = reader.text(4);
        const std::uint32_t header_size = reader.u32_be();
        if (reader.failed()) return malformed("BLTE data too short");
        if (magic != "BLTE") return std::unexpected(CascError::invalid_magic("BLTE", lossy_utf8(magic)));
        // A header size of zero means that there is no table: all the rest is a single frame, with
        // block index 0 and no declared size.
        if (header_size == 0) return frame(reader.rest(), {.depth = depth});

        VELDRA_TRY(const auto table, read_chunk_table(reader));
        // Only the outermost table speaks for the whole output. A nested one describes a part of
        // it.
        if (depth == 0) reserve_for(table, bytes.size());
        // The chunks begin where the header's size says, whatever the length of the table, so a
        // new reader starts there.
        return chunks(table, ByteReader(bytes, header_size), decoding, depth);
    }

    // Picks the decoder by the mode byte. Nested containers and decrypted data all come back
    // through here with a greater depth, so this one check bounds the recursion. Depth 8 still
    // passes and 9 fails. An empty frame is valid and adds nothing.
    CascResult<void> frame(ByteView bytes, FramePlace place) {
        if (place.depth > max_frame_depth) return malformed("BLTE frames nested too deeply");
        if (bytes.empty()) return {};
        const ByteView data = bytes.subspan(1);
        switch (const std::uint8_t mode = bytes.front()) {
        case 'N': return append(data);
        case 'Z': return zlib_frame(data, place.declared_size);
        case '4': return lz4_frame(data);
        // Strict inside, so that a missing key becomes the error of the entire outer chunk. That
        // chunk, whose size the outer table gives, is then what lenient decoding fills with zeros.
        case 'F': return container(data, Decoding::Strict, place.depth + 1);
        case 'E': return encrypted_frame(data, place);
        default: return malformed(fmt::format("unknown BLTE mode: 0x{:02X}", mode));
        }
    }

    /// Chunk `index` of a container, whose table gives it these sizes.
    CascResult<void> chunk(ByteView bytes, std::uint32_t index, const Chunk& sizes, Decoding decoding, int depth) {
        const std::size_t start = output_.size();
        auto decoded = frame(bytes, {index, sizes.decoded_size, depth});
        // Only a missing key is forgiven. Damaged data fails in lenient decoding too.
        if (!decoded && decoding == Decoding::Lenient &&
            decoded.error().kind() == CascError::Kind::EncryptionKeyMissing) {
            decoded = zero_fill(start, sizes);
        }
        return decoded;
    }

    // Moves the output out, so the decoder is spent afterwards.
    Decoded finish() { return {std::move(output_), skipped_}; }

private:
    // The difference cannot wrap below zero, because every step that grows the output is held to
    // this room first. A new step must do the same.
    [[nodiscard]] std::size_t room() const { return limit_ - output_.size(); }

    void reserve_for(std::span<const Chunk> table, std::size_t encoded_size) {
        output_.reserve(believable_size(table, encoded_size));
    }

    CascResult<void> chunks(std::span<const Chunk> table, ByteReader data, Decoding decoding, int depth) {
        for (std::uint32_t index = 0; index < table.size(); ++index) {
            const ByteView bytes = data.bytes(table[index].encoded_size);
            if (data.failed()) return malformed("BLTE block data truncated");
            VELDRA_CHECK(chunk(bytes, index, table[index], decoding, depth));
        }
        return {};
    }

    /// Starts over at `start`: a nested container may have decoded some chunks before it met the encrypted one.
    CascResult<void> zero_fill(std::size_t start, const Chunk& chunk) {
        // The cut comes before the check, because `room` must not count the bytes that are thrown
        // away.
        output_.resize(start);
        // The zeros have no data behind them, so the declared size must be one that real data
        // could reach: 10 encoded bytes may stand for 10,320 zeros at most.
        if (chunk.decoded_size > std::min(chunk.encoded_size * max_deflate_ratio, room())) return too_large();
        output_.resize(start + chunk.decoded_size);
        ++skipped_;
        return {};
    }

    CascResult<void> append(ByteView content) {
        if (content.size() > room()) return too_large();
        output_.insert(output_.end(), content.begin(), content.end());
        return {};
    }

    /// Lends `decompress` a space of `capacity` bytes at the end of the output, and keeps what it fills.
    template <class Decompress>
    std::expected<std::size_t, DecompressError> append_in_place(std::size_t capacity, Decompress decompress) {
        const std::size_t start = output_.size();
        output_.resize(start + capacity);
        const auto filled = decompress(std::span(output_).subspan(start));
        // A failure counts as 0 bytes filled, so the output shrinks back to `start` and the caller
        // can try another way.
        output_.resize(start + filled.value_or(0));
        return filled;
    }

    CascResult<void> zlib_frame(ByteView stream, std::size_t declared_size) {
        // Inflating into a buffer of known size is more than twice as fast as streaming.
        const std::size_t guess = declared_size != 0 ? declared_size : stream.size() * usual_deflate_ratio;
        // A stream of 1,000 bytes with no declared size gets a space of 4,000 bytes, or less if
        // the output has less room.
        const std::size_t capacity = std::min({guess, stream.size() * max_deflate_ratio, room()});
        if (append_in_place(capacity,
                            [&](auto space) { return decompress_into(DeflateFormat::Zlib, stream, space); })) {
            return {};
        }
        // Whatever made the attempt in place fail, a guess that was too small or damaged data,
        // this second one decides: it is bound only by the room left, and its error is the one
        // reported.
        const auto content = decompress(DeflateFormat::Zlib, stream, room());
        if (content) return append(*content);
        return content.error() == DecompressError::TooLarge ? too_large()
                                                            : decompression_failed("zlib", content.error());
    }

    // The data is a run of sub-blocks, each with its own two sizes, up to the end. Empty data
    // decodes to nothing.
    CascResult<void> lz4_frame(ByteView data) {
        for (ByteReader reader(data); !reader.at_end();) {
            VELDRA_CHECK(lz4_sub_block(reader));
        }
        return {};
    }

    CascResult<void> lz4_sub_block(ByteReader& reader) {
        const std::size_t decoded_size = reader.u32();
        const std::size_t encoded_size = reader.u32();
        if (reader.failed()) return malformed("LZ4: truncated sub-block header");
        // A sub-block that did not shrink is stored as it is: with both sizes 100, the next 100
        // bytes are copied.
        if (encoded_size >= decoded_size) {
            const ByteView stored = reader.bytes(decoded_size);
            if (reader.failed()) return malformed("LZ4: truncated uncompressed sub-block payload");
            return append(stored);
        }
        const ByteView block = reader.bytes(encoded_size);
        if (reader.failed()) return malformed("LZ4: truncated compressed sub-block payload");
        if (decoded_size > room()) return too_large();
        // The declared size is not trusted with memory: 10 encoded bytes that claim 1 MiB get a
        // space of 2,550 bytes.
        const auto filled = append_in_place(std::min(decoded_size, encoded_size * max_lz4_ratio),
                                            [&](auto space) { return lz4_decompress_into(block, space); });
        if (!filled) return decompression_failed("LZ4", filled.error());
        return {};
    }

    // The decrypted bytes are a frame again, with a mode byte of their own. Having no key store
    // gives the same kind of error as lacking one key, so lenient decoding treats both alike.
    CascResult<void> encrypted_frame(ByteView data, FramePlace place) {
        if (!keys_)
            return std::unexpected(CascError::encryption_key_missing("no keystore provided for encrypted block"));
        VELDRA_TRY(const auto decrypted, decrypt_frame(data, *keys_, place.block_index));
        return frame(decrypted, {.declared_size = place.declared_size, .depth = place.depth + 1});
    }

    const KeyStore* keys_;
    std::size_t limit_;
    Bytes output_;
    std::uint32_t skipped_ = 0;
};

} // namespace

CascResult<Decoded> decode_blte(ByteView bytes, const KeyStore* keys, Decoding decoding) {
    FileDecoder decoder(keys);
    VELDRA_CHECK(decoder.container(bytes, decoding, 0));
    return decoder.finish();
}

// Chunks are zero-filled only in lenient decoding, which a lone frame never uses, so the count of
// skipped chunks is 0 and can be dropped.
CascResult<Bytes> decode_frame(ByteView frame, const KeyStore* keys, std::uint32_t block_index) {
    FileDecoder decoder(keys);
    VELDRA_CHECK(decoder.frame(frame, {block_index}));
    return decoder.finish().bytes;
}

CascResult<ChunkStream> ChunkStream::open(Read read, std::uint64_t size, const KeyStore* keys, Decoding decoding) {
    ChunkStream stream(std::move(read), size, keys, decoding);
    // Twelve bytes hold the magic, the header's size, the table's format and the chunk count,
    // which is enough to know how much the second read must fetch.
    VELDRA_TRY(const Bytes start, stream.read_(0, std::min<std::uint64_t>(size, table_start + 4)));
    ByteReader reader(start);
    const std::string_view magic = reader.text(4);
    const std::uint32_t header_size = reader.u32_be();
    if (reader.failed()) return malformed("BLTE data too short");
    if (magic != "BLTE") return std::unexpected(CascError::invalid_magic("BLTE", lossy_utf8(magic)));
    if (header_size == 0) {
        stream.whole_frame_ = true;
        return stream;
    }
    // The table follows the first eight bytes, and the chunks follow the size that the header gives.
    reader.skip(1);
    const std::uint32_t count = reader.u24_be();
    Bytes header;
    if (!reader.failed()) {
        // Three chunks need 8 + 4 + 72 = 84 bytes. A count that goes beyond the container is cut
        // to its size here, and `read_chunk_table` then reports the missing records.
        VELDRA_TRY(header, stream.read_(0, std::min<std::uint64_t>(size, table_start + 4 + count * chunk_record_size)));
    }
    // If the container ends before its chunk count, the short start is passed on, so that
    // `read_chunk_table` gives the error.
    ByteReader table(reader.failed() ? start : header, table_start);
    VELDRA_TRY(stream.chunks_, read_chunk_table(table));
    stream.offset_ = header_size;
    stream.declared_size_ = believable_size(stream.chunks_, size);
    return stream;
}

// With a chunk table, the position moves on only after a chunk has decoded, so a call after a
// failure tries the same chunk again.
CascResult<std::optional<Bytes>> ChunkStream::next() {
    if (whole_frame_) {
        if (next_chunk_ > 0) return std::nullopt;
        ++next_chunk_;
        VELDRA_TRY(const Bytes frame, read_(table_start, size_ - table_start));
        FileDecoder decoder(keys_);
        VELDRA_CHECK(decoder.frame(frame, {}));
        return decoder.finish().bytes;
    }
    if (next_chunk_ == chunks_.size()) return std::nullopt;
    const Chunk& sizes = chunks_[next_chunk_];
    // The first test keeps the subtraction from wrapping when the header's size points past the
    // end.
    if (offset_ > size_ || size_ - offset_ < sizes.encoded_size) return malformed("BLTE block data truncated");
    VELDRA_TRY(const Bytes bytes, read_(offset_, sizes.encoded_size));
    // The limit is what earlier chunks have left, so the stream as a whole keeps to the same
    // maximum as `decode_blte`.
    FileDecoder decoder(keys_, max_decoded_size - decoded_);
    VELDRA_CHECK(decoder.chunk(bytes, next_chunk_, sizes, decoding_, 0));
    offset_ += sizes.encoded_size;
    ++next_chunk_;
    Bytes content = decoder.finish().bytes;
    decoded_ += content.size();
    return content;
}

bool matches_content_key(const Decoded& decoded, const Key& content_key) {
    return decoded.skipped > 0 || md5(decoded.bytes) == content_key;
}

} // namespace veldra::casc
