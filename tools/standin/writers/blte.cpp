/*
 * Wraps content in BLTE containers. write_blte cuts the content into pieces, turns each into a
 * frame that begins with its mode byte, encrypts the frame if the style has a key, and joins the
 * frames behind a table of their sizes and hashes. Nested frames call write_blte again for a
 * container of their own.
 */
#include "standin/writers/blte.hpp"

#include "veldra-base/compression.hpp"
#include "veldra-base/crypto.hpp"

#include <algorithm>
#include <vector>

namespace standin {

using namespace veldra;

namespace {

/// The fastest level: the installation is written far more often than it is kept.
constexpr int zlib_level = 1;
constexpr std::size_t lz4_sub_block_size = 64 << 10;
constexpr std::size_t nested_chunk_size = 32 << 10;

std::vector<ByteView> pieces_of(ByteView content, std::size_t piece_size) {
    std::vector<ByteView> pieces;
    for (std::size_t start = 0; start < content.size(); start += piece_size)
        pieces.push_back(content.subspan(start, std::min(piece_size, content.size() - start)));
    return pieces;
}

void write_lz4_sub_blocks(ByteWriter& out, ByteView content) {
    for (const ByteView piece : pieces_of(content, lz4_sub_block_size)) {
        const Bytes packed = lz4_compress(piece);
        // A piece that does not shrink is stored as it is; the two sizes written before it are
        // then equal, which tells the cases apart.
        const ByteView payload = packed.size() < piece.size() ? ByteView(packed) : piece;
        out.uint_le(piece.size(), 4).uint_le(payload.size(), 4).bytes(payload);
    }
}

} // namespace

Bytes write_blte_frame(ByteView content, BlteMode mode) {
    ByteWriter out;
    out.write(mode);
    switch (mode) {
    case BlteMode::Plain: out.bytes(content); break;
    case BlteMode::Zlib: out.bytes(compress(DeflateFormat::Zlib, content, zlib_level)); break;
    case BlteMode::Lz4: write_lz4_sub_blocks(out, content); break;
    // The inner style keeps the default mode, Zlib, and no key, so the nesting ends after one
    // level.
    case BlteMode::Nested: out.bytes(write_blte(content, {.chunk_size = nested_chunk_size})); break;
    }
    return out.take();
}

Bytes encrypt_blte_frame(ByteView frame, const TactKey& key, std::uint32_t block_index) {
    // Taken from the content, so that every run writes the same bytes.
    const std::uint32_t iv = ByteReader(md5(frame)).u32();
    Bytes payload = to_bytes(frame);
    // The block index changes the nonce but not the stored iv, so a frame decrypts only with the
    // index it was encrypted for, its position in the container.
    casc::apply_salsa20(key.value, std::bit_cast<casc::Salsa20Nonce>(std::uint64_t{iv ^ block_index}), payload);
    return ByteWriter()
        .text("E")
        .u8(sizeof key.name)
        .u64(key.name)
        .u8(sizeof iv)
        .u32(iv)
        .text("S")
        .bytes(payload)
        .take();
}

Bytes write_blte_container(std::span<const BlteChunk> chunks) {
    ByteWriter out;
    // The header size counts itself: 12 bytes up to the chunk count and 24 for each chunk (4 + 4 +
    // 16), so 60 for two chunks.
    out.text("BLTE").uint_be(12 + 24 * chunks.size(), 4).u8(0x0F).uint_be(chunks.size(), 3);
    for (const BlteChunk& chunk : chunks)
        out.uint_be(chunk.frame.size(), 4).uint_be(chunk.decoded_size, 4).write(md5(chunk.frame));
    for (const BlteChunk& chunk : chunks)
        out.bytes(chunk.frame);
    return out.take();
}

Bytes write_blte(ByteView content, const BlteStyle& style) {
    const auto frame_of = [&](ByteView piece, std::size_t index) {
        Bytes frame = write_blte_frame(piece, style.mode);
        return style.key ? encrypt_blte_frame(frame, *style.key, static_cast<std::uint32_t>(index)) : frame;
    };
    if (style.chunk_size == 0) return ByteWriter().text("BLTE").u32(0).bytes(frame_of(content, 0)).take();
    std::vector<BlteChunk> chunks;
    for (const ByteView piece : pieces_of(content, style.chunk_size))
        chunks.push_back({frame_of(piece, chunks.size()), piece.size()});
    return write_blte_container(chunks);
}

casc::Key encoded_key_of(ByteView container) {
    // The size field follows the four bytes of "BLTE". The table holds an MD5 of each frame, so
    // hashing the header alone still covers the content.
    const std::uint32_t header_size = ByteReader(container, 4).u32_be();
    return md5(header_size == 0 ? container : container.first(header_size));
}

} // namespace standin
