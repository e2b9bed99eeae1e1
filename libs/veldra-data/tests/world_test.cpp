/*
 * Covers what a place is made of: lights, maps, sound kits, area sounds and liquids. The table
 * tests show how rows are gathered, which defaults fill the gaps and how far a search climbs. Two
 * tests work on light sets built in place, to check the blending over time and distance by exact
 * numbers.
 */
#include "veldra-data/tests/table_fixture.hpp"

namespace veldra::data {
namespace {

using testing::ElementsAre;
using testing::Field;
using World = TableFixture;

TEST_F(World, ZoneLightsGatherTheirKeysAndFallBackOnTheDefaultLight) {
    // Row 1, on continent 0 with no position or reach, is the default light. Continent 5 has just
    // a local light and gets row 1 added; continent 6 has a default of its own and does not.
    table("Light", "ContinentID GameCoords GameFalloffEnd LightParamsID",
          "1 0 0.0,0,0 0.0 10,0; 2 5 1,2,3 50 11,12; 3 6 0,0,0 0 11,0");
    table("LightParams", "LightSkyboxID Glow WaterDeepAlpha", "11 4 0.5 0.25");
    // Color 16711731 is 0xFF0033, so red is 1 and blue 51 / 255 = 0.2. The fog distance is divided
    // by 36: 72 becomes 2. Time 2890 wraps around the day of 2880 to 10, which puts that key ahead
    // of 1440.
    table("LightData", "LightParamID Time DirectColor FogEnd", "1 11 1440 16711731 72.0; 2 11 2890 0 0; 3 10 0 0 0");
    EXPECT_FALSE(open().zone_lights(5).value().params.at(11).skybox) << "the skybox table is optional";
    table("LightSkybox", "SkyboxFileDataID Flags", "4 900 1");
    const GameData data = open();

    const LightSet set = data.zone_lights(5).value();
    EXPECT_THAT(set.lights, ElementsAre(ZoneLight{2, {11, 12}, {1, 2, 3}, 0, 50}, ZoneLight{1, {10}}));
    // Id 12 has neither parameters nor keys and is left out, although light 2 still lists it. Id
    // 10 has a key alone and gets default values for the rest.
    EXPECT_FALSE(set.params.contains(12));
    EXPECT_EQ(set.params.at(10), (LightParamsInfo{10, {LightKey()}}));
    const LightValues night{.water_deep_alpha = 0.25f, .glow = 0.5f};
    const LightValues noon{.water_deep_alpha = 0.25f, .direct = {1, 0, 0.2f}, .fog_end = 2, .glow = 0.5f};
    EXPECT_EQ(set.params.at(11), (LightParamsInfo{11, {{10, night}, {1440, noon}}, Skybox{900, 1}}));
    EXPECT_THAT(data.zone_lights(6)->lights, ElementsAre(Field(&ZoneLight::id, 3)));
}

TEST(Lights, KeysBlendAcrossMidnight) {
    // The gap over midnight runs from 2800 to 2980, which is 180 long. Time 0 lies 80 into it, so
    // the sun has come back to 80 / 180. At 1440 it has faded for 1340 of the 2700 between the
    // keys.
    const LightParamsInfo params{1, {{100, {.sun = glm::vec3(1)}}, {2800, {}}}};
    EXPECT_FLOAT_EQ(params.sample(0).sun.y, 80.0f / 180);
    EXPECT_FLOAT_EQ(params.sample(2880).sun.y, 80.0f / 180);
    EXPECT_FLOAT_EQ(params.sample(1440).sun.y, 1 - 1340.0f / 2700);
}

TEST(Lights, TheStrongestLocalLightHasTheLastWord) {
    // Light 2 fades between distances 10 and 20, light 3 between 2 and 12, both around the same
    // point. The glow equals the id, so a result shows the mix.
    LightSet set{.lights = {{1, {1}}, {2, {2}, {100, 0, 0}, 10, 20}, {3, {3}, {100, 0, 0}, 2, 12}}};
    for (const std::uint32_t id : {1, 2, 3})
        set.params[id] = {id, {{0, {.glow = static_cast<float>(id)}}}, Skybox{id}};

    // At 16 light 2 weighs (20 - 16) / 10 = 0.4, giving 1.4; the skybox cannot blend and changes
    // at one half. At 9 light 3 weighs 0.3 and light 2 weighs 1, so light 2 is applied last and
    // gives exactly 2. At 0 both weigh 1 and the later one wins.
    const std::tuple<float, float, std::uint32_t> cases[] = {
        {20, 1, 1}, {16, 1.4f, 1}, {15, 1.5f, 2}, {9, 2, 2}, {0, 3, 3},
    };
    for (const auto& [away, glow, skybox] : cases) {
        EXPECT_FLOAT_EQ(set.sample({100, away, 0}, 0, 9)->glow, glow) << away;
        EXPECT_EQ(set.params_at({100, away, 0}, 1)->file, skybox) << away;
    }

    set.params.erase(1);
    // Light 2 weighs just 0.2 here, but with the default's parameters gone it is used at full
    // strength.
    EXPECT_EQ(set.sample({100, 18, 0}, 0, 0)->glow, 2) << "nothing to blend with";
    EXPECT_FALSE(set.sample({}, 0, 0));
    EXPECT_FALSE(set.params_at({}, 0));
}

TEST_F(World, MapsAreFoundInAnyLetterCase) {
    table("Map", "Directory", "0 Lowland; 571 FarNorth");
    EXPECT_EQ(open().map_id("farnorth").value(), 571U);
    // Part of a directory name does not match.
    EXPECT_THAT(error_of(open().map_id("far")), testing::StartsWith("map directory 'far' not in the listfile"));
}

TEST_F(World, SoundKitsFillInWhatTheTablesLack) {
    table("SoundKit", "VolumeFloat", "1 0.5; 2 1");
    table("SoundKitEntry", "SoundKitID FileDataID Frequency", "1 1 50 -3; 2 9 51 1; 3 1 52 2");
    const GameData data = open();
    // The negative frequency becomes 0. The volume of 1 for each file and the 8 and 45 belong to
    // columns that the tables do not have. Entry 2 belongs to kit 9, which has no row of its own
    // and is therefore an error, while kit 2 without entries is merely silent.
    EXPECT_EQ(data.sound_kit(1).value(), (SoundKitInfo{1, {{50, 1, 0}, {52, 1, 2}}, 0.5f, 0, 8, 45, 0}));
    EXPECT_TRUE(data.sound_kit(2).value().files.empty());
    EXPECT_EQ(error_of(data.sound_kit(9)), "SoundKit has no row 9");
}

TEST_F(World, AnAreaInheritsSoundsFromThreeAncestors) {
    table("AreaTable", "ParentAreaID ZoneMusic AmbienceID", "1 0 7 8; 2 1 0 9; 3 2 0 0; 4 3 0 0; 5 4 0 0");
    table("ZoneMusic", "Sounds SilenceIntervalMax", "7 70,71 5000");
    table("SoundAmbience", "AmbienceID", "8 80,81; 9 0,91");
    const GameData data = open();
    // Music and ambience are looked up separately. Area 4 reaches area 1, its third ancestor, for
    // the music, but takes the ambience from the nearer area 2. The 180000 fills in for an
    // interval that the table lacks.
    EXPECT_EQ(data.zone_sounds(4).value(), (ZoneSounds{4, {70, 71}, {0, 91}, {180000, 5000}}));
    // Area 1 is now four steps away, so its music is out of reach.
    EXPECT_EQ(data.zone_sounds(5).value(), (ZoneSounds{5, {}, {0, 91}, {}}));
    EXPECT_EQ(data.zone_sounds(6).value(), ZoneSounds{6});
}

TEST_F(World, LiquidNumbersAreFormatsOrObjects) {
    // No table exists yet: 41 is returned as it is, whereas 42 and 43 below are looked up as
    // objects.
    EXPECT_EQ(open().liquid_object_type(41).value(), 41);
    table("LiquidObject", "LiquidTypeID", "42 1");
    table("LiquidType", "Name Texture FrameCountTexture SoundBank MaterialID",
          "1 Lava lava.blp 30 2 5; 2 Lake '' 0 0 6");
    table("LiquidMaterial", "LVF", "5 1");
    const GameData data = open();
    EXPECT_EQ(data.liquid_type(1).value(), (LiquidTypeInfo{1, "Lava", "lava.blp", 30, 2, 1}));
    // Material 6 has no row, which leaves the default format and no error.
    EXPECT_EQ(data.liquid_type(2).value(), (LiquidTypeInfo{2, "Lake"}));
    EXPECT_EQ(data.liquid_object_type(42).value(), 1);
    EXPECT_EQ(error_of(data.liquid_object_type(43)), "LiquidObject has no row 43");
}

} // namespace
} // namespace veldra::data
