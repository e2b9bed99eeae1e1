#pragma once

#include "veldra-data/character.hpp"
#include "veldra-data/creature.hpp"
#include "veldra-data/curve.hpp"
#include "veldra-data/data_error.hpp"
#include "veldra-data/item.hpp"
#include "veldra-data/light.hpp"
#include "veldra-data/liquid.hpp"
#include "veldra-data/sound.hpp"
#include "veldra-data/spell_visual.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace veldra::casc {
class CascStorage;
struct StorageSettings;
} // namespace veldra::casc

namespace veldra::formats {
class Db2Row;
class Db2Table;
} // namespace veldra::formats

namespace veldra::data {

/// The client tables of one storage, and the records that are gathered from them.
///
/// Open it once and share it: every const member is safe from any thread. Tables are opened on first use and kept.
/// Getters cache nothing, and many scan a table, so call them when something is loaded and not every frame.
class GameData {
public:
    /// Opens the installation and its listfile, side by side. Blocks until both are loaded.
    static DataResult<GameData> open(const casc::StorageSettings& settings);

    /// Over a storage that already has its listfile. `dbd_dir` holds the table definitions.
    static GameData from_storage(std::shared_ptr<const casc::CascStorage> storage, std::filesystem::path dbd_dir);

    GameData(GameData&&) noexcept;
    GameData& operator=(GameData&&) noexcept;
    ~GameData();

    /// The table of this name, such as "SpellVisual". After a failed read the storage is left alone for 30 s.
    [[nodiscard]] DataResult<std::shared_ptr<const formats::Db2Table>> table(std::string_view name) const;

    [[nodiscard]] DataResult<CreatureDisplay> creature_display(std::uint32_t display_id) const;
    [[nodiscard]] DataResult<AnimationFallbacks> animation_fallbacks() const;

    [[nodiscard]] DataResult<ChrModelInfo> chr_model(std::uint32_t race, std::uint32_t sex) const;
    [[nodiscard]] DataResult<CustomizationParts> customization_parts(std::span<const OptionChoice> choices) const;
    [[nodiscard]] DataResult<SkinnedModel> skinned_model(std::uint32_t id) const;

    /// The slot and default look of an `Item` row.
    [[nodiscard]] DataResult<ItemAppearanceInfo> item_appearance(std::uint32_t item_id) const;
    [[nodiscard]] DataResult<ItemModelFiles> item_model_files(std::uint32_t display_id) const;
    /// An `ItemDisplayInfo` row as a character of this race and gender wears it.
    [[nodiscard]] DataResult<ItemDisplay> item_display(EquipSlot slot, std::uint32_t display_id, std::uint32_t race,
                                                       std::uint32_t gender) const;
    /// The texture file of a material resource that fits race and gender best.
    [[nodiscard]] DataResult<std::optional<std::uint32_t>> material_texture(std::int32_t resource, std::uint32_t race,
                                                                            std::uint32_t gender) const;
    [[nodiscard]] DataResult<std::vector<ItemVisualEffect>> item_visual_effects(std::int32_t visual_id) const;

    [[nodiscard]] DataResult<SpellInfo> spell_info(std::uint32_t spell_id) const;
    /// The id of the visual that a spell shows.
    [[nodiscard]] DataResult<std::uint32_t> spell_visual_for_spell(std::uint32_t spell_id) const;
    [[nodiscard]] DataResult<SpellVisualInfo> spell_visual(std::uint32_t visual_id) const;
    /// A kit that no effect names is empty, which is no error.
    [[nodiscard]] DataResult<SpellVisualKitInfo> spell_visual_kit(std::uint32_t kit_id) const;
    [[nodiscard]] DataResult<std::optional<PositionerInfo>> positioner(std::uint32_t id) const;
    /// Nothing when the curve, its points or one of the two tables is missing.
    [[nodiscard]] std::optional<Curve> curve(std::uint32_t id) const;

    /// The id of the map with this directory name, in any letter case.
    [[nodiscard]] DataResult<std::uint32_t> map_id(std::string_view directory) const;
    [[nodiscard]] DataResult<LightSet> zone_lights(std::uint32_t map_id) const;

    [[nodiscard]] DataResult<SoundKitInfo> sound_kit(std::uint32_t id) const;
    /// What an area lacks comes from its nearest ancestor that has it.
    [[nodiscard]] DataResult<ZoneSounds> zone_sounds(std::uint32_t area_id) const;

    [[nodiscard]] DataResult<LiquidTypeInfo> liquid_type(std::uint32_t id) const;
    /// The vertex format behind a terrain liquid's number, which is either a format or a `LiquidObject` id.
    [[nodiscard]] DataResult<std::uint8_t> liquid_object_type(std::uint16_t object_or_format) const;

    /// Never null. Holders of the game data read their files through it.
    std::shared_ptr<const casc::CascStorage> storage;

private:
    struct Caches;

    GameData(std::shared_ptr<const casc::CascStorage> shared_storage, std::filesystem::path dbd_dir);

    [[nodiscard]] DataResult<formats::Db2Table> load_table(std::string_view name) const;

    /// The record that a caller asked for, or `NoRow`. `table_name` must be a literal.
    [[nodiscard]] DataResult<formats::Db2Row> required_row(std::string_view table_name, std::uint32_t id) const;

    /// The FileDataIDs that a model or material resource stands for, in table order.
    [[nodiscard]] DataResult<std::span<const std::uint32_t>> model_files(std::uint32_t resource) const;
    [[nodiscard]] DataResult<std::span<const std::uint32_t>> texture_files(std::uint32_t resource) const;

    [[nodiscard]] std::optional<PositionerEntryInfo> positioner_entry(const formats::Db2Table& entries,
                                                                      std::optional<std::uint32_t> id) const;

    std::filesystem::path dbd_dir_;
    std::unique_ptr<Caches> caches_;
};

} // namespace veldra::data
