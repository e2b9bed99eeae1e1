#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace veldra::data {

/// A skin names a geoset by the code group * 100 + variant.
inline constexpr std::int32_t geoset_codes_per_group = 100;

/// A (group, variant) pair.
using GeosetChoice = std::pair<std::int32_t, std::int32_t>;

/// An (option id, choice id) pair of a character's customization.
using OptionChoice = std::pair<std::uint32_t, std::uint32_t>;

/// The rectangle of one body section inside the composited skin, in pixels.
struct TextureSection {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    bool operator==(const TextureSection&) const = default;
};

/// One layer of a composited character texture.
struct TextureLayer {
    /// One bit for each section type that the layer covers; -1 is every section.
    std::int64_t section_mask = -1;
    /// The texture targets whose materials are drawn in this layer.
    std::array<std::uint32_t, 2> targets{};
    std::uint32_t texture_type = 0;
    std::int32_t layer = 0;
    std::uint32_t blend_mode = 0;

    bool operator==(const TextureLayer&) const = default;
};

/// One value of an option, such as one hair style.
struct CustomizationChoice {
    std::string name;
    std::uint32_t id = 0;
    std::int32_t order = 0;

    bool operator==(const CustomizationChoice&) const = default;
};

/// Something that a player may choose about a character, such as its hair style.
struct CustomizationOption {
    std::string name;
    /// Sorted by order, then id.
    std::vector<CustomizationChoice> choices;
    std::uint32_t id = 0;
    std::int32_t order = 0;

    bool operator==(const CustomizationOption&) const = default;
};

/// Everything about a character that its race and sex fix.
struct ChrModelInfo {
    /// Sorted by `layer`, bottom first.
    std::vector<TextureLayer> layers;
    /// Sorted by order, then id.
    std::vector<CustomizationOption> options;
    /// By section type.
    std::map<std::int32_t, TextureSection> sections;
    /// Size of the composited skin, in pixels.
    std::uint32_t layout_width = 1024;
    std::uint32_t layout_height = 512;
    std::uint32_t chr_model_id = 0;
    std::uint32_t race = 0;
    std::uint32_t sex = 0;
    /// The `CreatureDisplayInfo` row that names the base model.
    std::uint32_t display_id = 0;

    bool operator==(const ChrModelInfo&) const = default;
};

/// What a list of customization choices does to a character.
struct CustomizationParts {
    std::vector<GeosetChoice> geosets;
    /// (texture target, texture FileDataID) pairs.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> materials;
    /// Ids for `GameData::skinned_model`.
    std::vector<std::uint32_t> skinned_models;

    bool operator==(const CustomizationParts&) const = default;
};

/// One geoset of a collection model that moves with a character's skeleton.
struct SkinnedModel {
    /// FileDataID of the collection model.
    std::uint32_t collection_file = 0;
    std::int32_t geoset_type = 0;
    std::int32_t geoset_id = 0;

    bool operator==(const SkinnedModel&) const = default;
};

/// The first choice of every option that has one.
std::vector<OptionChoice> default_customization_choices(std::span<const CustomizationOption> options);

/// Whether a character's submesh with this geoset code is drawn. A group without a choice shows its default.
bool geoset_visible(std::span<const GeosetChoice> chosen, std::uint16_t code);

} // namespace veldra::data
