#pragma once

#include "veldra-data/item.hpp"

#include <cstdint>
#include <utility>
#include <vector>

namespace veldra::render {

using data::EquipSlot;

/// Where a held item is put away. Any other value leaves it in hand.
enum class CarryMode : std::uint8_t { InHand, Back, LargeBack, Hip, Shield };

/// A figure of a playable race.
struct CharacterLook {
    std::uint32_t race = 0;
    std::uint32_t sex = 0;
    /// (option, choice) pairs. An option that is left out takes its first choice.
    std::vector<data::OptionChoice> choices{};
    /// (slot, `ItemDisplayInfo` id) pairs.
    std::vector<std::pair<EquipSlot, std::uint32_t>> items{};
    std::vector<std::pair<EquipSlot, CarryMode>> carry{};

    bool operator==(const CharacterLook&) const = default;
};

} // namespace veldra::render
