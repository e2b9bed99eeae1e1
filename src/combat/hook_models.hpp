#pragma once

#include <cstdint>

namespace halvoria::combat {

/// The grapple hook in flight, and what marks the spot once it has caught.
inline constexpr std::uint32_t hook_model = 1319082;
inline constexpr std::uint32_t anchor_model = 1302921;
/// The Demonic Circle's model.
inline constexpr std::uint32_t circle_model = 244271;

/// The sound kits of the throw and of the hook that bites.
inline constexpr std::uint32_t hook_throw_sound = 351110;
inline constexpr std::uint32_t hook_caught_sound = 351113;

} // namespace halvoria::combat
