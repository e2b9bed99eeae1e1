#pragma once

#include <cstdint>

// Textures of the game data that the tray shows.

namespace halvoria::editor::tab_icon {
inline constexpr std::uint32_t crates = 132762;
inline constexpr std::uint32_t beams = 135435;
inline constexpr std::uint32_t decks = 132594;
inline constexpr std::uint32_t all = 133639;
inline constexpr std::uint32_t traps = 132211;
inline constexpr std::uint32_t special = 136243;
} // namespace halvoria::editor::tab_icon

/// For the traps and special pieces that no model stands for.
namespace halvoria::editor::trap_icon {
inline constexpr std::uint32_t spikes = 1344645;
inline constexpr std::uint32_t crumble = 135227;
inline constexpr std::uint32_t floating = 135992;
inline constexpr std::uint32_t slide = 132307;
inline constexpr std::uint32_t ice = 135834;
inline constexpr std::uint32_t wind = 136018;
inline constexpr std::uint32_t ride = 134375;
inline constexpr std::uint32_t spin = 134063;
} // namespace halvoria::editor::trap_icon
