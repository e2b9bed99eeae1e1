/*
 * Checks the readers for buildings, terrain tiles, the map's tile list and its lights. Sample
 * scenes are written and parsed again, with the results compared to the description they came
 * from, and small files built by hand cover odd input such as indices out of range and lists cut
 * short. Chunk names are spelt as they lie in the file, back to front, so REVM stands for MVER.
 * The version chunk opens most of the hand-made files, and a tile's textures are parsed with the
 * alpha setting read from the map.
 */
#include "standin/writers/samples.hpp"
#include "veldra-formats/adt/lights.hpp"
#include "veldra-formats/adt/objects.hpp"
#include "veldra-formats/adt/terrain.hpp"
#include "veldra-formats/adt/textures.hpp"
#include "veldra-formats/tests/fixtures.hpp"
#include "veldra-formats/wmo/group.hpp"
#include "veldra-formats/wmo/root.hpp"

namespace veldra::formats {
namespace {

using standin::AlphaMaps;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::FieldsAre;
using ::testing::IsEmpty;
namespace samples = standin::samples;

constexpr standin::TileId tile{32, 32};
const Bytes version = chunk("REVM", words(17));

TEST(Wmo, SurvivesARoundTrip) {
    const auto files = write_building(samples::bathhouse(), 1, samples::counting_ids());
    // The root is the first file written, followed by its groups in the order in which the root
    // lists them.
    const WmoRoot root = WmoRoot::parse(files.at(0).bytes).value();
    EXPECT_THAT(root.group_file_ids, ElementsAre(files.at(1).file_id, files.at(2).file_id));
    EXPECT_EQ(root.bbox_max, Vec3(9, 5, 4));
    EXPECT_EQ(root.ambient_color, 0xFF0000FFu);
    EXPECT_THAT(root.doodad_sets.at(1), FieldsAre("Set_1", 1u, 1u));
    EXPECT_THAT(root.doodads.at(1), FieldsAre(quat_identity, 20u, Vec3(1, 2, 3), 1.0f));

    const WmoGroup yard = WmoGroup::parse(files[1].bytes).value();
    EXPECT_THAT(yard.batches, ElementsAre(FieldsAre(0u, 36u, 0), FieldsAre(36u, 36u, 1)));
    EXPECT_EQ(root.materials.at(1).texture1, 8u);
    // A batch of 36 indices is 12 triangles, so triangle 12 is the first of the second batch, and
    // triangle 24 lies past both batches.
    EXPECT_EQ(yard.triangle_materials.at(12).flags, 0x24);
    EXPECT_EQ(yard.triangle_materials.at(24).flags, 0x08);
    EXPECT_THAT(yard.colors, IsEmpty());
    EXPECT_EQ(yard.colors2.at(0)[3], 51);
    EXPECT_EQ(yard.liquid.value().heights, std::vector(6, 0.5f));
    EXPECT_EQ(wmo_liquid_type(root.flags, yard), 19u);
    EXPECT_THAT(WmoGroup::parse(files[2].bytes).value().colors.at(0), ElementsAre(0, 0, 255, 255));
}

TEST(Wmo, ReadsHandWrittenFiles) {
    // Two doodads of 40 bytes. The low 24 bits of the first word are an index into IDOM, so
    // 0xFF000001 is entry 1, file 9, while index 2 is past the end and gives 0. A rotation of
    // length 2 and one of zeros both come out as the identity.
    const Bytes doodads = Blank(80).at(0, 0xFF000001).at(28, 2.f).at(40, 2).bytes();
    // The header counts two groups, so the last two of the four IDs in DIFG are ignored.
    const WmoRoot root =
        WmoRoot::parse(joined({version, chunk("DHOM", words(0, 2)), chunk("DDOM", doodads), chunk("IDOM", words(8, 9)),
                               chunk("DIFG", words(1, 2, 3, 4)), chunk("TMOM", Blank(100).at(24, 5).bytes())}))
            .value();
    EXPECT_THAT(root.group_file_ids, ElementsAre(1, 2));
    EXPECT_THAT(root.materials, ElementsAre(::testing::Field(&WmoMaterial::texture2, 5u)));
    EXPECT_THAT(root.doodads,
                ElementsAre(FieldsAre(quat_identity, 9u, Vec3(0), 0.f), FieldsAre(quat_identity, 0u, Vec3(0), 0.f)));

    // The byte at 22 holds flag 2, which makes the 16-bit 300 at offset 10 the material instead of
    // the 7 in the byte after the flags.
    const Bytes batch = Blank(24).at(10, 300_u16, 6, 3_u16).at(22, 0x0702_u16).bytes();
    // Flag 0x4 announces one set of vertex colours, so the second VCOM is not taken as colors2. A
    // liquid of -1 by -1 counts as none.
    const Bytes data = joined({Blank(68).at(8, 0x4).bytes(), chunk("ABOM", batch), chunk("VCOM", words(1)),
                               chunk("VCOM", words(2)), chunk("QILM", Blank(64).at(0, -1, -1).bytes())});
    const WmoGroup group = WmoGroup::parse(joined({version, chunk("PGOM", data)})).value();
    EXPECT_THAT(group.batches, ElementsAre(FieldsAre(6u, 3u, 300)));
    EXPECT_EQ(group.colors.at(0)[0], 1);
    EXPECT_THAT(group.colors2, IsEmpty());
    EXPECT_FALSE(group.liquid);
}

TEST(Wmo, WorksOutTheLiquidType) {
    struct Case {
        std::uint32_t root_flags, group_flags, stored;
        Bytes tiles;
        std::uint32_t type;
    };
    // With root flag 4 the stored type is used as it is, without it one is added: 25 gives 25 or
    // 26. Low results map to fixed types, 1 to 13, 2 to 14 and 3 to 19. A stored 0 looks at the
    // tiles, where 0x0F means no liquid: the 0x02 after it becomes 3, hence 19. Group flag 0x80000
    // turns the last case from 13 into 14.
    const Case cases[] = {{4, 0, 25, {}, 25},         {0, 0, 25, {}, 26}, {4, 0, 2, {}, 14},
                          {0, 0, 2, {}, 19},          {4, 0, 1, {}, 13},  {0, 0, 0, {0x0F, 0x02}, 19},
                          {0, 0x80000, 0, {0x0F}, 14}};
    for (const Case& c : cases) {
        const WmoGroup group{
            .liquid = WmoLiquid{.tile_flags = c.tiles}, .flags = c.group_flags, .liquid_type = c.stored};
        EXPECT_EQ(wmo_liquid_type(c.root_flags, group), c.type) << c.stored;
    }
}

TEST(Adt, GroundAndWaterLieWhereTheyWereDescribed) {
    const standin::Terrain terrain = samples::shore();
    const AdtRoot root = AdtRoot::parse(write_tile_ground(terrain, tile)).value();
    // Sixteen chunks make a row, so 18 is row 1, column 2. It covers x from -33.3 to -66.7 and y
    // from -66.7 to -100.
    const McnkChunk& second_row = root.chunks.at(18);
    // The first four points lie in the four triangles round the centre of the chunk's first cell,
    // the last one in its last cell.
    for (const Vec2& at : {Vec2(-34, -68), Vec2(-37, -69), Vec2(-35, -67), Vec2(-35, -70.5f), Vec2(-66, -99)})
        EXPECT_NEAR(second_row.height_at(at.x, at.y).value(), terrain.height(at), 0.001f);
    EXPECT_THAT(second_row.normals, Each(CloseTo(normalize(Vec3(-0.1f, -0.02f, 1)))));
    // x = -30 is outside this chunk, while the next point is inside chunk 51, where a hole leaves
    // no ground.
    EXPECT_FALSE(second_row.height_at(-30, -70));
    EXPECT_FALSE(root.chunks.at(51).height_at(-101, -101));

    const LiquidInstance& shallows = root.liquids.at(0);
    ASSERT_EQ(std::tuple(shallows.x, shallows.y, shallows.width, shallows.height), std::tuple(0, 3, 8, 5));
    EXPECT_FALSE(shallows.exists[0]);
    EXPECT_TRUE(shallows.exists[7]);
    // A liquid of 8 by 5 cells has 9 * 6 = 54 corners.
    EXPECT_EQ(shallows.heights(0), std::vector(54, 8.0f));
}

TEST(Adt, EveryKindOfAlphaMapShowsThePaint) {
    standin::Terrain terrain = samples::shore();
    for (const AlphaMaps kind : {AlphaMaps::FourBit, AlphaMaps::EightBit, AlphaMaps::Compressed}) {
        terrain.alpha_maps = kind;
        const Wdt map = Wdt::parse(write_map(terrain, {{{1, 2}, {5, 6, 7}}})).value();
        // Tiles are stored in rows of 64, so tile (1, 2) is entry 2 * 64 + 1 = 129.
        EXPECT_THAT(map.tiles.at(129), FieldsAre(5u, 6u, 7u));
        const AdtTextures textures = AdtTextures::parse(write_tile_textures(terrain, tile), map.big_alpha()).value();
        EXPECT_THAT(textures.texture_scales, ElementsAre(0, 0, 2));
        EXPECT_THAT(textures.chunks.at(1), ElementsAre(FieldsAre(2u, 0u, std::nullopt)));
        const Bytes& alpha = textures.chunks[0].at(1).alpha.value();
        // The paint grows along a row and is full after 20 units, at about column 38. Four-bit
        // maps have steps of 17, so rounding can be off by 8.5, which the tolerance of 9 allows.
        for (std::size_t texel = 0; texel < alpha_map_size; ++texel)
            ASSERT_NEAR(alpha[texel], 255 * clamp01(texel % 64 / 63.0f * terrain_chunk_size / 20), 9) << texel;
    }
}

TEST(Adt, ObjectsAndLightsKeepTheirPlaces) {
    const AdtObjects objects = AdtObjects::parse(write_tile_objects(samples::shore(), tile)).value();
    ASSERT_EQ(objects.doodads.size(), 1u);
    // Stored positions count from the map's corner. Its middle is at 32 * 533.333 = 17066.666, so
    // this doodad lies 20 and 10 from it.
    EXPECT_THAT(objects.doodads[0],
                FieldsAre(::testing::VariantWith<std::uint32_t>(30u), CloseTo(Vec3(17086.666f, 5, 17076.666f)),
                          CloseTo(Vec3(0, 270, 0)), 1.5f, 0));
    EXPECT_EQ(std::get<std::string>(objects.wmos.at(0).file), "world/keep.wmo");
    EXPECT_EQ(objects.wmos[0].doodad_set, 2);

    const LgtFile lights = LgtFile::parse(write_map_lights(samples::shore())).value();
    // The last two numbers are the light's tile: y = -20 falls into 32, and x = -600 is more than
    // one tile of 533.3 further, so 33.
    EXPECT_THAT(lights.point_lights,
                ElementsAre(FieldsAre(std::nullopt, 1u, Vec3(1, 0, 0), Vec3(-600, -20, 5), 0.f, 10.f, 1.f, 32, 33)));
    EXPECT_EQ(lights.spot_lights.at(0).spot_values[5], 6.0f);
}

TEST(Adt, ReadsHandWrittenGround) {
    // 100 is the chunk's base height, to which the heights in TVCM are added. Offset 36 is height
    // 9, the centre of the first cell, after the nine corners of the first row.
    const Bytes ground = joined({Blank(128).at(60, 0x8000_u16).at(112, 100.f).bytes(),
                                 chunk("TVCM", Blank(40).at(0, 1.f).at(36, 5.f).bytes())});
    Blank water(80);
    // The second entry of the water table, at 12, belongs to chunk 1 and points to 24. The bytes
    // of 0x01050009 are x 9, y 0, width 5 and height 1; x and width are brought into the grid as 7
    // and 1.
    water.at(12, 24, 1).at(24, 5_u16, 0_u16, 1.f, 2.f, 0x01050009, 48, 52).at(48, 1, 1.f, 2.f, 1.f, 2.f);
    const AdtRoot root = AdtRoot::parse(joined({version, chunk("KNCM", ground), chunk("O2HM", water.bytes())})).value();

    const McnkChunk& land = root.chunks.at(0);
    // Bit 15 of the coarse mask covers the last 2 by 2 cells, so bits 6 and 7 of the last two
    // rows. Each cell has four triangles, so four cells take away 48 indices.
    EXPECT_EQ(land.holes, 0xC0C0ull << 48);
    EXPECT_EQ(land.triangle_indices().size(), 768u - 48);
    EXPECT_EQ(land.triangle_indices().front(), 9u);
    EXPECT_EQ(land.height_at(0, 0), 101.0f);
    EXPECT_EQ(land.height_at(-terrain_cell_size / 2, -terrain_cell_size / 2), 105.0f);

    LiquidInstance liquid = root.liquids.at(0);
    EXPECT_EQ(std::tuple(liquid.chunk, liquid.x, liquid.width), std::tuple(1u, 7, 1));
    EXPECT_THAT(liquid.heights(0), ElementsAre(1, 2, 1, 2));
    // Vertex format 2 has no heights, so the flat level 1 is used.
    EXPECT_THAT(liquid.heights(2), Each(1));
    // 5 is outside the range 1 to 2 given with the liquid, so the whole list is replaced by the
    // flat level.
    liquid.vertex_heights->back() = 5;
    EXPECT_THAT(liquid.heights(0), Each(1));
}

TEST(Adt, ReadsHandWrittenLayersMapsAndLights) {
    // Each layer is texture, flags, offset into LACM and one more word. 0x100 announces an alpha
    // map and 0x200 a compressed one; the base layer has no map in spite of its flag, and offset
    // 99 is past the data and gives zeros.
    const Bytes layers = joined({chunk("YLCM", words(0, 0x100, 0, 0, 1, 0x300, 1, 0, 2, 0x100, 0, 0, 3, 0x100, 99, 0)),
                                 chunk("LACM", {0x1F, 0x82, 0x7F, 0x03, 0x10})});
    const auto read = AdtTextures::parse(joined({version, chunk("KNCM", layers)}), false).value().chunks.at(0);
    EXPECT_FALSE(read.at(0).alpha);
    // From offset 1, 0x82 repeats 0x7F twice, and 0x03 copies three bytes, of which one, 0x10, is
    // left. The rest stays zero.
    EXPECT_EQ(read.at(1).alpha, Blank(4096).at(0, 0x107F7F).bytes());
    // Four-bit texels come low half first and are scaled by 17: 0x1F gives 255, then 17.
    EXPECT_EQ(read_at<std::uint16_t>(read.at(2).alpha.value(), 0), 17 << 8 | 255);
    EXPECT_EQ(read.at(3).alpha, Bytes(4096));

    const Wdt map =
        Wdt::parse(joined({version, chunk("DHPM", words(0x80)), chunk("DIAM", Blank(70).at(32, 1, 2, 3, 4).bytes())}))
            .value();
    EXPECT_TRUE(map.big_alpha());
    // An entry has eight words, of which the first, second and fourth are kept. The six bytes
    // after two whole entries are ignored.
    EXPECT_THAT(map.tiles, ElementsAre(FieldsAre(0u, 0u, 0u), FieldsAre(1u, 2u, 4u)));

    const Bytes old_light = chunk("2LPM", Blank(52).at(4, 0x10FF0000).at(48, 3_u16).bytes());
    const Bytes new_light = chunk("3LPM", Bytes(56));
    const auto both = LgtFile::parse(joined({old_light, new_light})).value().point_lights;
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].color, Vec3(1, 0, 0));
    EXPECT_EQ(both[0].mlta_index, 3);
    // An old light chunk that follows a new one is ignored, while in the other order both count.
    EXPECT_EQ(LgtFile::parse(joined({new_light, old_light})).value().point_lights.size(), 1u);
}

TEST(WorldFiles, NameWhatIsWrongWithThem) {
    EXPECT_EQ(error_of(WmoRoot::parse(to_bytes("XYZ"))), R"x(WMO: bad magic "XYZ", expected "MVER (REVM)")x");
    // One byte of the version is cut off, so it reads as 0.
    EXPECT_EQ(error_of(WmoRoot::parse(ByteView(version).first(11))), "WMO: unsupported version 0 (supported: 17)");
    EXPECT_EQ(error_of(WmoRoot::parse(joined({version, chunk("IGOM", Bytes(32))}))),
              "WMO: no GFID chunk: group files cannot be located by FileDataID");
    EXPECT_EQ(error_of(WmoGroup::parse(version)), "WMO: group file without MOGP");
    EXPECT_EQ(error_of(AdtRoot::parse(joined({version, chunk("KNCM", Bytes(127))}))),
              "ADT: truncated while reading MCNK header");

    // The chunk claims 0xFFFFFFFF bytes and has 32. The tile list makes do with what is there, one
    // entry, while the light file refuses it.
    const Bytes endless = joined({version, to_bytes("DIAM"), words(-1), Bytes(32)});
    EXPECT_EQ(Wdt::parse(endless).value().tiles.size(), 1u);
    EXPECT_EQ(error_of(LgtFile::parse(endless)), "lgt.wdt: truncated while reading a chunk");
}

} // namespace
} // namespace veldra::formats
