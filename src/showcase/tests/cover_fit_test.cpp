/*
 * Checks which part of a picture is shown when it has to cover a node of another shape.
 * `cover_crop` gives that part in the picture's own pixels, and `opaque_band` first finds the rows
 * that hold artwork, so that a title cover can be fitted to them alone.
 */
#include "showcase/cover_fit.hpp"
#include "veldra-engine/render/image.hpp"

#include <gtest/gtest.h>

namespace halvoria {
namespace {

void expect_rect(Rect got, Vec2 min, Vec2 max) {
    EXPECT_NEAR(got.min.x, min.x, 0.05f);
    EXPECT_NEAR(got.min.y, min.y, 0.05f);
    EXPECT_NEAR(got.max.x, max.x, 0.05f);
    EXPECT_NEAR(got.max.y, max.y, 0.05f);
}

TEST(CoverFit, CropsWhatSticksOutEvenly) {
    struct Case {
        Vec2 picture, node, min, max;
    };
    // 1920 x 1080 in a square keeps all 1080 rows and as many columns, so (1920 - 1080) / 2 = 420
    // columns go on each side.
    for (const Case& c :
         {Case{{1920, 1080}, {300, 300}, {420, 0}, {1500, 1080}}, Case{{1000, 500}, {100, 200}, {375, 0}, {625, 500}},
          Case{{400, 400}, {400, 100}, {0, 150}, {400, 250}}, Case{{800, 600}, {400, 300}, {0, 0}, {800, 600}}}) {
        SCOPED_TRACE(testing::Message() << c.picture.x << "x" << c.picture.y << " in " << c.node.x << "x" << c.node.y);
        expect_rect(cover_crop(c.picture, c.node), c.min, c.max);
    }
}

/// A picture whose rows in [from, to) are opaque and the others transparent.
Image banded(std::uint32_t width, std::uint32_t height, std::uint32_t from, std::uint32_t to) {
    std::vector<std::uint8_t> pixels(std::size_t{width} * height * 4, 0);
    for (std::uint32_t row = from; row < to; ++row)
        for (std::uint32_t column = 0; column < width; ++column)
            pixels[(row * width + column) * 4 + 3] = 255;
    return Image::rgba8(width, height, std::move(pixels));
}

TEST(CoverFit, TitleCoverFitsOnlyTheBandOfArtwork) {
    const Image picture = banded(1024, 768, 100, 668);
    const Band band = opaque_band(picture);
    EXPECT_EQ(band, (Band{101, 667}));
    // The band is 566 rows high, which at 16:9 asks for 1006.2 columns and leaves 8.9 on each
    // side. At 2560 x 1080 it would ask for 1341.6, more than the 1024 there are, so the full
    // width stays and 432 rows are taken around the band's centre, row 384.
    expect_rect(cover_crop({1024, 768}, band, {1920, 1080}), {8.9f, 101}, {1015.1f, 667});
    expect_rect(cover_crop({1024, 768}, band, {2560, 1080}), {0, 168}, {1024, 600});
}

TEST(CoverFit, BandEdgeCases) {
    EXPECT_EQ(opaque_band(banded(8, 10, 0, 10)), (Band{1, 9})) << "fully opaque";
    EXPECT_EQ(opaque_band(banded(8, 10, 0, 0)), (Band{1, 9})) << "nothing opaque";
    // Cutting a row at each end would leave nothing of two rows, so they stay whole.
    EXPECT_EQ(opaque_band(banded(8, 2, 0, 2)), (Band{0, 2})) << "too few rows to cut";
    EXPECT_EQ(opaque_band(banded(8, 3, 0, 3)), (Band{1, 2})) << "three rows keep the middle one";
    Image on_gpu = Image::render_target(64, 32);
    on_gpu.pixels.clear();
    EXPECT_EQ(opaque_band(on_gpu), (Band{0, 32}));
}

} // namespace
} // namespace halvoria
