/*
 * Joins small hand-written tables into creature displays, character models, customization parts
 * and item displays, and compares the results with whole expected structures. A fixture test
 * writes its tables first and then calls open(), whose handle does the lookups; a table written
 * later needs a new handle. The rows mix usable values with zeros, negatives and ids that lead
 * nowhere, so the results show which gaps get a default and which end in an error. The geoset
 * checks work on plain values and need no tables.
 */
#include "veldra-data/tests/table_fixture.hpp"

namespace veldra::data {
namespace {

using std::nullopt;
using testing::ElementsAre;
using testing::Field;
using testing::IsEmpty;
using testing::Pair;
using Figures = TableFixture;

// Display 3 exists but its model 11 does not, so the error names the table where the chain broke,
// not the one where the lookup began.
TEST_F(Figures, CreatureDisplay) {
    table("CreatureDisplayInfo", "ModelID CreatureModelScale TextureVariationFileDataID",
          "1 10 2.0 5,0,7; 2 10 -1 -5,6,0; 3 11 1 0");
    table("CreatureModelData", "FileDataID", "10 900");
    table("CreatureDisplayInfoGeosetData", "CreatureDisplayInfoID GeosetIndex GeosetValue", "1 1 300 2; 2 1 0 1");
    const GameData data = open();
    // GeosetIndex 300 comes back as 44, its low eight bits (300 - 256). Texture 0 means none, yet
    // it keeps its place, so 7 stays in the third slot.
    EXPECT_EQ(data.creature_display(1).value(), (CreatureDisplay{{{44, 2}, {0, 1}}, {5, nullopt, 7}, 1, 10, 900, 2}));
    // A scale of -1 reads as 1 and a texture id of -5 as none. A display without geoset rows has
    // an empty list, not an error.
    EXPECT_EQ(data.creature_display(2).value(), (CreatureDisplay{{}, {nullopt, 6, nullopt}, 2, 10, 900, 1}));
    EXPECT_EQ(error_of(data.creature_display(3)), "CreatureModelData has no row 11");
    EXPECT_EQ(error_of(data.creature_display(4)), "CreatureDisplayInfo has no row 4");
}

TEST_F(Figures, AnimationFallbacksLeaveOutThoseThatNameThemselves) {
    // Row 5 names itself and would never lead anywhere else, so it is dropped. Id 70000 is cut to
    // sixteen bits: 70000 - 65536 = 4464.
    table("AnimationData", "Fallback", "5 5; 6 4; 70000 0");
    EXPECT_EQ(open().animation_fallbacks().value(), (AnimationFallbacks{{6, 4}, {4464, 0}}));
}

TEST_F(Figures, CharacterModelSortsLayersOptionsAndChoices) {
    table("ChrRaceXChrModel", "ChrRacesID Sex ChrModelID", "1 1 0 8; 2 1 1 9; 3 2 0 8");
    table("ChrModel", "DisplayID CharComponentTextureLayoutID", "9 57 3");
    table("CharComponentTextureLayouts", "Width", "3 2048");
    table("CharComponentTextureSections", "CharComponentTextureLayoutID SectionType X Y Width Height",
          "1 3 5 0 0 1 1; 2 3 5 1 2 3 4; 3 4 6 0 0 1 1");
    // Layers 1 and 3 share the number 3 and must keep their row order behind layer -1. Row 4
    // belongs to layout 4 and must not show up.
    table("ChrModelTextureLayer", "CharComponentTextureLayoutsID Layer ChrModelTextureTargetID",
          "1 3 3 1,2; 2 3 -1 3,0; 3 3 3 4,0; 4 4 0 5,0");
    table("ChrCustomizationOption", "Name_lang ChrModelID OrderIndex", "20 Hair 9 1; 21 Bare 9 0; 22 Other 8 0");
    // Choices 50 and 30 tie on OrderIndex 1, so the lower id goes first and 40, with order 2,
    // comes last.
    table("ChrCustomizationChoice", "ChrCustomizationOptionID OrderIndex", "40 20 2; 50 20 1; 30 20 1; 60 22 0");
    const GameData data = open();

    // Race 1 and sex 1 lead to model 9 and through it to layout 3. Two sections there have type 5,
    // and the later row's rectangle is the one expected. The choices have no name column, which
    // gives empty names.
    const ChrModelInfo expected{
        .layers = {{.targets = {3, 0}, .layer = -1}, {.targets = {1, 2}, .layer = 3}, {.targets = {4, 0}, .layer = 3}},
        .options = {{"Bare", {}, 21, 0}, {"Hair", {{"", 30, 1}, {"", 50, 1}, {"", 40, 2}}, 20, 1}},
        .sections = {{5, {1, 2, 3, 4}}},
        .layout_width = 2048,
        .chr_model_id = 9,
        .race = 1,
        .sex = 1,
        .display_id = 57,
    };
    EXPECT_EQ(data.chr_model(1, 1).value(), expected);
    // Bare has no choices and so gets no entry; Hair gets 30, the first of its sorted choices.
    EXPECT_THAT(default_customization_choices(expected.options), ElementsAre(Pair(20, 30)));
    // The message writes race 2 and sex 1 as the single number 21. The next case does find a row,
    // but that row's model 8 is missing from ChrModel.
    EXPECT_EQ(error_of(data.chr_model(2, 1)), "ChrRaceXChrModel has no row 21");
    EXPECT_EQ(error_of(data.chr_model(1, 0)), "ChrModel has no row 8");
}

TEST_F(Figures, CustomizationElementsNeedTheirRelatedChoice) {
    // Row 1 needs choice 31 beside 30, and both are picked. Row 2 needs 32, which is not, so its
    // geoset and model 6 stay out. Row 3 has a related choice of 0, which asks for nothing.
    table("ChrCustomizationElement",
          "ChrCustomizationChoiceID RelatedChrCustomizationChoiceID ChrCustomizationGeosetID "
          "ChrCustomizationMaterialID ChrCustomizationSkinnedModelID",
          "1 30 31 1 1 0; 2 30 32 2 1 6; 3 31 0 9 2 7");
    table("ChrCustomizationGeoset", "GeosetType GeosetID", "1 13 2; 2 14 3");
    table("ChrCustomizationMaterial", "ChrModelTextureTargetID MaterialResourcesID", "1 10 70; 2 11 71");
    // Even an empty list of choices fails here, so the table is needed whether or not a material
    // is asked for.
    EXPECT_FALSE(open().customization_parts({})) << "the texture table is missing";
    table("TextureFileData", "MaterialResourcesID", "800 70; 801 70");
    const OptionChoice choices[] = {{1, 30}, {2, 31}, {3, 33}};
    // Element 3 adds just its model 7: geoset 9 has no row, and material 2 leads to resource 71,
    // which has no texture file. Both are passed over without an error. Resource 70 has two files,
    // and the first, 800, is taken.
    EXPECT_EQ(open().customization_parts(choices).value(), (CustomizationParts{{{13, 2}}, {{10, 800}}, {7}}));
}

TEST(Geosets, AGroupWithoutAChoiceShowsItsDefault) {
    // A code is the group times 100 plus the variant, so 1301 is variant 1 of group 13. Most
    // groups tried here default to variant 1, but group 32 defaults to 2 and group 17 shows
    // nothing.
    for (const std::uint16_t code : {0, 101, 1301, 3202})
        EXPECT_TRUE(geoset_visible({}, code)) << code;
    for (const std::uint16_t code : {1, 5, 100, 102, 1701, 3201})
        EXPECT_FALSE(geoset_visible({}, code)) << code;
    // A choice replaces its group's default, so 1302 shows and 1301 goes. Group 0 differs: code 0
    // stays visible beside the chosen 5.
    const GeosetChoice chosen[] = {{13, 2}, {0, 5}, {17, 1}};
    for (const std::uint16_t code : {0, 5, 1302, 1701})
        EXPECT_TRUE(geoset_visible(chosen, code)) << code;
    EXPECT_FALSE(geoset_visible(chosen, 1301));
}

TEST_F(Figures, ItemAppearanceTakesTheFirstOfTheLowestOrder) {
    table("Item", "InventoryType", "1 20; 2 2; 3 14; 4 1");
    // Item 1 has two rows of order 0, and the first leads through appearance 11 to display 101.
    // The row of order 2 comes first in the table but loses.
    table("ItemModifiedAppearance", "ItemID OrderIndex ItemAppearanceID", "1 1 2 10; 2 1 0 11; 3 1 0 12; 4 4 0 13");
    table("ItemAppearance", "ItemDisplayInfoID", "10 100; 11 101; 12 102");
    const GameData data = open();
    EXPECT_EQ(data.item_appearance(1).value(), (ItemAppearanceInfo{EquipSlot::Chest, 101}));
    // Item 2 does have a row, but its InventoryType 2 has no equipment slot, which is reported as
    // a missing wearable row.
    EXPECT_EQ(error_of(data.item_appearance(2)), "Item (wearable) has no row 2");
    EXPECT_EQ(error_of(data.item_appearance(3)), "ItemModifiedAppearance has no row 3");
    EXPECT_EQ(error_of(data.item_appearance(4)), "ItemAppearance has no row 13");
}

// Two item displays with their models, textures, effects and helmet rules, shared by the tests
// below. Display 1 is read as shoulders, helmet and shield, display 2 as legs and cape. The
// constructor runs before each test body, so a test can still damage a table before it calls
// open().
class Items : public TableFixture {
protected:
    Items() {
        table("ItemDisplayInfo",
              "ModelResourcesID ModelMaterialResourcesID ModelType GeosetGroup AttachmentGeosetGroup HelmetGeosetVis "
              "ItemVisual",
              "1 60,60 70,0 0,0 0,0,0,0 0 0,7 5; 2 0,60 71,70 0,1 1,0,2,0 2 0,0 0");
        table("ModelFileData", "ModelResourcesID", "900 60; 901 60");
        table("ComponentModelFileData", "PositionIndex", "900 0; 901 1");
        table("TextureFileData", "MaterialResourcesID", "800 70; 801 70; 802 70; 810 71");
        // File 802 has no row here on purpose: a texture without one counts as neutral, as does
        // 801 with race 0 and gender 2.
        table("ComponentTextureFileData", "RaceID GenderIndex", "800 1 0; 801 0 2; 810 3 1");
        table("ItemDisplayInfoMaterialRes", "ItemDisplayInfoID ComponentSection MaterialResourcesID",
              "1 2 3 71; 2 2 4 99");
        table("ItemVisualsXEffect", "ItemVisualsID DisplayWeaponSubclassID AttachmentID AttachmentModelFileID Scale",
              "1 5 -1 2 950 0.0; 2 5 3 1 951 1; 3 6 3 1 952 1");
        table("ItemVisuals", "ModelFileID", "6 0,0,960,0,0");
        table("HelmetGeosetData", "HelmetGeosetVisDataID RaceID RaceBitSelection HideGeosetGroup",
              "1 7 1 0 1; 2 7 2 0 2; 3 7 2 1 3; 4 8 1 0 4");
    }
};

TEST_F(Items, TheTextureThatSuitsTheWearerWins) {
    const GameData data = open();
    EXPECT_EQ(data.material_texture(70, 1, 0).value(), 800U);
    EXPECT_EQ(data.material_texture(70, 1, 1).value(), 802U) << "the later of two neutral files";
    EXPECT_EQ(data.material_texture(71, 1, 0).value(), 810U) << "the only file, though made for another";
    // A resource without files is an empty value and not an error.
    EXPECT_EQ(data.material_texture(72, 1, 0).value(), nullopt);
}

TEST_F(Items, TheSlotDecidesWhatADisplayDoes) {
    const GameData data = open();
    // Effect row 1 gives this: attachment 2 becomes the zero-based 1, and a scale of 0 becomes 1.
    // Row 2 is for weapon subclass 3 and stays out.
    const std::vector<ItemVisualEffect> glow{{1, 950, 1}};
    EXPECT_EQ(data.item_display(EquipSlot::Shoulders, 1, 1, 0).value(),
              (ItemDisplay{.attached = {{glow, 800, 900, 6}, {glow, nullopt, 901, 5}}}));
    // GeosetGroup 1,0,2 belongs to groups 11, 9 and 13. Each value that is not 0 gives its value
    // plus one, hence {11, 2} and {13, 3}. The collection's codes are built alike from
    // AttachmentGeosetGroup: 1100 + 2 + 1 = 1103, while the absent values count as 0 and give 901
    // and 1301. Section 4 is dropped because material 99 has no file.
    EXPECT_EQ(data.item_display(EquipSlot::Legs, 2, 1, 0).value(),
              (ItemDisplay{.collections = {{{1103, 901, 1301}, 800, 901}},
                           .geosets = {{11, 2}, {13, 3}},
                           .section_textures = {{3, 810}}}));
    EXPECT_EQ(data.item_display(EquipSlot::Back, 2, 1, 0)->cape_texture, 810U);
    EXPECT_THAT(data.item_display(EquipSlot::Head, 1, 1, 0)->hidden_geoset_groups, IsEmpty());
    // Sex 1 selects the second HelmetGeosetVis, 7; sex 0 selects 0, which hides nothing. Row 1
    // matches by RaceID. Row 3 names race 2, but its RaceBitSelection of 1 covers race 1 as well.
    EXPECT_THAT(data.item_display(EquipSlot::Head, 1, 1, 1)->hidden_geoset_groups, ElementsAre(1, 3));
    // Visual 6 has just a row for a weapon subclass, so the effects come from ItemVisuals, where
    // 960 stands at index 2.
    EXPECT_THAT(data.item_visual_effects(6).value(), ElementsAre(ItemVisualEffect{2, 960, 1}));
    EXPECT_THAT(data.item_model_files(2)->files, ElementsAre(ItemModelFile{900, 800}));
}

TEST_F(Items, OnlySectionTexturesAreWorthFailingFor) {
    // Without a path the file is no longer in the listfile, so any lookup of the table fails
    // although its bytes are intact.
    files["TextureFileData"].path.clear();
    files["ItemVisualsXEffect"].path.clear();
    const GameData data = open();
    EXPECT_THAT(data.item_display(EquipSlot::Shield, 1, 1, 0).value().attached,
                testing::Each(Field(&AttachedItemModel::texture, nullopt)));
    EXPECT_THAT(data.item_model_files(2).value().files, ElementsAre(ItemModelFile{900, nullopt}));
    // The same missing texture table is fatal here, because display 2 has section textures to
    // resolve for the legs.
    EXPECT_FALSE(data.item_display(EquipSlot::Legs, 2, 1, 0));
}

} // namespace
} // namespace veldra::data
