/*
 * Checks how a hero is framed for its picture. A skeleton gives a first size and from it a rough
 * camera; the outline found in the picture read back then gives a tighter frame, and two
 * read-backs that agree end the search. The same outline places the square portrait around the
 * head. The pictures here are plain opaque blocks, so every expected number can be worked out by
 * hand.
 */
#include "showcase/hero_framing.hpp"
#include "veldra-engine/render/image.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace halvoria {
namespace {

/// A studio read-back with an opaque block over the given rows and columns, inclusive.
Bytes studio_picture(std::uint32_t top, std::uint32_t bottom, std::uint32_t left, std::uint32_t right,
                     std::size_t padding = 0) {
    // The padding goes at the end of each row, as in read-backs whose rows are longer than their
    // pixels need.
    const std::size_t row_length = std::size_t{studio_width} * 4 + padding;
    Bytes pixels(row_length * studio_height, 0);
    for (std::uint32_t row = top; row <= bottom; ++row)
        for (std::uint32_t column = left; column <= right; ++column)
            pixels[row * row_length + column * 4 + 3] = 255;
    return pixels;
}

void expect_near(Vec3 got, Vec3 wanted) {
    // The expected positions are written to three decimals, so the comparison allows for their
    // rounding.
    EXPECT_NEAR(got.x, wanted.x, 2e-3f);
    EXPECT_NEAR(got.y, wanted.y, 2e-3f);
    EXPECT_NEAR(got.z, wanted.z, 2e-3f);
}

TEST(HeroFraming, CameraStandsBackUntilTheWholeFrameFillsThePicture) {
    const StudioView rough = rough_view({2.0f, 1.0f});
    expect_near(rough.position, {0.0f, -598.8f, 6.766f});
    EXPECT_NEAR(rough.direction.y, 0.0f, 1e-6f);

    const StudioView framed = framed_view({3.0f, 1.4f, 0.1f});
    // The frame's centre lies at x 0.1 and y -598.6, and the camera stands 0.15 lower than that,
    // which is why it has to look up.
    expect_near(framed.position, {0.1f, -598.75f, 5.639f});
    // It looks up at the centre of the frame.
    const Vec3 aim = framed.position + framed.direction * (framed.position.z / -framed.direction.z);
    expect_near(aim, {0.1f, -598.6f, 0.0f});

    // A wide creature is framed by its width.
    EXPECT_NEAR(rough_frame_height({1.0f, 3.0f}), 1.7f * 3.0f / 0.75f, 1e-5f);
}

TEST(HeroFraming, OutlineGivesATighterCentredFrame) {
    // The block covers rows 100 to 659, which is 560 of 720. Its columns 170 to 369 lie evenly
    // around the middle of 540, so the centre found below is 0 across.
    const std::optional<Outline> outline = find_outline(studio_picture(100, 659, 170, 369));
    ASSERT_TRUE(outline);
    EXPECT_EQ(outline->top, 100u);
    EXPECT_EQ(outline->bottom, 659u);
    EXPECT_FALSE(outline->touches_edge());

    const HeroFramed framing = outline_framing(*outline, {2.0f, 1.0f});
    EXPECT_NEAR(framing.frame_height, 3.5f, 1e-4f);
    EXPECT_NEAR(framing.centre_y, 1.31f, 1e-4f);
    EXPECT_NEAR(framing.centre_x, 0.0f, 1e-4f);

    // Padded rows are read by their own length.
    const std::optional<Outline> padded = find_outline(studio_picture(100, 659, 170, 369, 64));
    // If the padding were taken for pixels, each row would shift against the one before and the
    // sides would come out wrong.
    ASSERT_TRUE(padded);
    EXPECT_EQ(padded->left, 170u);
    EXPECT_EQ(padded->right, 369u);

    EXPECT_TRUE(find_outline(studio_picture(0, 719, 0, 539))->touches_edge());
}

TEST(HeroFraming, NoMeasurementFromShortPicturesOrSpecks) {
    Bytes short_picture = studio_picture(100, 659, 170, 369);
    // A single missing byte is enough to refuse the picture.
    short_picture.pop_back();
    EXPECT_FALSE(find_outline(short_picture));
    // Rows 300 to 307 are 8 rows, but the first and last are only 7 apart.
    EXPECT_FALSE(find_outline(studio_picture(300, 307, 10, 500))) << "fewer than 8 rows apart";
    EXPECT_FALSE(find_outline(Bytes(std::size_t{studio_width} * studio_height * 4, 0)));
}

TEST(HeroFraming, PictureSettlesWhenTwoReadbacksAgree) {
    EXPECT_TRUE(settled({3.50f, 1.2f, 0.0f}, {3.56f, 1.2f, 0.0f}));
    // A change of 0.06 in the frame's height still counts as the same picture, one of 0.10 does
    // not. The sideways centre is compared as well, and 0.08 is too much there.
    EXPECT_FALSE(settled({3.50f, 1.2f, 0.0f}, {3.60f, 1.2f, 0.0f}));
    EXPECT_FALSE(settled({3.50f, 1.2f, 0.0f}, {3.50f, 1.2f, 0.08f}));

    const HeroFramed fallback = fallback_framing({1.0f, 0.5f});
    EXPECT_NEAR(fallback.frame_height, 2.6f, 1e-5f);
    EXPECT_NEAR(fallback.centre_y, 1.196f, 1e-5f);
}

TEST(HeroFraming, PortraitIsASquareAroundTheHead) {
    const std::optional<Image> portrait = hero_portrait(studio_picture(100, 659, 170, 369));
    ASSERT_TRUE(portrait);
    // The side is 0.42 of the outline's height, cut down to whole pixels: 560 rows give 235.2 and
    // so 235, and the 720 rows further down give 302.4 and so 302.
    EXPECT_EQ(portrait->width, 235u);
    EXPECT_EQ(portrait->height, 235u);
    // The square starts 16 rows above the head and centres on column 269: its first 16 rows are empty.
    EXPECT_EQ(portrait->pixels[(15 * 235 + 117) * 4 + 3], 0);
    // Row 16 of the square is row 100 of the picture, the first of the hero, and column 117 is the
    // middle one, 152 + 117 = 269.
    EXPECT_EQ(portrait->pixels[(16 * 235 + 117) * 4 + 3], 255);
    EXPECT_EQ(portrait->pixels[(16 * 235 + 0) * 4 + 3], 0) << "column 152 lies left of the hero";

    // A hero at the top edge reaches outside the picture: those pixels stay transparent.
    const std::optional<Image> at_top = hero_portrait(studio_picture(0, 719, 0, 539));
    ASSERT_TRUE(at_top);
    EXPECT_EQ(at_top->width, 302u);
    EXPECT_EQ(at_top->pixels[3], 0);

    EXPECT_FALSE(hero_portrait(Bytes(std::size_t{studio_width} * studio_height * 4, 0)));
    EXPECT_FALSE(hero_portrait(Bytes(std::size_t{studio_width} * studio_height * 4 - 1, 255)));
}

TEST(HeroFraming, SkeletonSizeFromHeadAndShoulders) {
    // The first number of a bone says which key bone it is: 6 is the head, 2 and 3 are the
    // shoulders, and -1 is none of these. The unnamed bone is put higher than the head to tempt
    // the measurement.
    const std::vector<KeyBone> character{
        {-1, {0.0f, 0.0f, 2.0f}}, {6, {0.0f, 0.0f, 1.5f}}, {2, {0.3f, 0.2f, 1.3f}}, {3, {-0.3f, -0.2f, 1.3f}}};
    const std::optional<HeroSize> size = skeleton_size(character, 0, 1.0f, 2.0f);
    ASSERT_TRUE(size);
    EXPECT_NEAR(size->height, 1.14f * 1.5f * 2.0f, 1e-4f) << "the head, not the highest bone";
    // The shoulders are 0.6 apart in x and 0.4 in y, and both count, so a body that stands turned
    // keeps its width.
    EXPECT_NEAR(size->width, 2.1f * std::sqrt(0.36f + 0.16f) * 2.0f, 1e-4f);

    // A creature goes by its highest bone, and without shoulders its width follows its height, scaled once.
    const std::optional<HeroSize> creature = skeleton_size(character, 26, 2.0f, 1.0f);
    ASSERT_TRUE(creature);
    EXPECT_NEAR(creature->height, 1.06f * 2.0f * 2.0f, 1e-4f);
    const std::vector<KeyBone> no_shoulders{{-1, {0.0f, 0.0f, 2.0f}}};
    // The height comes to 1.06 * 2 * 2 = 4.24 and the width to 0.6 of that, 2.544. Applying the
    // scale to the width again would double it.
    EXPECT_NEAR(skeleton_size(no_shoulders, 26, 2.0f, 1.0f)->width, 0.6f * 1.06f * 2.0f * 2.0f, 1e-4f);

    EXPECT_FALSE(skeleton_size({}, 0, 1.0f, 1.0f)) << "no bones";
    EXPECT_FALSE(skeleton_size(no_shoulders, 0, 10.0f, 1.0f)) << "too tall to be a skeleton's height";

    // A height that is not a number takes the lower limit. It needs care because every comparison
    // with NaN is false, so a plain clamp would let it through.
    const HeroSize clamped = clamped_size({NAN, 9.0f});
    EXPECT_EQ(clamped.height, 0.6f);
    EXPECT_EQ(clamped.width, 6.0f);
}

} // namespace
} // namespace halvoria
