/*
 * Follows a captured picture on its way to a clip frame: the size it is captured at, the scaling
 * down to the clip's size, the JPEG encoding and the decoding back. The encoder's output is
 * checked twice, by walking the JPEG's own segments and by decoding it again. The last test runs
 * the whole path through `encode_clip_frame`, which gathers its results in a shared `TakeFrames`.
 */
#include "base/title_clips.hpp"
#include "showcase/clip_frames.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-base/testing/temp_folder.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace halvoria {
namespace {

/// The segment after the marker `FF code`, without its length, or nothing.
std::optional<Bytes> jpeg_segment(const Bytes& jpeg, std::uint8_t code) {
    // Starts behind the two-byte start marker and hops from segment to segment. The stored length
    // has its high byte first and counts its own two bytes but not the marker, so a length of 17
    // means 15 bytes of content and a hop of 19. The first segment with the code wins.
    for (std::size_t i = 2; i + 4 <= jpeg.size();) {
        if (jpeg[i] != 0xFF) return std::nullopt;
        const std::size_t length = jpeg[i + 2] << 8 | jpeg[i + 3];
        if (jpeg[i + 1] == code) return Bytes(jpeg.begin() + i + 4, jpeg.begin() + i + 2 + length);
        i += 2 + length;
    }
    return std::nullopt;
}

Bytes uniform(UVec2 size, std::array<std::uint8_t, 4> pixel) {
    Bytes pixels;
    for (std::size_t i = 0; i < std::size_t{size.x} * size.y; ++i)
        pixels.insert(pixels.end(), pixel.begin(), pixel.end());
    return pixels;
}

TEST(FilmSize, TakesTwoNumbersAmongOtherWords) {
    // A word counts only if all of it is a number: "1024x576" is one word and gives nothing, while
    // the lone signs in "- 640 + 360" are passed over. A number too large to hold is skipped like
    // any other word, so "99999999999 5 6" gives 5 and 6.
    const std::vector<std::pair<const char*, std::optional<UVec2>>> cases{
        {"1280 720", UVec2(1280, 720)},     {"  1280 \t 720  ", UVec2(1280, 720)}, {"+1024 576", UVec2(1024, 576)},
        {"abc 800 x 450", UVec2(800, 450)}, {"- 640 + 360", UVec2(640, 360)},      {"1024", std::nullopt},
        {"1024x576", std::nullopt},         {"99999999999 5 6", UVec2(5, 6)},
    };
    for (const auto& [text, size] : cases)
        EXPECT_EQ(film_size_of(text), size) << text;
}

TEST(FilmSize, FallsBackForNoSizeASideOfZeroOrOneBeyondTheDevice) {
    const std::vector<std::pair<std::optional<std::string>, UVec2>> cases{
        {std::nullopt, default_capture_size}, {"1280 720", UVec2(1280, 720)},     {"0 720", default_capture_size},
        {"1280 0", default_capture_size},     {"9000 720", default_capture_size},
    };
    for (const auto& [value, size] : cases) {
        // The variable lives for one round of the loop, so no case sees the value of the one
        // before.
        const ScopedEnv film_size("HALVORIA_FILM_SIZE", value);
        // 8192 stands for the longest side the device can draw, which is why 9000 falls back to
        // the default.
        EXPECT_EQ(film_capture_size(8192), size) << value.value_or("(unset)");
    }
}

TEST(FrameScaling, HalvesByAveragingAndLeavesOutAnOddEdge) {
    // A 3 x 2 picture: the 2 x 2 block holds 1, 2, 3, 3 in every channel; the third column is left out.
    const Bytes pixels{1, 1, 1, 1, 2, 2, 2, 2, 99, 99, 99, 99, 3, 3, 3, 3, 3, 3, 3, 3, 99, 99, 99, 99};
    // The sum is 1 + 2 + 3 + 3 = 9, and 9 / 4 is cut down to 2.
    EXPECT_EQ(halve_rgba(pixels, 3, 2), (Bytes{2, 2, 2, 2}));
}

TEST(FrameScaling, BoxResizeAveragesBlocksAndRepeatsWhenEnlarging) {
    // 3 x 1 to 2 x 1: columns {0} and {1, 2}.
    const Bytes row{10, 0, 0, 255, 20, 0, 0, 255, 31, 0, 0, 255};
    // Red of the second block is (20 + 31) / 2 = 25.5, cut down to 25. The blocks share no column
    // and leave none out, unlike the halving above.
    EXPECT_EQ(box_resize_rgba(row, {3, 1}, {2, 1}), (Bytes{10, 0, 0, 255, 25, 0, 0, 255}));

    // 2 x 1 to 4 x 1 repeats each pixel twice.
    const Bytes two{1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(box_resize_rgba(two, {2, 1}, {4, 1}), (Bytes{1, 2, 3, 4, 1, 2, 3, 4, 5, 6, 7, 8, 5, 6, 7, 8}));

    // A 1024 x 576 capture keeps a uniform colour everywhere, with blocks of 2 or 3 each way.
    const Bytes big = box_resize_rgba(uniform({1024, 576}, {40, 80, 120, 255}), {1024, 576}, clip_frame_size);
    EXPECT_EQ(big, uniform(clip_frame_size, {40, 80, 120, 255}));
}

TEST(FrameEncoding, WritesAFullColourBaselineJpegAtQuality86) {
    // The alpha of 0 is deliberate: the decoded pixel must come back opaque, with its colour not
    // darkened by the alpha.
    const auto jpeg = encode_jpeg(uniform(clip_frame_size, {200, 30, 60, 0}), clip_frame_size.x, clip_frame_size.y);
    ASSERT_TRUE(jpeg);
    const auto frame = jpeg_segment(*jpeg, 0xC0);
    ASSERT_TRUE(frame) << "baseline";
    // Precision, height, width, three components, each sampled 1 x 1.
    EXPECT_EQ((*frame)[1] << 8 | (*frame)[2], 208);
    EXPECT_EQ((*frame)[3] << 8 | (*frame)[4], 384);
    ASSERT_EQ((*frame)[5], 3);
    // Each component takes three bytes from byte 6 on: its id, its sampling and its table. 0x11
    // means 1 x 1, so colour is stored at the same resolution as brightness.
    for (int component = 0; component < 3; ++component)
        EXPECT_EQ((*frame)[6 + 3 * component + 1], 0x11) << component;

    const auto tables = jpeg_segment(*jpeg, 0xDB);
    ASSERT_TRUE(tables);
    // The luminance table is stored in zigzag order; these are the places of its first row.
    constexpr std::array<std::size_t, 8> first_row{0, 1, 5, 6, 14, 15, 27, 28};
    Bytes row;
    // Byte 0 of the segment holds the table's precision and number, so the values begin at byte 1.
    for (const std::size_t place : first_row)
        row.push_back((*tables)[1 + place]);
    // Quality 86 scales the customary luminance table to 200 - 2 * 86 = 28 percent, rounded to the
    // nearest whole number: 16 becomes 4.48 and so 4, 61 becomes 17.08 and so 17.
    EXPECT_EQ(row, (Bytes{4, 3, 3, 4, 7, 11, 14, 17}));
    EXPECT_TRUE(jpeg_segment(*jpeg, 0xE0)) << "JFIF";

    const auto decoded = decode_clip_frame(*jpeg);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixels[3], 255) << "alpha never reaches the file";
    EXPECT_NEAR(decoded->pixels[0], 200, 3);

    EXPECT_FALSE(encode_jpeg({}, 0, 208));
    EXPECT_FALSE(decode_clip_frame(Bytes{0xFF, 0xD8, 0xFF, 0x00}));
}

TEST(FrameDecoding, RefusesAFrameThatClaimsTooMuchMemory) {
    Bytes jpeg = *encode_jpeg(uniform({16, 16}, {1, 2, 3, 255}), 16, 16);
    EXPECT_TRUE(decode_clip_frame(jpeg));
    // 12000 x 12000 would take 576 MB; the frame header follows its marker, length and precision.
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            // Sizes are stored high byte first: 12000 is 46 * 256 + 224. Only the header changes
            // and the picture data stay those of 16 x 16, so the refusal must come from the
            // claimed size.
            jpeg[i + 5] = jpeg[i + 7] = 12000 >> 8;
            jpeg[i + 6] = jpeg[i + 8] = 12000 & 0xFF;
            break;
        }
    EXPECT_FALSE(decode_clip_frame(jpeg));
}

TEST(FrameEncoding, EveryCaptureAddsOneFrameAndAStillWhenAsked) {
    const TempFolder folder;
    auto frames = std::make_shared<TakeFrames>();
    const Path still = folder.path() / "Solo-010.jpg";
    encode_clip_frame({.still = still,
                       .pixels = uniform(default_capture_size, {10, 200, 10, 255}),
                       .size = default_capture_size,
                       .frames = frames,
                       .number = 10});
    encode_clip_frame(
        {.pixels = uniform({100, 50}, {10, 200, 10, 255}), .size = {100, 50}, .frames = frames, .number = 3});
    // 100 x 50 pixels need 20000 bytes, not 7. The empty answer keeps the number of results equal
    // to the number of captures, so whoever counts them does not wait for one that never comes.
    encode_clip_frame({.pixels = Bytes(7), .size = {100, 50}, .frames = frames, .number = 4});

    const auto encoded = frames->take_encoded();
    ASSERT_EQ(encoded.size(), 3u);
    EXPECT_EQ(encoded[0].number, 10u);
    const auto first = decode_clip_frame(encoded[0].jpeg);
    ASSERT_TRUE(first);
    EXPECT_EQ(UVec2(first->width, first->height), clip_frame_size);
    const auto enlarged = decode_clip_frame(encoded[1].jpeg);
    ASSERT_TRUE(enlarged);
    EXPECT_EQ(UVec2(enlarged->width, enlarged->height), clip_frame_size);
    EXPECT_TRUE(encoded[2].jpeg.empty()) << "a capture of the wrong length still answers, empty";

    // The still keeps the size of the capture; only the frame for the clip is scaled.
    const auto written = read_file(still);
    ASSERT_TRUE(written);
    const auto full = decode_clip_frame(*written);
    ASSERT_TRUE(full);
    EXPECT_EQ(UVec2(full->width, full->height), default_capture_size);
}

} // namespace
} // namespace halvoria
