#include <gtest/gtest.h>

#include "veldra-base/image_codec.hpp"

namespace veldra {
namespace {

/// Red grows to the right and green downwards, so that a flip or a swapped channel shows.
RgbaImage gradient() {
    RgbaImage image{.width = 48, .height = 32};
    for (std::uint8_t y = 0; y < image.height; ++y) {
        for (std::uint8_t x = 0; x < image.width; ++x) {
            for (const int channel : {5 * x, 7 * y, 40, 200})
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
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        ASSERT_NEAR(lossy.pixels[i], i % 4 == 3 ? 255 : image.pixels[i], 10) << i;
    }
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
