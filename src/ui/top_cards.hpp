#pragma once

#include "base/prelude.hpp"

namespace veldra {
class Commands;
}

namespace halvoria {

/// Component: the column at the top of the title screen that holds the cards which ask the player something before
/// a race, such as whether to send the last crash's report. Cards are its children, the update card first and the
/// crash report's after it; without cards it is empty.
struct TopCards {};

/// Width of the column and of each card, in pixels; centred, the column's left margin is minus half of it.
inline constexpr float top_cards_width = 540.0f;
/// Pixels between two cards.
inline constexpr float top_cards_gap = 10.0f;

/// Spawns the column, scoped to the title screen.
void spawn_top_cards(Commands commands);

} // namespace halvoria
