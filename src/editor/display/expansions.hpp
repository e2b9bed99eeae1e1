// The expansions of the game data, as the tray's era filter and badges name them. Proper names: never translated.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace halvoria::editor {

/// The era filter's value for "every expansion".
inline constexpr std::uint8_t all_eras = 255;

inline constexpr std::array<std::string_view, 12> expansion_names{
    "Classic",      "Burning Crusade",    "Wrath of the Lich King",
    "Cataclysm",    "Mists of Pandaria",  "Warlords of Draenor",
    "Legion",       "Battle for Azeroth", "Shadowlands",
    "Dragonflight", "The War Within",     "Midnight"};

inline constexpr std::array<std::string_view, 12> expansion_short_names{
    "Classic", "BC", "WotLK", "Cata", "MoP", "WoD", "Legion", "BfA", "SL", "DF", "TWW", "Midnight"};

/// Empty past the last expansion.
constexpr std::string_view expansion_name(std::uint8_t era) {
    return era < expansion_names.size() ? expansion_names[era] : std::string_view();
}

constexpr std::string_view expansion_short_name(std::uint8_t era) {
    return era < expansion_short_names.size() ? expansion_short_names[era] : std::string_view();
}

} // namespace halvoria::editor
