#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace veldra::data {

/// Geoset choices of a creature as (`GeosetIndex`, `GeosetValue`) pairs, in table order.
using CreatureGeosets = std::vector<std::pair<std::uint8_t, std::uint8_t>>;

/// What it takes to load and dress the model of one `CreatureDisplayInfo` row.
struct CreatureDisplay {
    CreatureGeosets geosets;
    /// FileDataIDs of the three replaceable creature textures.
    std::array<std::optional<std::uint32_t>, 3> textures;
    std::uint32_t display_id = 0;
    /// The `CreatureModelData` row.
    std::uint32_t model_id = 0;
    /// FileDataID of the model.
    std::uint32_t model_file = 0;
    float scale = 1.0f;

    bool operator==(const CreatureDisplay&) const = default;
};

/// For an animation id, the animation to try when a model lacks it. Chains may loop.
using AnimationFallbacks = std::unordered_map<std::uint16_t, std::uint16_t>;

} // namespace veldra::data
