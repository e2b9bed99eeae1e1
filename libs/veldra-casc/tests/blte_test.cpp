#include "standin/writers/blte.hpp"
#include "veldra-casc/blte/decoder.hpp"
#include "veldra-casc/tests/outcome.hpp"

#include <gmock/gmock.h>

#include <algorithm>

namespace veldra::casc {
namespace {

using namespace standin;
using testing::HasSubstr;

// Frames carry the name in little-endian order, so `010000000000ab00` in the hand-written cases
// means this key.
const TactKey known{0x00AB'0000'0000'0001, key_of(7)};
const TactKey unknown{0x00CD'0000'0000'0002, key_of(9)};
const KeyStore keys{{known.name, known.value}};

// The size that goes with the frame is that of the decoded text: "abc" gives 3, although its frame
// `4e 616263` has four bytes.
BlteChunk plain_chunk(std::string_view text) {
    return {write_blte_frame(bytes_of(text), BlteMode::Plain), text.size()};
}

struct Streamed {
    std::string outcome;
    // Stays 0 when decoding fails, because the error returns build a new `Streamed` from the
    // message alone.
    std::size_t longest_read = 0;
};

/// Decodes through a `ChunkStream`: the content or else the error, and the most that was read at once.
Streamed streamed(ByteView container, Decoding decoding) {
    Streamed result;
    // Does no range check of its own: the stream is told `container.size()` and has to ask within
    // it.
    const auto read = [&](std::uint64_t offset, std::size_t count) -> CascResult<Bytes> {
        result.longest_read = std::max(result.longest_read, count);
        const ByteView bytes = container.subspan(offset, count);
        return Bytes(bytes.begin(), bytes.end());
    };
    auto stream = ChunkStream::open(read, container.size(), &keys, decoding);
    if (!stream) return {stream.error().message()};
    for (;;) {
        auto piece = stream->next();
        if (!piece) return {piece.error().message()};
        // An empty optional is the end of the content, while a failure has already left through
        // the line above.
        if (!*piece) return result;
        result.outcome += text_of(**piece);
    }
}

// Set 1, vector 0 of the cipher's published 128-bit test vectors: the first and the last 64 of 512 bytes.
TEST(Salsa20, GivesThePublishedKeyStream) {
    Bytes stream(512);
    // The cipher is XORed into the buffer, so zero bytes come out as the bare key stream. 512
    // bytes are eight blocks of 64, and the last is right only if the block counter advances.
    apply_salsa20({0x80}, {}, stream);
    EXPECT_EQ(to_hex(ByteView(stream).first(64)), "4dfa5e481da23ea09a31022050859936da52fcee218005164f267cb65f5cfd7f"
                                                  "2b4f97e0ff16924a52df269515110a07f9e460bc65ef95da58f740b7d1dbb0aa");
    EXPECT_EQ(to_hex(ByteView(stream).last(64)), "b375703739daced4dd4059fd71c3c47fc2f9939670fad4a46066adcc6a564578"
                                                 "3308b90ffb72be04a6b147cbe38cc0c3b9267c296a92a7c69873f9f263be9703");
}

TEST(Blte, MixesTheBlockIndexIntoTheNonce) {
    // The IV 3 at block 3 gives the zero nonce, so "Nhi" is hidden under the published stream 4d fa 5e.
    const KeyStore published{{0x0807'0605'0403'0201, {0x80}}};
    // After `45` come the name size 08, the name in little-endian order, the IV size 04, the IV
    // and `53` for Salsa20. "Nhi" is 4e 68 69, and 4e^4d = 03, 68^fa = 92, 69^5e = 37. The
    // decrypted `N` is itself the mode letter of a plain frame, so "hi" is left.
    EXPECT_EQ(outcome(decode_frame(hex("45 08 0102030405060708 04 03000000 53 039237"), &published, 3)), "hi");
}

TEST(Blte, DecodesHandWrittenContainers) {
    const std::string digest(32, '0');
    // The second word is the header size, and zero means one frame without a table. Otherwise it
    // counts 8 bytes of magic and size, 4 of format and block count, and 24 for each block: 8 + 4
    // + 2 * 24 = 0x3c. An LZ4 sub-block gives its decoded size, then its encoded size. It is
    // stored when the second is not the smaller one, as with 2 and 9, and compressed when it is,
    // as with 14 and 10.
    const std::pair<std::string, std::string> cases[] = {
        {"424c5445 00000000", ""},
        {"424c5445 00000000 4e 616263", "abc"},
        {"424c5445 00000000 5a 789c4b4c4a0600024d0127", "abc"},
        {"424c5445 00000000 46 424c5445 00000000 4e 616263", "abc"},
        // A stored sub-block whose encoded size is no length, then one literal, a match of eight and five literals.
        {"424c5445 00000000 34 02000000 09000000 7879 0e000000 0a000000 1461 0100 50 6263646566", "xyaaaaaaaaabcdef"},
        // The decoded sizes are wrong, and must not matter.
        {"424c5445 0000003c 0f 000002 00000002 00000009" + digest + "0000000c 00000001" + digest +
             "4e 78 5a 789c4b4c4a0600024d0127",
         "xabc"},
        {"424c5445 000000", "Invalid format: BLTE data too short"},
        {"41424344 00000000", "Invalid magic: expected BLTE, found ABCD"},
        {"424c5445 00000024 0f 0000", "Invalid format: BLTE chunk table too short"},
        {"424c5445 00000024 0e 000001", "Invalid format: unsupported BLTE table format: 0x0E"},
        {"424c5445 00000024 0f ffffff", "Invalid format: BLTE block descriptors truncated"},
        {"424c5445 00000024 0f 000001 00000003 00000002" + digest + "4e78",
         "Invalid format: BLTE block data truncated"},
        {"424c5445 00000000 58", "Invalid format: unknown BLTE mode: 0x58"},
        {"424c5445 00000000 34 01000000 010000", "Invalid format: LZ4: truncated sub-block header"},
        {"424c5445 00000000 34 02000000 02000000 78", "Invalid format: LZ4: truncated uncompressed sub-block payload"},
        {"424c5445 00000000 34 09000000 02000000 78", "Invalid format: LZ4: truncated compressed sub-block payload"},
        {"424c5445 00000000 34 ffffffff 01000000 00", "Invalid format: BLTE content too large"},
        {"424c5445 00000000 45", "Invalid format: encryption header: empty"},
        {"424c5445 00000000 45 10", "Invalid format: encryption header: key name size 16, expected 8"},
        {"424c5445 00000000 45 08 010000000000ab00", "Invalid format: encryption header: truncated IV size"},
        {"424c5445 00000000 45 08 010000000000ab00 04 00000000",
         "Invalid format: encryption header: missing algorithm"},
        {"424c5445 00000000 45 08 020000000000ab00 04 00000000 41", "Encryption key missing: 0x00AB000000000002"},
        {"424c5445 00000000 45 08 010000000000ab00 04 00000000 41",
         "Invalid format: ARC4-encrypted BLTE blocks are not supported"},
    };
    for (const auto& [digits, expected] : cases) {
        EXPECT_EQ(outcome(decode_blte(hex(digits), &keys, Decoding::Strict)), expected) << digits;
        EXPECT_EQ(streamed(hex(digits), Decoding::Strict).outcome, expected) << digits;
    }
    // The last byte of the zlib checksum is 28 where the good stream above has 27. Only the start
    // of the message is compared, since the rest is zlib's own wording.
    EXPECT_THAT(outcome(decode_frame(hex("5a 789c4b4c4a0600024d0128"), &keys, 0)),
                HasSubstr("Decompression failed: zlib: "));
}

TEST(Blte, ReadsBackEveryStyle) {
    std::string content;
    for (int i = 0; content.size() < 200'000; ++i)
        content += std::to_string(i % 1000);
    for (const BlteMode mode : {BlteMode::Plain, BlteMode::Zlib, BlteMode::Lz4, BlteMode::Nested}) {
        for (const BlteStyle style : {BlteStyle{mode, 0}, BlteStyle{mode, 70'000}, BlteStyle{mode, 70'000, known}}) {
            const Bytes encoded = write_blte(bytes_of(content), style);
            // Compared inside `EXPECT_TRUE` so that a failure prints the mode letter and not
            // 200,000 characters.
            EXPECT_TRUE(outcome(decode_blte(encoded, &keys, Decoding::Strict)) == content) << static_cast<char>(mode);
            const Streamed chunk_by_chunk = streamed(encoded, Decoding::Strict);
            EXPECT_TRUE(chunk_by_chunk.outcome == content) << static_cast<char>(mode);
            // Never the whole container at once.
            if (style.chunk_size != 0) {
                // 200,000 characters in chunks of 70,000 make three chunks, so even the largest
                // stays below half. Without chunks the single frame has to be read whole.
                EXPECT_LT(chunk_by_chunk.longest_read, encoded.size() / 2);
            }
        }
    }
}

TEST(Blte, LenientDecodingZeroFillsOnlyWhatLacksAKey) {
    // Encrypted for block 1, which is the place it takes in both containers below.
    const Bytes secret = encrypt_blte_frame(plain_chunk("xyz").frame, unknown, 1);
    const Bytes inner = write_blte_container(std::vector{plain_chunk("half"), BlteChunk{secret, 3}});
    const Bytes nested = ByteWriter().text("F").bytes(inner).take();
    const Bytes file = write_blte_container(
        std::vector{plain_chunk("a"), BlteChunk{secret, 3}, BlteChunk{nested, 7}, plain_chunk("b")});

    const auto lenient = decode_blte(file, &keys, Decoding::Lenient);
    // The zeros are as long as the table says: 3 for the secret block and 7 for the nested one.
    // The readable "half" inside the nested block is lost with it, and `skipped` counts that block
    // once.
    EXPECT_EQ(outcome(lenient), "a" + std::string(10, '\0') + "b");
    EXPECT_EQ(lenient.value().skipped, 2u);
    EXPECT_EQ(outcome(decode_blte(file, &keys, Decoding::Strict)), "Encryption key missing: 0x00CD000000000002");
    EXPECT_EQ(streamed(file, Decoding::Lenient).outcome, outcome(lenient));
    EXPECT_EQ(streamed(file, Decoding::Strict).outcome, "Encryption key missing: 0x00CD000000000002");

    // The fill length comes from the table and not from the data, so the size limit has to hold
    // for skipped blocks too.
    const Bytes greedy = write_blte_container(std::vector{BlteChunk{secret, 500 << 20}});
    EXPECT_EQ(error_of(decode_blte(greedy, &keys, Decoding::Lenient)), "Invalid format: BLTE content too large");
    EXPECT_EQ(streamed(greedy, Decoding::Lenient).outcome, "Invalid format: BLTE content too large");
}

TEST(Blte, RefusesEndlessNesting) {
    Bytes nested = plain_chunk("x").frame;
    Bytes encrypted = nested;
    // At the check, `nested` has `depth` layers around "x", so exactly `max_frame_depth` layers
    // must still decode. The loop ends with one layer more, which must be refused for nested and
    // encrypted frames alike.
    for (int depth = 0; depth <= max_frame_depth; ++depth) {
        EXPECT_EQ(outcome(decode_frame(nested, &keys, 0)), "x");
        nested = ByteWriter().text("FBLTE").u32(0).bytes(nested).take();
        encrypted = encrypt_blte_frame(encrypted, known, 0);
    }
    for (const Bytes& frame : {nested, encrypted})
        EXPECT_EQ(outcome(decode_frame(frame, &keys, 0)), "Invalid format: BLTE frames nested too deeply");
}

TEST(Keyfile, ReadsKeysAndNeverQuotesOne) {
    const std::string value = "07070707070707070707070707070707";
    // Both lines name the same key, once in small letters and once with a plus sign and extra
    // zeros. The later value wins, or the result would not equal `keys`.
    const auto loaded = parse_keyfile("# comment\r\n\n 00ab000000000001 " + std::string(32, '0') + " note\n" +
                                      "+0000AB000000000001\t" + value);
    EXPECT_EQ(loaded.value(), keys);

    // A short word is quoted in the message, but text long enough to hold a key value becomes
    // `***`, even where it stands in the name's column.
    const std::pair<std::string, std::string> cases[] = {
        {"AB01", "invalid keyfile line: AB01"},
        {"AB01;" + value, "invalid keyfile line: ***"},
        {value + " AB01", "invalid key name '***': number too large to fit in target type"},
        {"0xAB " + value, "invalid key name '0xAB': invalid digit found in string"},
        {"AB01 " + value + "0", "invalid hex key value '***': Odd number of digits"},
        {"AB01 " + value.substr(2), "key value must be 16 bytes, got 15"},
    };
    for (const auto& [line, expected] : cases)
        EXPECT_EQ(error_of(parse_keyfile(line)), "Invalid format: " + expected);
}

} // namespace
} // namespace veldra::casc
