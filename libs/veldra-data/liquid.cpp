/*
 * Reads liquid kinds from the tables and resolves the number stored with a terrain liquid to a
 * vertex format, going through the liquid's type where the number is an object id.
 */
#include "veldra-data/liquid.hpp"

#include "veldra-data/caches.hpp"

namespace veldra::data {
namespace {

/// A terrain liquid's number is a vertex format below this, and a `LiquidObject` id from here on.
constexpr std::uint16_t first_liquid_object = 42;

} // namespace

DataResult<LiquidTypeInfo> GameData::liquid_type(std::uint32_t id) const {
    VELDRA_TRY(const Db2Row row, required_row("LiquidType", id));
    VELDRA_TRY(const auto materials, table("LiquidMaterial"));
    // A missing material is no error; the vertex format is then 0.
    const auto material = materials->find(row.u32_or("MaterialID", 0));
    const auto texture = row.string("Texture");
    return LiquidTypeInfo{
        .id = id,
        .name = row.string("Name").value_or(""),
        .texture = texture == "" ? std::nullopt : texture,
        .frame_count = row.reference("FrameCountTexture").value_or(1),
        .sound_bank = static_cast<std::uint8_t>(row.u32_or("SoundBank", 0)),
        .lvf = static_cast<std::uint8_t>(material ? material->u32_or("LVF", 0) : 0),
    };
}

DataResult<std::uint8_t> GameData::liquid_object_type(std::uint16_t object_or_format) const {
    // Small numbers are already the answer: 2 returns 2. From 42 on, the number leads to a
    // LiquidObject row, from there to its liquid type, and so to the lvf of that type's material.
    // A missing object or type row is an error.
    if (object_or_format < first_liquid_object) return static_cast<std::uint8_t>(object_or_format);
    VELDRA_TRY(const Db2Row object, required_row("LiquidObject", object_or_format));
    VELDRA_TRY(const LiquidTypeInfo type, liquid_type(object.u32_or("LiquidTypeID", 0)));
    return type.lvf;
}

} // namespace veldra::data
