/*
 * Checks the stores behind the materials on the CPU, without comparing rendered pictures: the
 * arena that hands out blocks of a GPU buffer, the quad blocks laid out in it, bone palettes and
 * the animated looks of liquids. Arena edits stay on the CPU side as a dirty range until `upload`,
 * so the order of edits and uploads matters in these tests. Liquid textures load in the
 * background, so that test updates the app until they are there.
 */
#include "veldra-data/liquid.hpp"
#include "veldra-render/materials/bone_palette.hpp"
#include "veldra-render/materials/liquid_looks.hpp"
#include "veldra-render/materials/materials_plugin.hpp"
#include "veldra-render/materials/quads.hpp"
#include "veldra-render/models/tests/model_fixture.hpp"

#include <algorithm>
#include <set>

#include <gtest/gtest.h>

namespace veldra::render {
namespace {

TEST(GpuArena, ReusesBlocksOfTheSameSizeAndGrowsByDoubling) {
    Assets<StorageBuffer> buffers;
    GpuArena<std::uint8_t> arena(buffers, "test arena", 16);
    const StorageBuffer& buffer = *buffers.get(arena.buffer());
    const std::uint32_t first = arena.alloc_block(4);
    const std::uint32_t second = arena.alloc_block(4);
    arena.edit(first, 1)[0] = 7;
    arena.edit(second, 1)[0] = 9;
    arena.upload(buffers);
    EXPECT_FALSE(arena.dirty());

    // Freed neighbours are not merged: the 42 start at 8, after both blocks, and the next 4 reuse
    // the block freed last.
    arena.free_block(first, 4);
    arena.free_block(second, 4);
    EXPECT_EQ(arena.alloc_block(42), 8u);
    EXPECT_EQ(arena.alloc_block(4), second);
    // From the reused block at 4 to the end of the new one at 8 + 42. The first block is unchanged
    // since the upload and stays out.
    EXPECT_EQ(arena.dirty(), (ArenaBlocks::Range{4, 50}));
    // 60 to 64 lies beyond the 50 handed out.
    EXPECT_TRUE(arena.edit(60, 4).empty());

    arena.upload(buffers);
    // 16 doubles to 32 and then 64, the first size that holds 50.
    EXPECT_EQ(buffer.bytes().size(), 64u);
    EXPECT_EQ(buffer.bytes()[first], 7) << "growing keeps what was uploaded";
    EXPECT_EQ(buffer.bytes()[second], 0) << "a reused block is cleared";
}

TEST(QuadBlocks, HoldTheirLiveQuadsAndMeasureEveryCorner) {
    Assets<StorageBuffer> buffers;
    QuadArena arena(buffers, "test quads", 8);
    const std::uint32_t start = quad_block_alloc(arena, 3);
    // Axes that point down and left, and one of a zero that is negative: the box reaches as far on every side.
    const std::vector<Quad> quads{{.center = {1, 2, 3, 9}, .right = {-2, 0, 0.5f, 7}, .up = {0, -1, -0.0f, 5}},
                                  {.center = {-4, 0, 1, 0}, .right = {0.25f, 0, 0, 0}, .up = {0, 0, -3, 0}},
                                  {.center = {50, 50, 50, 0}}};
    write_quad_block(arena, start, 2, quads);
    const std::span<const Quad> block = arena.items().subspan(start, 3);
    EXPECT_EQ(block[0].center.x, 2.0f) << "the quads beyond the capacity are dropped";
    // Compared by bytes, so the fourth components and the sign of the negative zero must survive
    // as well.
    EXPECT_TRUE(std::ranges::equal(raw_bytes(block.subspan(1)), raw_bytes(std::span(quads).first(2))));

    // The reach on each side is the sum of the axes' absolute values. The first quad spans -1 to 3
    // in x, and the second -4.25 to -3.75 in x and -2 to 4 in z.
    const Aabb box = quad_corners_box(std::span(quads).first(2));
    EXPECT_EQ(box.min, Vec3(-4.25f, 0, -2));
    EXPECT_EQ(box.max, Vec3(3, 3, 4));
    EXPECT_TRUE(quad_corners_box({}).empty());
}

TEST(BonePalette, ASlotFollowsItsBoneMap) {
    const auto moved = [](float x) { return compose_matrix({x, 0, 0}, quat_identity, Vec3(2)); };
    const PaletteSlot slot{std::make_shared<const std::vector<Mat4>>(3, moved(1)), {2, 0, 7}};
    std::array<Mat4, 3> entries;
    // Entry 0 uses bone 2: its matrix is applied after the slot's own, so x is 30 + 2 x 1 = 32;
    // the other order would give 61. Bone 7 does not exist and gives the identity.
    fill_palette_slot(slot, std::array{moved(10), moved(20), moved(30)}, entries);
    EXPECT_EQ(entries[0][3].x, 32);
    EXPECT_EQ(entries[1][3].x, 12);
    EXPECT_EQ(entries[2], mat4_identity);
}

TEST(LiquidLooks, PlayTheFramesThatLoadAndFollowTheSky) {
    TestData files;
    files.texture("lake.1.blp", {1, 0, 0, 0.4f});
    files.texture("lake.2.blp", Vec4(1));
    files.texture("lake.4.blp", {0, 1, 0, 0.4f});
    const Install install = files.open("2.blp");

    App app(RunMode::headless(0.05));
    app.add_plugin<MaterialsPlugin>();
    auto& looks = app.world().edit_resource<LiquidLooks>();
    auto& materials = app.world().edit_resource<Assets<LiquidMaterial>>();
    const auto material_of = [&](std::uint8_t kind) -> const LiquidMaterial& {
        const data::LiquidTypeInfo type{.id = kind, .texture = "lake.%d.blp", .frame_count = 4, .sound_bank = kind};
        return *materials.get(liquid_material(looks, type, materials, install));
    };
    const LiquidMaterial &ocean = material_of(1), &slime = material_of(3);
    // Asking again for the same kind gives the same material.
    EXPECT_EQ(&material_of(1), &ocean);

    const auto frame_of = [&](const LiquidMaterial& liquid) {
        return *app.world().resource<Assets<Image>>().get(liquid.sparkle);
    };
    while (looks.materials[1].loading || looks.materials[3].loading)
        app.update();
    ASSERT_TRUE(ocean.sparkle && slime.sparkle);
    std::set<std::array<std::uint8_t, 4>> shown;
    for (int frame = 0; frame < 4; ++frame, app.update())
        shown.insert(frame_of(ocean).pixel(0, 0).to_srgb8());
    // Frame 3 has no file and the white frame 2 does not appear, so two of four remain. The
    // ocean's are premultiplied: 1 x 0.4 is 102 of 255.
    EXPECT_EQ(shown, (decltype(shown){{102, 0, 0, 102}, {0, 102, 0, 102}}));
    EXPECT_EQ(frame_of(slime).pixel(0, 0).r + frame_of(slime).pixel(0, 0).g, 1) << "not premultiplied";
    EXPECT_EQ(frame_of(ocean).sampler.address_u, AddressMode::Repeat);

    // The ocean takes the second look and other liquids the first, which is also kept for
    // materials made later, as kind 5 is here.
    refresh_water_looks(looks, materials, {.shallow = 0.1f}, {.shallow = 0.2f});
    EXPECT_EQ(ocean.params.look.shallow, 0.2f);
    EXPECT_EQ(ocean.params.sparkle_strength, 0.35f);
    EXPECT_EQ(material_of(5).params.look.shallow, 0.1f);
}

} // namespace
} // namespace veldra::render
