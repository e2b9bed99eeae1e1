/*
 * Encodes one small gradient as PNG and JPEG and decodes it again, expecting PNG to be exact and
 * JPEG to be near. The same gradient serves the tests of piecewise output, colour sampling and
 * truncated files.
 */
#include <gtest/gtest.h>

#include "veldra-base/image_codec.hpp"

namespace veldra {
namespace {

/// Red grows to the right and green downwards, so that a flip or a swapped channel shows.
RgbaImage gradient() {
    RgbaImage image{.width = 48, .height = 32};
    for (std::uint32_t y = 0; y < image.height; ++y) {
        for (std::uint32_t x = 0; x < image.width; ++x) {
            // The largest values are 5 * 47 = 235 and 7 * 31 = 217, so nothing wraps in a byte.
            for (const std::uint32_t channel : {5 * x, 7 * y, 40u, 200u})
                image.pixels.push_back(static_cast<std::uint8_t>(channel));
        }
    }
    return image;
}

TEST(ImageCodec, PngIsExactAndJpegIsClose) {
    const RgbaImage image = gradient();
    EXPECT_EQ(decode_image(*encode_png(image)), image);

    const RgbaImage lossy = decode_image(*encode_jpeg(image, 95)).value();
    ASSERT_EQ(lossy.pixels.size(), image.pixels.size());
    // JPEG stores no alpha, so every fourth byte comes back as 255 instead of the gradient's 200.
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        ASSERT_NEAR(lossy.pixels[i], i % 4 == 3 ? 255 : image.pixels[i], 10) << i;
    }
}

TEST(ImageCodec, PngInPiecesIsTheSameFileAndStopsAtAPieceRefused) {
    const RgbaImage image = gradient();
    Bytes pieces;
    std::size_t piece_count = 0;
    ASSERT_TRUE(encode_png(image, [&](ByteView piece) {
        pieces.insert(pieces.end(), piece.begin(), piece.end());
        return ++piece_count > 0;
    }));
    EXPECT_GT(piece_count, 1u);
    EXPECT_EQ(pieces, *encode_png(image));

    std::size_t offered = 0;
    // The first piece is accepted and the second refused; a count of exactly 2 shows that nothing
    // is offered after a refusal.
    EXPECT_FALSE(encode_png(image, [&](ByteView) { return ++offered < 2; }));
    EXPECT_EQ(offered, 2u);
    // Two by two pixels of four bytes need 16, so 15 are refused.
    EXPECT_FALSE(encode_png({2, 2, Bytes(15)}, [](ByteView) { return true; }));
}

/// The sampling byte (horizontal and vertical factor) of the first component in the frame header.
int luma_sampling(const Bytes& jpeg) {
    // The walk starts after the two-byte start marker. A segment's length counts its own two bytes
    // but not the marker, hence the extra 2 in the step.
    for (std::size_t i = 2; i + 12 < jpeg.size(); i += 2 + (jpeg[i + 2] << 8 | jpeg[i + 3]))
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) return jpeg[i + 11];
    return -1;
}

TEST(ImageCodec, JpegColourIsHalvedUnlessAskedForInFull) {
    EXPECT_EQ(luma_sampling(*encode_jpeg(gradient(), 90)), 0x22);
    const Bytes full = *encode_jpeg(gradient(), 90, ChromaSampling::Full);
    EXPECT_EQ(luma_sampling(full), 0x11);
    EXPECT_EQ(decode_image(full)->width, 48u);
}

TEST(ImageCodec, DamagedInputIsAnError) {
    for (const Bytes& file : {*encode_png(gradient()), *encode_jpeg(gradient(), 95)}) {
        EXPECT_FALSE(decode_image(ByteView(file).first(20)));
        EXPECT_FALSE(decode_image(ByteView(file).first(file.size() - 40)));
    }
    EXPECT_FALSE(decode_jpeg({}));
    EXPECT_FALSE(encode_png({2, 2, Bytes(15)}));
}

} // namespace
} // namespace veldra
