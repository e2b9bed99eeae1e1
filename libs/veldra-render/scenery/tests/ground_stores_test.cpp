/*
 * Checks the stores that give ground height and water level by place: replacement by a newer
 * owner, removal, snapshots, and the change from world or model axes to engine ones. The blending
 * of ground colours is checked beside them.
 */
#include "veldra-formats/wmo/group.hpp"
#include "veldra-render/actors/testing/shapes.hpp"
#include "veldra-render/scenery/terrain_heights.hpp"
#include "veldra-render/scenery/water_levels.hpp"

#include <gtest/gtest.h>

namespace veldra::render {
namespace {

constexpr Entity first{1, 1};
constexpr Entity second{2, 1};

TEST(TerrainHeights, TheNewestTileAnswersAndASnapshotKeepsTheOld) {
    const Rect area{Vec2(-1), Vec2(1)};
    TerrainHeights heights;
    heights.insert(first, testing::flat_chunks(3));
    const TerrainHeights snapshot = heights;
    heights.insert(second, testing::flat_chunks(5));
    // The second tile has taken over these keys, so removing the first must not empty them.
    heights.remove(first);
    // Points on a diagonal, among them the chunk borders at minus one chunk size and 0, where
    // rounding may pick the neighbour's key.
    for (const float x : {-66.0f, -formats::terrain_chunk_size, 0.0f, 12.3f, 66.0f}) {
        EXPECT_EQ(terrain_ground_height(heights, x, -x), 5.0f) << x;
    }
    EXPECT_FALSE(terrain_ground_height(heights, 67, 0));

    const std::uint64_t stamp = terrain_area_stamp(heights, area);
    // The map's hold on the tile goes to the caller, which frees it where that costs no frame.
    const std::shared_ptr<const void> held = heights.remove(second);
    EXPECT_EQ(held.use_count(), 1);
    EXPECT_EQ(heights.remove(second), nullptr);
    // The stamp goes from 2, the second insert, to 4: removing the first tile was 3 and left these
    // slots alone.
    EXPECT_GT(terrain_area_stamp(heights, area), stamp);
    EXPECT_FALSE(terrain_ground_height(heights, 1, 1));
    EXPECT_EQ(terrain_ground_height(snapshot, 1, 1), 3.0f);
}

TEST(TerrainHeights, ColourMapsBlendLayersByTheirAlpha) {
    Bytes alpha(formats::alpha_map_size, 128);
    // The four texels of cell 1 on a 64-wide map; cell 0 keeps alpha 128.
    alpha[2] = alpha[3] = alpha[66] = alpha[67] = 0;
    const formats::TextureLayer layers[] = {{0, 0, std::nullopt}, {1, 0, alpha}};
    const std::uint32_t files[] = {70, 80};
    const ChunkColours map = blend_chunk_colour_map(layers, files, {{70, {200, 0, 0}}, {80, {0, 200, 0}}});
    EXPECT_EQ(map.dominant[0], 1);
    // 128 / 255 is 0.502, so red is 99.6 and green 100.4, both cut to whole numbers.
    EXPECT_EQ(map.rgb[0], (Rgb8{99, 100, 0}));
    EXPECT_EQ(map.dominant[1], 0);
    EXPECT_EQ(map.rgb[1], (Rgb8{200, 0, 0}));
}

TEST(WaterLevels, OwnersShareCellsAndAFarEdgeStaysOutOfTheNext) {
    WaterLevels levels;
    levels.insert(first, {Vec2(0), Vec2(2)}, 4);
    levels.insert(second, {{-0.5f, 0}, {0.5f, 1}}, 6);
    // An endless area must add nothing: the snapshot below finds only two entries at (1, 1).
    levels.insert(second, {Vec2(0), Vec2(infinity)}, 9);
    EXPECT_TRUE(levels.at(2, 1).empty());
    EXPECT_EQ(levels.at(-1, 1).size(), 1u);

    const WaterLevels snapshot = levels;
    levels.remove(first);
    ASSERT_EQ(levels.at(1, 1).size(), 1u);
    EXPECT_EQ(levels.at(1, 1)[0].level, 6);
    EXPECT_EQ(snapshot.at(1, 1).size(), 2u);
}

TEST(WaterLevels, WetCellsOfTerrainAndBuildingsLandInEngineSpace) {
    WaterLevels levels;
    formats::McnkChunk chunk;
    chunk.position = {100, 200, 0};
    insert_terrain_water(levels, first, chunk,
                         {.min_height = 7,
                          .max_height = 7,
                          .x = 2,
                          .width = 2,
                          .height = 1,
                          .exists = {false, true},
                          .vertex_heights = {}},
                         0);
    // Cells are about 4.17 wide: column 2 spans engine x -191.7 to -187.5 and is dry, column 3
    // runs on to -183.3.
    EXPECT_TRUE(levels.at(-191, -98).empty());
    ASSERT_EQ(levels.at(-185, -98).size(), 1u);
    EXPECT_EQ(levels.at(-185, -98)[0].level, 7);

    insert_wmo_water(levels, second, {3, 2, 2, 1, Vec3(0), {0, 1, 2, 3, 4, 5}, {0x0F, 0}},
                     Transform::from_xyz(0, 10, 0).matrix());
    EXPECT_TRUE(levels.at(-2, -1).empty());
    ASSERT_EQ(levels.at(-2, -7).size(), 1u);
    // The lift of 10 plus 5, the highest corner of the wet tile.
    EXPECT_EQ(levels.at(-2, -7)[0].level, 15);
}

} // namespace
} // namespace veldra::render
