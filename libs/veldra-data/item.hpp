#pragma once

#include "veldra-data/character.hpp"

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace veldra::data {

/// Where on a character an item is worn.
enum class EquipSlot : std::uint8_t {
    Head,
    Shoulders,
    Shirt,
    Chest,
    Waist,
    Legs,
    Feet,
    Wrists,
    Hands,
    Back,
    Tabard,
    MainHand,
    OffHand,
    Shield,
};

/// The enumerator's name, for the log.
std::string_view slot_name(EquipSlot slot);

/// One model of an item display with its texture, as FileDataIDs.
struct ItemModelFile {
    std::uint32_t model = 0;
    std::optional<std::uint32_t> texture;

    bool operator==(const ItemModelFile&) const = default;
};

/// The models of an item that nobody wears: no race, gender or slot picks among its files.
struct ItemModelFiles {
    std::uint32_t display_id = 0;
    std::vector<ItemModelFile> files;

    bool operator==(const ItemModelFiles&) const = default;
};

/// An item's slot and the `ItemDisplayInfo` row of its default appearance.
struct ItemAppearanceInfo {
    EquipSlot slot = EquipSlot::Head;
    std::uint32_t display_id = 0;

    bool operator==(const ItemAppearanceInfo&) const = default;
};

/// An effect model, such as a glow, on an item's model.
struct ItemVisualEffect {
    /// Attachment index of the item's model.
    std::uint32_t attachment = 0;
    std::uint32_t model = 0;
    float scale = 1.0f;

    bool operator==(const ItemVisualEffect&) const = default;
};

/// A rigid item model that hangs on one of the character's attachment points.
struct AttachedItemModel {
    std::vector<ItemVisualEffect> effects;
    std::optional<std::uint32_t> texture;
    std::uint32_t model = 0;
    /// Attachment id of the character's model.
    std::uint32_t attachment = 0;

    bool operator==(const AttachedItemModel&) const = default;
};

/// An item model whose listed geosets join the body and move with its skeleton.
struct CollectionItemModel {
    std::vector<std::uint16_t> geoset_codes;
    std::optional<std::uint32_t> texture;
    std::uint32_t model = 0;

    bool operator==(const CollectionItemModel&) const = default;
};

/// Everything that one worn item does to a character.
struct ItemDisplay {
    std::vector<AttachedItemModel> attached;
    std::vector<CollectionItemModel> collections;
    /// Choices for the character's own geosets.
    std::vector<GeosetChoice> geosets;
    /// (section type, texture FileDataID) pairs to draw into the composited skin.
    std::vector<std::pair<std::int32_t, std::uint32_t>> section_textures;
    /// The groups that a helmet hides.
    std::vector<std::int32_t> hidden_geoset_groups;
    std::optional<std::uint32_t> cape_texture;

    bool operator==(const ItemDisplay&) const = default;
};

} // namespace veldra::data
