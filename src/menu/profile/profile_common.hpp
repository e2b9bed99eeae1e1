// What the profile screen's pages share: the colours of its texts, its brackets and the online standing.
#pragma once

#include "ui/kit.hpp"
#include "ui/palette.hpp"
#include "veldra-online/records.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace halvoria::online {
struct Online;
}

namespace halvoria::menu::profile {

namespace colors {
inline constexpr Color bright = palette::off_white;
inline constexpr Color soft = palette::key_text;
inline constexpr Color muted = palette::grey_blue;
inline constexpr Color gold = Color::srgb(1.0f, 0.824f, 0.247f);
inline constexpr Color silver = Color::srgb(0.82f, 0.86f, 0.92f);
inline constexpr Color bronze = Color::srgb(0.85f, 0.58f, 0.36f);
} // namespace colors

/// The brackets of the screen's pages 1 to 5, by number of runners.
inline constexpr std::array<std::uint8_t, 5> tab_brackets{2, 3, 4, 5, 6};

/// The page of a bracket: 1 for the duel up to 5 for six runners.
std::uint32_t bracket_tab(std::uint8_t bracket);

/// Shown where a value is missing.
inline constexpr std::string_view no_value = "\u2013";

/// The server's rating of the player in that bracket, if it has sent one.
std::optional<veldra::online::Rating> online_rating(const online::Online* online, std::uint8_t bracket);

/// Gold, silver and bronze for the first three places, else soft.
Color place_color(std::uint32_t place);

/// A player's name without its BattleTag number.
std::string_view shown_name(std::string_view name);

/// One line of a ranking or a board, framed in accent when it is the player's own.
UiBuilder list_line(UiBuilder parent, bool own);

/// A cell of a fixed width on one line.
void line_cell(UiBuilder line, std::string value, TextStyle look, float width);

/// Whole per cent of the races won; 0 without races. Wide enough for any count the server sends.
std::uint64_t win_quota(std::uint64_t wins, std::uint64_t games);

} // namespace halvoria::menu::profile
