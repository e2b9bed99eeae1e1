// One line of a best-times board: place, player, hero, how far the run reached, time and date.
#pragma once

#include "ui/kit.hpp"
#include "veldra-online/records.hpp"

#include <string>

namespace halvoria::menu::profile {

/// The columns of the board's lines, in logical pixels; the player's name takes the rest.
namespace time_columns {
inline constexpr float place = 56;
inline constexpr float hero = 220;
inline constexpr float reached = 140;
inline constexpr float time = 120;
inline constexpr float date = 110;
} // namespace time_columns

/// The day of Unix time `at` in the player's way of writing dates, in UTC.
std::string board_date_text(double at);

/// `show_reached` on the endless tower's board, whose runs are ranked by the section reached.
void best_time_line(UiBuilder parent, const veldra::online::BoardEntry& entry, bool own, bool show_reached);

} // namespace halvoria::menu::profile
