/*
 * Tests the byte-level helpers: reading and writing binary data, hex and base64, hashes, Ed25519
 * signatures, and compression. Expected values are mostly written out by hand or taken from known
 * vectors, so that an encoder and decoder that share a mistake do not pass by agreeing with each
 * other. Much of the rest feeds in damaged, short or oversized input and checks that it is
 * refused.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "veldra-base/base64.hpp"
#include "veldra-base/bytes.hpp"
#include "veldra-base/compression.hpp"
#include "veldra-base/crypto.hpp"
#include "veldra-base/fnv.hpp"
#include "veldra-base/math.hpp"
#include "veldra-base/siphash.hpp"

namespace veldra {
namespace {

// The largest 64-bit number: added to any offset but zero it wraps around, and as an output limit
// it is never reached.
constexpr std::uint64_t huge = ~std::uint64_t{0};

TEST(Bytes, WriterAndReaderAgreeWithHandWrittenBytes) {
    ByteWriter writer;
    // The u32 is a placeholder that patch() overwrites at the end. The fields before align() take
    // 4 + 3 + 2 = 9 bytes, so three zero bytes follow and the float starts at offset 12.
    writer.u32(0).u24_be(0x010203).c_string("a").align(4).f32(1.0f).uint_le(0x0504, 3).patch(0, four_cc("MD21"));
    ASSERT_EQ(to_hex(writer.view()), "4d443231"
                                     "010203"
                                     "6100"
                                     "000000"
                                     "0000803f"
                                     "040500");
    ByteReader reader(writer.view());
    EXPECT_EQ(reader.u32_be(), 0x4d443231U);
    EXPECT_EQ(reader.u24_be(), 0x010203U);
    EXPECT_EQ(reader.c_string(), "a");
    // The reader stands at 9, behind the string's closing zero, and has to step over the padding.
    reader.seek(12);
    EXPECT_EQ(reader.f32(), 1.0f);
    EXPECT_EQ(reader.uint_le(3), 0x0504U);
    EXPECT_TRUE(reader.ok() && reader.at_end());
}

TEST(Bytes, VectorsAreCopiedAsPlainData) {
    const std::vector<Vec3> points{{1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}};
    EXPECT_EQ(ByteReader(raw_bytes(points)).read_vector<Vec3>(2), points);
    // Offset 8 is the z of the first point, so the read runs across into the x of the second.
    EXPECT_EQ(read_at<Vec2>(raw_bytes(points), 8), Vec2(3.0f, 4.0f));
}

TEST(Bytes, AReadThatDoesNotFitFailsForGood) {
    const Bytes bytes{1, 2, 3};
    // Each of these asks for more than the three bytes hold: the string has no closing zero, and
    // 2^62 elements of four bytes make 2^64, which wraps to 0 in a 64-bit size.
    const std::array<void (*)(ByteReader&), 5> overreaches{
        [](ByteReader& reader) { reader.u32(); },
        [](ByteReader& reader) { reader.seek(4); },
        [](ByteReader& reader) { reader.skip(huge); },
        [](ByteReader& reader) { reader.c_string(); },
        [](ByteReader& reader) { reader.read_vector<std::uint32_t>(1ULL << 62); },
    };
    for (const auto overreach : overreaches) {
        ByteReader reader(bytes);
        overreach(reader);
        // A reader that had not failed would give 1 here, the first byte, for those steps that
        // consumed nothing.
        EXPECT_EQ(reader.u8(), 0);
        EXPECT_TRUE(reader.failed());
    }
    // 2 + huge wraps to 1, which a bounds check on the plain sum would let through.
    EXPECT_FALSE(slice(bytes, 2, huge));
    EXPECT_FALSE(read_at<std::uint16_t>(bytes, 2));
}

TEST(Encodings, HexAndBase64TakeOnlyWellFormedText) {
    EXPECT_EQ(from_hex("0aFf"), (Bytes{0x0a, 0xff}));
    // An odd length, a letter that is no hex digit, and a sign and a space that common number
    // parsers accept.
    for (const char* text : {"a", "0g", "-1", " 1"})
        EXPECT_FALSE(from_hex(text)) << text;

    for (const auto& [plain, coded] : {std::pair{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foobar", "Zm9vYmFy"}}) {
        EXPECT_EQ(to_base64(bytes_of(plain)), coded);
        EXPECT_EQ(from_base64(coded), to_bytes(plain));
    }
    // Here stand missing padding, a lone digit that holds only six bits, a space, padding without
    // data and the URL-safe alphabet. `Zh==` would decode to "f" like `Zg==`, but has a bit set
    // among those that carry no data.
    for (const char* text : {"Zg", "Zg=", "Zh==", "A===", "Zm 9", "====", "-_8="})
        EXPECT_FALSE(from_base64(text)) << text;
    // The bits split into 62, 63 and 60; the first two are the digits in which the alphabets
    // differ. This form goes without padding.
    EXPECT_EQ(to_base64(Bytes{0xfb, 0xff}, Base64::UrlSafe), "-_8");
    EXPECT_EQ(from_base64("-_8", Base64::UrlSafe), (Bytes{0xfb, 0xff}));
}

TEST(Hashes, MatchPublishedVectors) {
    EXPECT_EQ(fnv1a_64("foobar"), 0x85944171f73967e8U);
    EXPECT_EQ(Fnv1a32().add("foobar").value(), 0xbf9cf968U);
    EXPECT_EQ(siphash13(bytes_of("halvoria")), 0xedba85439d918fe3U);
    EXPECT_EQ(siphash13(bytes_of("a race to the summit")), 0x3ef0a795e1eba231U);
    EXPECT_EQ(to_hex(md5(bytes_of("abc"))), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(to_hex(sha256(bytes_of("abc"))), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

    // FIPS 180-2, the two-block message, fed in uneven pieces.
    Sha256Stream stream;
    // The message has 56 bytes, which leaves no room in a 64-byte block for the padding and the
    // length, so finish() has to process a second block.
    for (const std::string_view piece : {"abcdbcdecdefdefgef", "", "ghfghighijhijkijkljklmklmnlmnomnopnopq"})
        stream.add(bytes_of(piece));
    EXPECT_EQ(to_hex(stream.finish()), "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

TEST(Ed25519, AcceptsOnlyTheSignedMessage) {
    // RFC 8032, test 1.
    const auto secret = *array_from_hex<32>("9d68b2611d09c6f951f6cec145ff2f35cd9047342d34e1508eb9f3485dc22c1f");
    const Ed25519Key key = ed25519_public_key(secret);
    EXPECT_EQ(to_hex(key), "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");

    const ByteView message = bytes_of("release");
    const Ed25519Signature signature = ed25519_sign(secret, message);
    EXPECT_TRUE(ed25519_verify(key, message, signature));
    EXPECT_FALSE(ed25519_verify(key, bytes_of("relapse"), signature));
    // The signature is passed as a view, so a wrong length is possible at run time and has to be
    // refused.
    EXPECT_FALSE(ed25519_verify(key, message, ByteView(signature).first(63)));
    EXPECT_FALSE(ed25519_verify({}, message, signature));
}

TEST(Compression, DeflateKeepsToItsLimitAndReportsDamage) {
    const Bytes plain(200'000, 7);
    for (const auto format : {DeflateFormat::Raw, DeflateFormat::Zlib, DeflateFormat::Gzip}) {
        const Bytes stream = compress(format, plain);
        EXPECT_EQ(decompress(format, stream, plain.size()), plain);
        EXPECT_EQ(decompress(format, stream, plain.size() - 1).error(), DecompressError::TooLarge);
        // A prefix may stop early: the same stream that is too large for decompress() gives its
        // first three bytes here.
        EXPECT_EQ(decompress_prefix(format, stream, 3), Bytes(3, 7));
        // With zlib and gzip the missing bytes belong to the closing checksum or length, so the
        // data itself is complete and the stream must still count as truncated.
        EXPECT_EQ(decompress(format, ByteView(stream).first(stream.size() - 2), huge).error(),
                  DecompressError::Truncated);
        // Bytes of 0xff are wrong in each format: raw deflate reads a reserved block type, and
        // neither header starts that way.
        EXPECT_EQ(decompress(format, Bytes(32, 0xff), huge).error(), DecompressError::Corrupt);

        Bytes output(plain.size());
        EXPECT_EQ(decompress_into(format, stream, output), plain.size());
        EXPECT_EQ(output, plain);
        EXPECT_EQ(decompress_into(format, stream, std::span(output).first(9)).error(), DecompressError::TooLarge);
    }
    // A fixed stream tests decompress() apart from compress(), with a limit that exactly equals
    // the output.
    EXPECT_EQ(decompress(DeflateFormat::Zlib, *from_hex("789c4b4c4a0600024d0127"), 3), to_bytes("abc"));
}

TEST(Compression, ThreadsThatDecompressEndCleanly) {
    const Bytes plain(10'000, 3);
    const Bytes stream = compress(DeflateFormat::Zlib, plain);
    // Fresh threads in each round, so that whatever a thread keeps for decompression is also torn
    // down, 32 times in all.
    for (int round = 0; round < 8; ++round) {
        std::vector<std::thread> threads;
        threads.reserve(4);
        std::atomic<int> whole{0};
        for (int i = 0; i < 4; ++i) {
            threads.emplace_back([&] {
                Bytes output(plain.size());
                // The threads only count their successes; the check follows after the joins, when
                // the count is final.
                if (decompress_into(DeflateFormat::Zlib, stream, output) == plain.size() && output == plain) ++whole;
            });
        }
        for (auto& thread : threads)
            thread.join();
        EXPECT_EQ(whole, 4);
    }
}

TEST(Compression, Lz4NeedsRoomForTheWholeBlock) {
    const Bytes plain(1000, 7);
    Bytes output(plain.size());
    EXPECT_EQ(lz4_decompress_into(lz4_compress(plain), output), plain.size());
    EXPECT_EQ(output, plain);
    // One byte short of the 1000 needed.
    EXPECT_FALSE(lz4_decompress_into(lz4_compress(plain), std::span(output).first(999)));
}

} // namespace
} // namespace veldra
