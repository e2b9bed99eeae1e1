/*
 * Covers the way of a texture from file to image: the disk cache, the dropping of large levels,
 * the sharing of images, and the painting of character textures. Most inputs are built in memory,
 * with blank levels where only sizes matter; the cache and character tests write small files and
 * open an install on them. Expected pixels are worked out by hand, so a change in rounding,
 * filtering or layer order shows up as a changed byte.
 */
#include "veldra-base/testing/log_capture.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-render/models/compositing.hpp"
#include "veldra-render/models/models_plugin.hpp"
#include "veldra-render/models/shared_image.hpp"
#include "veldra-render/models/tests/model_fixture.hpp"

#include <gtest/gtest.h>

namespace veldra::render {
namespace {

// Makes zeroed levels of the exact byte size for the format and leaves the file id at its default,
// as for a texture that comes from no file.
DecodedTexture blank(TexelFormat format, UVec2 size, std::size_t levels) {
    DecodedTexture texture{.width = size.x, .height = size.y, .format = format};
    for (std::size_t level = 0; level < levels; ++level) {
        const UVec2 side = texture.level_size(level);
        texture.levels.emplace_back(formats::level_byte_size(format, side.x, side.y));
    }
    return texture;
}

TEST(Textures, TheCacheIsUsedWhenWholeAndRewrittenWhenNot) {
    TestData files;
    const std::uint32_t file = files.texture("red.blp", {1, 0, 0, 1});
    const Install install = files.open();
    const auto load = [&] { return load_blp_cached(install.storage(), install.texture_cache, file).value(); };
    const Path entry = *install.texture_cache / "textures" / fmt::format("{}.rgba", file);
    const DecodedTexture fresh = load();
    const Bytes whole = read_file(entry).value();

    // A well-formed entry of one 1x1 level whose pixel differs from the file's. Getting 7 back
    // proves that the entry was used and the file not decoded.
    const Bytes other = ByteWriter().u32(1).u32(1).u32(1).u32(7).take();
    replace_file(entry, other).value();
    EXPECT_EQ(load().levels, std::vector<Bytes>{Bytes({7, 0, 0, 0})});

    // In turn: too short for the 12-byte header, a header with zero levels, a last level one byte
    // short, one byte too many, and a level count far over the limit. Each must be refused,
    // decoded anew and written back as it was.
    for (const Bytes& damaged : {Bytes(11), Bytes(12), Bytes(whole.begin(), whole.end() - 1),
                                 ByteWriter().bytes(whole).u8(0).take(), Bytes(64, 0xFF)}) {
        replace_file(entry, damaged).value();
        EXPECT_EQ(load().levels, fresh.levels);
        EXPECT_EQ(read_file(entry).value(), whole);
    }

    replace_file(entry, other).value();
    // While recording, the valid but different entry must be passed over, so the file's own pixels
    // come back and not the 7.
    install.storage().start_recording();
    EXPECT_EQ(load().levels, fresh.levels);
    EXPECT_TRUE(load_texture_image(install.storage(), {}, 99).error().text().starts_with("FileDataID 99: "));
}

TEST(Textures, ImagesKeepWithinTheLimitsByDroppingLevels) {
    // With a limit of 256, the first case drops 1024 and 512. The second has a single level, which
    // is kept though too large. The third stops at 500, because 250 is not a multiple of 4 and
    // could not be the top of a compressed image.
    const std::tuple<DecodedTexture, UVec2, std::uint32_t> cases[] = {
        {blank(TexelFormat::Rgba8, {1024, 512}, 11), {256, 128}, 9},
        {blank(TexelFormat::Rgba8, {1024, 512}, 1), {1024, 512}, 1},
        {blank(TexelFormat::Bc1, {1000, 1000}, 10), {500, 500}, 9},
        {blank(TexelFormat::Bc3, {1024, 1024}, 11), {256, 256}, 9},
    };
    // The limit is shared by the whole process, so the old value is put back at the end.
    const std::uint32_t limit = max_texture_size.exchange(256);
    for (const bool supported : {false, true}) {
        bc_textures_supported = supported;
        for (const auto& [texture, size, levels] : cases) {
            const Image image = texture_to_image(texture);
            EXPECT_EQ(std::pair(image.size(), image.mip_count), std::pair(size, levels));
            EXPECT_EQ(image.format == PixelFormat::Rgba8, !supported || texture.format == TexelFormat::Rgba8);
            // The offset just past the last level is the total size, so no level is missing or
            // padded.
            EXPECT_EQ(image.pixels.size(), image.mip_offset(levels));
        }
    }
    max_texture_size = limit;
}

TEST(Textures, AFileIsOneImageForEachWrappingButAPaintedTextureIsItsOwn) {
    App app(RunMode::headless());
    app.add_plugin<ModelsPlugin>();
    DecodedTexture file = blank(TexelFormat::Rgba8, {4, 4}, 1);
    file.file = 7;
    DecodedTexture wrapping = file;
    wrapping.wrap_u = true;
    const DecodedTexture painted = blank(TexelFormat::Rgba8, {4, 4}, 1);
    app.world().run([&](SharedModelAssets& shared, Mut<Assets<Image>> images) {
        std::vector<Image> unused;
        const auto share = [&](const DecodedTexture& texture) {
            return shared_image(shared, images, texture_image(texture), &unused);
        };
        // Six calls are made in all: the file's image is made once and found twice, and the other
        // three each make a new one. That leaves two unused copies of 4 x 4 x 4 = 64 bytes.
        EXPECT_EQ(share(file), share(file));
        EXPECT_NE(share(file), share(wrapping));
        EXPECT_NE(share(painted), share(painted)) << "two characters' skins are two images";
        // The copies that found their image shared, whole, for their pixels to be freed elsewhere.
        ASSERT_EQ(unused.size(), 2u);
        for (const Image& copy : unused)
            EXPECT_EQ(copy.pixels.size(), 64u);
    });
}

TEST(Compositing, BlendsByEachMode) {
    const DecodedTexture source{.levels = {{204, 51, 0, 128}}, .width = 1, .height = 1};
    // Source alpha is 128/255, about 0.502. Red in mode 2 is 51 x 0.498 + 204 x 0.502 = 128; mode
    // 3 adds, 51 + 102 = 153; mode 4 mixes in the product 204 x 51 / 255 = 40.8, giving 46. Modes
    // 3 to 8 keep the picture's alpha of 100, and mode 15 gives the same as mode 2.
    const std::pair<std::uint32_t, Bytes> cases[] = {
        {1, {204, 51, 0, 128}},    {2, {128, 127, 51, 128}}, {3, {153, 230, 102, 100}},
        {4, {46, 122, 51, 100}},   {5, {66, 143, 51, 100}},  {6, {66, 189, 51, 100}},
        {7, {133, 209, 102, 100}}, {8, {112, 143, 51, 100}}, {15, {128, 127, 51, 128}},
    };
    for (const auto& [mode, expected] : cases) {
        Composite picture({1, 1});
        picture.pixels = {51, 204, 102, 100};
        blit_texture(picture, source, {0, 0, 1, 1}, LayerBlend{mode});
        EXPECT_EQ(picture.pixels, expected) << "mode " << mode;
    }
}

TEST(Compositing, StretchesTheSmallestLevelThatCoversAndCutsAtTheEdge) {
    DecodedTexture source = blank(TexelFormat::Rgba8, {8, 2}, 4);
    // Level 1 is 4x1, exactly the size of the target rectangle. The other levels stay zero, so
    // choosing one of them would show.
    source.levels[1] = {10, 0, 0, 0, 20, 0, 0, 0, 30, 0, 0, 0, 40, 0, 0, 0};
    Composite picture({3, 1});
    blit_texture(picture, source, {1, 0, 4, 1}, LayerBlend::Replace);
    // A rectangle that starts left of the picture paints nothing: cutting it instead would leave
    // 20, 30, 40.
    blit_texture(picture, source, {-1, 0, 4, 1}, LayerBlend::Replace);
    EXPECT_EQ(picture.pixels, Bytes({0, 0, 0, 0, 10, 0, 0, 0, 20, 0, 0, 0}));

    Composite wide({4, 1});
    // Stretching two pixels to four samples at pixel centres, at -0.25, 0.25, 0.75 and 1.25, with
    // the ends clamped: 0, 50, 150, 200. Each smaller level then averages pairs.
    blit_texture(wide, {.levels = {{0, 0, 0, 0, 200, 0, 0, 0}}, .width = 2, .height = 1}, {0, 0, 4, 1},
                 LayerBlend::None);
    const DecodedTexture chain = build_mip_chain(wide);
    EXPECT_EQ(chain.levels,
              (std::vector<Bytes>{
                  {0, 0, 0, 0, 50, 0, 0, 0, 150, 0, 0, 0, 200, 0, 0, 0}, {25, 0, 0, 0, 175, 0, 0, 0}, {100, 0, 0, 0}}));
}

TEST(Compositing, PaintsLayersInOrderAndClothesOverThem) {
    TestData files;
    const std::uint32_t red = files.texture("red.blp", {1, 0, 0, 1});
    const std::uint32_t green = files.texture("green.blp", {0, 1, 0, 1});
    const std::uint32_t blue = files.texture("blue.blp", {0, 0, 1, 1});
    const Install install = files.open();
    const data::ChrModelInfo layout{
        .layers = {{.targets = {1, 0}, .texture_type = 1, .layer = 0},
                   {.section_mask = 0b1110, .targets = {9, 2}, .texture_type = 1, .layer = 1}},
        .sections = {{1, {1, 0, 1, 1}}, {2, {2, 0, 1, 1}}},
        .layout_width = 3,
        .layout_height = 1};
    // Green is listed before red but belongs to the higher layer, so red must go down first. Mask
    // 0b1110 takes in sections 1 and 2, which leaves pixel 0 red; the blue clothing then covers
    // section 2. Nothing in the layout has target 7 or section 5.
    const CharacterPaint paint{{{2, green}, {1, red}, {7, blue}}, {{2, blue}, {5, 98}, {1, 99}}, green};

    const LogCapture log;
    const TextureOverrides textures = compose_character_textures(install.storage(), {}, layout, paint, "hero");
    EXPECT_EQ(textures.at(1)->levels[0], Bytes({255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255}));
    EXPECT_EQ(textures.at(1)->file, 0u);
    EXPECT_EQ(textures.at(2)->file, green);
    // The prefix matches both 98 and 99, so a count of one shows that 98, whose section is not in
    // the layout, is never loaded.
    EXPECT_EQ(log.count("hero: FileDataID 9"), 1);
}

} // namespace
} // namespace veldra::render
