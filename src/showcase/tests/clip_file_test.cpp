/*
 * Pins down how a clip is stored and loaded. Hand-written bytes fix the layout first, a four-byte
 * length with the least significant byte in front and then that many bytes of frame, and a round
 * trip then shows that writer and reader agree on it. The last test loads frames into slots of one
 * shared `TitleClips`, so its calls build on each other's state.
 */
#include "base/title_clips.hpp"
#include "showcase/clip_file.hpp"
#include "showcase/clip_frames.hpp"
#include "veldra-engine/assets/assets.hpp"
#include "veldra-engine/render/image.hpp"

#include <gtest/gtest.h>

namespace halvoria {
namespace {

TEST(ClipFile, ReadsHandWrittenFrames) {
    // Two frames, "ab" and "", and then three stray bytes.
    const Bytes file{2, 0, 0, 0, 'a', 'b', 0, 0, 0, 0, 9, 9, 9};
    const auto frames = read_clip(file);
    ASSERT_TRUE(frames);
    EXPECT_EQ(*frames, (std::vector<Bytes>{{'a', 'b'}, {}}));

    const auto empty_frame = read_clip(Bytes{0, 0, 0, 0});
    ASSERT_TRUE(empty_frame);
    EXPECT_EQ(*empty_frame, std::vector<Bytes>{Bytes{}}) << "four zero bytes are one empty frame";
}

TEST(ClipFile, RefusesDamagedFiles) {
    // Three stray bytes after the last frame are ignored, but a file without one whole frame is
    // refused, and so are four stray bytes, because they read as a length. The last length is
    // 0xFFFFFFFC, or 4294967292: adding the 4 bytes of the length itself in 32 bits would wrap to
    // 0 and look as if it fitted.
    const std::vector<std::pair<const char*, Bytes>> damaged{
        {"empty", {}},
        {"shorter than a length", {1, 0, 0}},
        {"frame runs past the end", {5, 0, 0, 0, 'a', 'b'}},
        {"stray length beyond the end", {1, 0, 0, 0, 'a', 0xFF, 0xFF, 0xFF, 0xFF}},
        {"length that would wrap", {0xFC, 0xFF, 0xFF, 0xFF, 'a', 'b', 'c', 'd'}},
    };
    for (const auto& [what, file] : damaged)
        EXPECT_FALSE(read_clip(file)) << what;
}

TEST(ClipFile, WritesWhatItReads) {
    const std::vector<Bytes> frames{{1, 2, 3}, {}, Bytes(300, 7)};
    const Bytes file = write_clip(frames);
    // Three lengths of 4 bytes and 3 + 0 + 300 bytes of frames make 315.
    EXPECT_EQ(file.size(), 3 * 4 + 303u);
    EXPECT_EQ((Bytes(file.begin(), file.begin() + 4)), (Bytes{3, 0, 0, 0}));
    EXPECT_EQ(read_clip(file), frames);
}

TEST(ClipFile, NamesFollowTheModesAndTheKeyIsStable) {
    EXPECT_EQ(clip_file_name(0), "Wettkampf.clip");
    EXPECT_EQ(clip_file_name(1), "Endlos.clip");
    EXPECT_EQ(clip_file_name(2), "Solo.clip");
    const std::string key = clip_cache_key();
    EXPECT_EQ(key.size(), 16u);
    EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(clip_cache_key(), key);
    EXPECT_FALSE(clip_cache_dir(nullptr));
}

TEST(ClipFile, OnlyTheCompetitionsMiddleFrameMakesThePoster) {
    Assets<Image> images;
    TitleClips clips;
    clips.poster = images.add(Image::filled(4, 4, Color::black));
    const Handle<Image> placeholder = clips.poster;

    const auto frame_of = [](std::uint8_t red) {
        Bytes pixels;
        for (std::size_t i = 0; i < std::size_t{clip_frame_size.x} * clip_frame_size.y; ++i)
            pixels.insert(pixels.end(), {red, 0, 0, 255});
        return *encode_jpeg(pixels, clip_frame_size.x, clip_frame_size.y);
    };
    load_clip_slot(clips, 1, {frame_of(250)}, images);
    EXPECT_EQ(clips.poster, placeholder);
    EXPECT_EQ(clips.slots[1].size(), 1u);

    load_clip_slot(clips, 0, {Bytes{1, 2, 3}}, images);
    EXPECT_EQ(clips.poster, placeholder) << "a frame that does not decode leaves the poster";
    EXPECT_EQ(clips.slots[0].size(), 1u) << "but is kept in the clip";

    // The middle is index 4 / 2 = 2, the one bright red frame here. JPEG does not keep colours
    // exactly, so the check below asks for more than 200 and not for 250.
    load_clip_slot(clips, 0, {frame_of(0), frame_of(0), frame_of(250), frame_of(0)}, images);
    ASSERT_NE(clips.poster, placeholder);
    const Image* poster = images.get(clips.poster);
    ASSERT_TRUE(poster);
    EXPECT_EQ(poster->size(), clip_frame_size);
    EXPECT_GT(poster->pixels[0], 200) << "frame 2 of 4 is the poster";
    EXPECT_EQ(clips.slots[0].size(), 4u);
}

} // namespace
} // namespace halvoria
