/*
 * Describes the client tables in short column lists and expands each into a definition text, a
 * parsed layout, defaults and a storage style. The four group functions below hold the lists, and
 * `schema` does the expanding. `table_schemas` joins the groups once and keeps them for the rest
 * of the run, and `table_schema` and `TableSchema::field` look up a table or a column by its exact
 * name and throw if there is none. `TableSet` checks rows against the result, and `add_tables`
 * writes one file for each entry.
 */
#include "standin/content/tables_schema.hpp"

#include "standin/content/content.hpp"
#include "veldra-base/fnv.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-base/text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace standin {
namespace {

using namespace veldra;
using namespace veldra::formats;

/// `columns` are field lines of a definition, with three short cuts:
/// - A column with a size is an integer, one that ends in `:text` a text, any other a float.
/// - `=value` gives a default other than 0.
/// - `$parent$` is the relation that lies beside the records; the ID lies there too unless a column is `$id$`.
///
/// Integers are no wider than a player's installation has them, so that any row can be written in its layouts too.
TableSchema schema(std::string_view name, const Db2Style& style, std::string_view columns) {
    // Each column is cut into a line for the definition's column list, a line for its layout and
    // perhaps a default. `AttachmentID<8>=-1` becomes "int AttachmentID", "AttachmentID<8>" and
    // the default -1. `Texture[2]:text` becomes "string Texture" and "Texture[2]". The columns are
    // separated by white space, so none may contain any.
    TableSchema table{.name = std::string(name), .style = style};
    // The ID is put in front unless the list places it itself. Where `$id$` stands in a list is
    // therefore where the ID lies among the fields.
    const std::string all = (columns.contains("$id$") ? "" : "$noninline,id$ID<32> ") +
                            replace_all(columns, "$parent$", "$noninline,relation$");
    std::string types;
    std::string fields;
    for (const std::string_view column : split_white_space(all)) {
        // Without a `:` or `=` the search finds nothing, and `substr` then takes the whole column.
        const std::string_view field = column.substr(0, column.find_first_of(":="));
        // Cuts off annotations such as `$noninline,relation$`. With no `$` in the field, `rfind`
        // returns `npos`, and adding 1 wraps it to 0, so the whole field is kept.
        const std::string_view sized_name = field.substr(field.rfind('$') + 1);
        const std::string_view column_name = sized_name.substr(0, sized_name.find_first_of("<["));
        // The text ending is tested first, then the angle bracket of a size. What is left is a
        // float, so forgetting the size of an integer column quietly makes it one.
        const std::string_view type = column.ends_with(":text") ? "string" : field.contains('<') ? "int" : "float";
        types += fmt::format("{} {}\n", type, column_name);
        fields += fmt::format("{}\n", field);
        // A default that is no number throws here, when the tables are first asked for. Defaults
        // are kept beside the definition and do not appear in its text.
        if (const auto preset = split_once(column, '='))
            table.defaults.emplace(column_name, parse_number<double>(preset->second).value());
    }
    // The layout hash is computed from the field lines, so it follows a change of a field's name,
    // size, array length or position. Changing a default or the storage style leaves it alone.
    table.definition = fmt::format("COLUMNS\n{}\nLAYOUT {:08X}\nBUILD {}\n{}", types, Fnv1a32().add(fields).value(),
                                   build_version, fields);
    // The layout is read back from the text just made, by the same parser that reads a real
    // definition, so the two cannot drift apart. `value` throws if a column list does not parse,
    // and the text holds exactly one layout.
    table.layout = DbdDefinition::parse(table.definition).value().layouts.at(0);
    return table;
}

// The ways of storing a table are spread out so that every run of the game exercises them all. Copies change the order
// of rows, so they are only for tables whose rows are looked up by id.
using enum StorageKind;
const Db2Style plain{};
const Db2Style packed{.kinds = {BitPacked}};
const Db2Style pallet{.kinds = {Pallet}};
const Db2Style common{.kinds = {CommonData, BitPacked}};
const Db2Style mixed{.kinds = {BitPacked, Pallet, CommonData, None}};
const Db2Style sectioned{.kinds = {Pallet, BitPacked, None}, .sections = 3};
// The tables that use this style have neither `$id$` nor `$parent$`: their ids lie beside the
// records and no row belongs to a parent. Keep to that when giving the style to another table.
const Db2Style copied{.kinds = {BitPacked, CommonData, Pallet}, .sections = 2, .copies = true};
// Meant for tables with a `$parent$` column; both that use it have one.
const Db2Style keyed{.kinds = {BitPacked, Pallet}, .sections = 2, .relations_by_id = true};
const Db2Style sparse{.sections = 2, .sparse = true, .relations_by_id = true};

// `ChrRaceXChrModel` writes `$relation$` and not `$parent$`, so its relation lies inside the
// records and the replacement in `schema` does not touch it. The default of -1 for
// `TextureSectionTypeBitMask` sets every bit, so a layer that names no mask matches all of them.
std::vector<TableSchema> figure_tables() {
    return {
        schema("AnimationData", copied, "Fallback<u16>"),
        schema("CreatureDisplayInfo", sectioned,
               "ModelID<u16> $id$ID<32> CreatureModelScale=1 TextureVariationFileDataID<32>[3]"),
        schema("CreatureDisplayInfoGeosetData", packed,
               "GeosetIndex<u8> GeosetValue<u8> $parent$CreatureDisplayInfoID<32>"),
        schema("CreatureModelData", copied, "FileDataID<u32>"),
        schema("ChrRaceXChrModel", packed, "$relation$ChrRacesID<8> Sex<8> ChrModelID<32>"),
        schema("ChrModel", mixed, "$id$ID<32> DisplayID<32> CharComponentTextureLayoutID<32>"),
        schema("CharComponentTextureLayouts", plain, "Width<32>=1024 Height<32>=512"),
        schema("CharComponentTextureSections", pallet,
               "CharComponentTextureLayoutID<32> SectionType<32> X<32> Y<32> Width<32> Height<32>"),
        schema("ChrModelTextureLayer", pallet,
               "Layer<32> TextureType<32> BlendMode<32> TextureSectionTypeBitMask<32>=-1 "
               "ChrModelTextureTargetID<32>[2] $parent$CharComponentTextureLayoutsID<32>"),
        schema("ChrCustomizationOption", mixed, "$id$ID<32> Name_lang:text ChrModelID<32> OrderIndex<32>"),
        schema("ChrCustomizationChoice", sectioned,
               "Name_lang:text $id$ID<32> ChrCustomizationOptionID<32> OrderIndex<u16>"),
        schema("ChrCustomizationElement", common,
               "RelatedChrCustomizationChoiceID<32> ChrCustomizationChoiceID<32> ChrCustomizationGeosetID<32> "
               "ChrCustomizationMaterialID<32> ChrCustomizationSkinnedModelID<32>"),
        schema("ChrCustomizationGeoset", copied, "GeosetType<8> GeosetID<32>"),
        schema("ChrCustomizationMaterial", packed, "ChrModelTextureTargetID<32> MaterialResourcesID<32>"),
        schema("ChrCustomizationSkinnedModel", plain, "CollectionsFileDataID<32> GeosetType<8> GeosetID<32>"),
    };
}

// In `ModelFileData` and `TextureFileData` the id column is called `FileDataID`, and in the two
// component tables it is the plain ID beside the records. Either way the number is passed to
// `TableSet::add` as the row's id, since a cell that names an id column is refused.
std::vector<TableSchema> item_tables() {
    return {
        schema("Item", copied, "InventoryType<8>"),
        schema("ItemModifiedAppearance", sectioned, "$id$ID<32> ItemID<32> ItemAppearanceID<32> OrderIndex<32>"),
        schema("ItemAppearance", packed, "ItemDisplayInfoID<32>"),
        schema("ItemDisplayInfo", pallet,
               "ModelResourcesID<u32>[2] ModelMaterialResourcesID<32>[2] ModelType<32>[2] GeosetGroup<32>[4] "
               "AttachmentGeosetGroup<32>[4] HelmetGeosetVis<32>[2] ItemVisual<32>"),
        schema("ItemDisplayInfoMaterialRes", keyed,
               "ComponentSection<8> MaterialResourcesID<32> $parent$ItemDisplayInfoID<32>"),
        schema("ItemVisuals", plain, "ModelFileID<32>[5]"),
        schema("ItemVisualsXEffect", mixed,
               "AttachmentID<8> AttachmentModelFileID<32> Scale=1 DisplayWeaponSubclassID<8>=-1 "
               "$parent$ItemVisualsID<32>"),
        schema("HelmetGeosetData", common,
               "RaceID<32> HideGeosetGroup<8> RaceBitSelection<32> $parent$HelmetGeosetVisDataID<32>"),
        schema("ModelFileData", packed, "$id$FileDataID<32> ModelResourcesID<u32>"),
        schema("TextureFileData", sectioned, "$id$FileDataID<32> MaterialResourcesID<32>"),
        schema("ComponentModelFileData", copied, "RaceID<8> GenderIndex<8>=2 PositionIndex<8>=-1"),
        schema("ComponentTextureFileData", copied, "RaceID<8> GenderIndex<8>=2"),
    };
}

// The spell code leans on these defaults: an attachment that is left out is -1, and a scale that
// is left out is 1. Some columns that hold another row's number are only 16 bits wide, among them
// `FirstStateID` and the `SpellVisualEffectNameID` of a missile. A number above 65535 throws there
// instead of being cut short.
std::vector<TableSchema> spell_tables() {
    return {
        schema("SpellName", sparse, "Name_lang:text"),
        schema("SpellMisc", sparse, "SpellIconFileDataID<32> DifficultyID<16> $parent$SpellID<32>"),
        schema("SpellXSpellVisual", mixed,
               "$id$ID<32> SpellVisualID<u32> DifficultyID<16> Priority<32> $parent$SpellID<32>"),
        schema("SpellVisual", copied, "SpellVisualMissileSetID<u16>"),
        schema("SpellVisualEvent", sectioned,
               "StartEvent<32> EndEvent<32> TargetType<32> SpellVisualKitID<32> $parent$SpellVisualID<32>"),
        schema("SpellVisualMissile", packed,
               "SpellVisualEffectNameID<u16> Attachment<8>=-1 DestinationAttachment<8>=-1 SoundEntriesID<u32> "
               "$parent$SpellVisualMissileSetID<32>"),
        schema("SpellVisualEffectName", mixed, "ModelFileDataID<32> TextureFileDataID<32> BaseMissileSpeed"),
        schema("SpellVisualKitEffect", keyed, "Effect<32> EffectType<32> $parent$ParentSpellVisualKitID<32>"),
        schema("SpellVisualKitModelAttach", mixed,
               "SpellVisualEffectNameID<32> Offset[3] AttachmentID<8>=-1 Yaw Pitch Roll Scale=1 StartAnimID<16>=-1 "
               "AnimID<16>=-1 StartDelay PositionerID<32>"),
        schema("SpellVisualAnim", packed, "InitialAnimID<16>=-1 LoopAnimID<16>=-1 AnimKitID<u16>"),
        schema("AnimKitSegment", plain, "ParentAnimKitID<u16> AnimID<16> OrderIndex<u8>"),
        schema("Positioner", packed, "FirstStateID<u16>"),
        schema("PositionerState", common,
               "PosEntryID<u32> RotEntryID<u32> ScaleEntryID<u32> NextStateID<u32> EndLife EndLifePercent<u8>"),
        schema("PositionerStateEntry", mixed,
               "EntryType<8> Style<8> SrcType<8>=-1 SrcValType<16> SrcVal<16> DstType<8>=-1 DstValType<16> DstVal<16> "
               "ParamA ParamB CurveID<u32>"),
        schema("Curve", plain, "$id$ID<32> Type<u8>"),
        schema("CurvePoint", pallet, "CurveID<u32> OrderIndex<u32> Pos[2]"),
    };
}

// The colours of `LightData` are signed 32-bit columns, yet a colour such as 0xFFFFFFFF may be
// written as it is, because the range check also admits the upper unsigned half. `LightParamsID`
// has eight elements, and a shorter list is accepted.
std::vector<TableSchema> world_tables() {
    return {
        schema("Map", sectioned, "Directory:text"),
        schema("AreaTable", packed, "ParentAreaID<u16> ZoneMusic<u16> AmbienceID<u16>"),
        schema("Light", mixed, "ContinentID<16> GameCoords[3] GameFalloffStart GameFalloffEnd LightParamsID<u16>[8]"),
        schema(
            "LightParams", common,
            "WaterShallowAlpha=0.5 WaterDeepAlpha=1 OceanShallowAlpha=0.75 OceanDeepAlpha=1 Glow LightSkyboxID<u16>"),
        schema("LightData", sectioned,
               "LightParamID<u16> Time<u16> DirectColor<32> AmbientColor<32> SunColor<32> SkyTopColor<32> "
               "SkyMiddleColor<32> SkyBand1Color<32> SkyBand2Color<32> SkySmogColor<32> SkyFogColor<32> "
               "OceanCloseColor<32> OceanFarColor<32> RiverCloseColor<32> RiverFarColor<32> FogEnd FogScaler "
               "FogDensity"),
        schema("LightSkybox", plain, "SkyboxFileDataID<32> Flags<32>"),
        schema("Weather", mixed,
               "Type<u8> Intensity[2] OverrideCount OverrideOpacity Scale FallModifier RotationalSpeed EffectColor[3] "
               "EffectTextureFileDataID<32>"),
        schema("LiquidType", sparse, "Name:text Texture[2]:text FrameCountTexture<u8>[2] SoundBank<u8> MaterialID<u8>"),
        schema("LiquidMaterial", packed, "LVF<8>"),
        schema("LiquidObject", copied, "LiquidTypeID<16>"),
        schema("SoundKit", copied, "SoundType<32> VolumeFloat=1 MinDistance=8 DistanceCutoff=45 Flags<32>"),
        schema("SoundKitEntry", sectioned, "SoundKitID<u32> FileDataID<32> Volume=1 Frequency<u8>=1"),
        schema("SoundAmbience", pallet, "AmbienceID<u32>[2]"),
        schema("ZoneMusic", plain, "Sounds<u32>[2] SilenceIntervalMin<u32>[2] SilenceIntervalMax<u32>[2]"),
    };
}

} // namespace

// The result refers into `layout.fields`, so it lasts only as long as this schema and its vector
// stay unchanged. `records_of` depends on getting a reference and not a copy, as it works out the
// field's index from the address. The id column is found like any other; it is `check_value` that
// refuses it.
const DbdField& TableSchema::field(std::string_view column) const {
    const auto found = std::ranges::find(layout.fields, column, &DbdField::name);
    if (found == layout.fields.end()) throw std::invalid_argument(fmt::format("{} has no column {}", name, column));
    return *found;
}

std::span<const TableSchema> table_schemas() {
    // Built on the first call, which the language guards against several threads at once. The
    // vector is constant afterwards, so spans and references into it stay valid while the program
    // runs.
    static const std::vector<TableSchema> schemas = [] {
        std::vector<TableSchema> all;
        // The order of the groups, and of the tables within them, is the order in which
        // `add_tables` adds the files.
        for (const auto& group : {figure_tables(), item_tables(), spell_tables(), world_tables()})
            all.insert(all.end(), group.begin(), group.end());
        return all;
    }();
    return schemas;
}

// Compares names exactly, including case, and goes through the list from the start. `TableSet`
// calls this for every row it adds and every table it reads, which is how a misspelt table name
// comes to light.
const TableSchema& table_schema(std::string_view name) {
    const auto schemas = table_schemas();
    const auto found = std::ranges::find(schemas, name, &TableSchema::name);
    if (found == schemas.end()) throw std::invalid_argument(fmt::format("there is no table {}", name));
    return *found;
}

} // namespace standin
