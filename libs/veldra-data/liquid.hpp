#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace veldra::data {

/// A kind of liquid, such as lake water or lava.
struct LiquidTypeInfo {
    std::uint32_t id = 0;
    std::string name;
    /// Path of the texture, or the pattern of its frames' paths.
    std::optional<std::string> texture;
    std::uint32_t frame_count = 1;
    std::uint8_t sound_bank = 0;
    /// The vertex format of terrain liquids of this kind.
    std::uint8_t lvf = 0;

    bool operator==(const LiquidTypeInfo&) const = default;
};

} // namespace veldra::data
