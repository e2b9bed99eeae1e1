/*
 * Collects from the game's tables what a creature's model needs, and which animation can stand in
 * for another. A display row leads to a model row, and the call fails unless both exist. The
 * geosets come from an index in `caches_` that is built once and serves later calls.
 */
#include "veldra-data/creature.hpp"

#include "veldra-data/caches.hpp"

namespace veldra::data {
namespace {

CreatureGeosets::value_type read_geoset(Db2Row row) {
    return {static_cast<std::uint8_t>(row.u32_or("GeosetIndex", 0)),
            static_cast<std::uint8_t>(row.u32_or("GeosetValue", 0))};
}

} // namespace

DataResult<CreatureDisplay> GameData::creature_display(std::uint32_t display_id) const {
    VELDRA_TRY(const Db2Row row, required_row("CreatureDisplayInfo", display_id));
    const std::uint32_t model_id = row.u32_or("ModelID", 0);
    VELDRA_TRY(const Db2Row model, required_row("CreatureModelData", model_id));
    // A display without geoset rows gives an empty span, not an error.
    VELDRA_TRY(const auto geosets, caches_->creature_geosets.find(*this, display_id, read_geoset));

    CreatureDisplay display{
        .geosets = {geosets.begin(), geosets.end()},
        .display_id = display_id,
        .model_id = model_id,
        .model_file = model.u32_or("FileDataID", 0),
        .scale = row.positive_or("CreatureModelScale", 1.0f),
    };
    // Slot i takes element i of the column, so an absent texture leaves its own slot empty and
    // does not shift the others.
    for (std::size_t i = 0; i < display.textures.size(); ++i)
        display.textures[i] = row.reference("TextureVariationFileDataID", i);
    return display;
}

DataResult<AnimationFallbacks> GameData::animation_fallbacks() const {
    VELDRA_TRY(const auto animations, table("AnimationData"));
    AnimationFallbacks fallbacks;
    for (const Db2Row row : animations->rows()) {
        const auto animation = static_cast<std::uint16_t>(row.id());
        // A row without the column falls back to its own id, which the next check takes for no
        // fallback.
        const auto fallback = static_cast<std::uint16_t>(row.u32_or("Fallback", animation));
        // Leaving out self-references keeps a chain from sticking at one id. Longer loops, such as
        // 4 to 5 and 5 to 4, stay in the map, so whoever follows a chain must limit its steps.
        if (fallback != animation) fallbacks.insert_or_assign(animation, fallback);
    }
    return fallbacks;
}

} // namespace veldra::data
