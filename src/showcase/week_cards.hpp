// The three weekly tower cards over the scene picture: last week's, this week's and next week's tower.
#pragma once

#include "base/prelude.hpp"
#include "base/race_choice.hpp"
#include "showcase/menu_art.hpp"
#include "veldra-engine/engine.hpp"

#include <cstdint>
#include <string>

namespace halvoria {

/// Component: the scene panel's overlay that holds the weekly tower cards.
struct Towers {};

/// The label of a card: its calendar week, with "now" or "soon" for this and next week.
std::string week_label(std::uint64_t week, std::size_t slot);

/// System state of the weekly tower cards.
struct WeekCardsState {
    std::uint32_t language = 0;
};

/// System: shows the cards for the weekly tower and builds them in the current language.
void show_week_cards(const RaceChoice& choice, Query<Entity, Mut<Visibility>, const Children*, With<Towers>> towers,
                     Local<WeekCardsState> state, Commands commands);

/// System: takes the pictures of the weekly tower cards from the menu's pictures once those have loaded.
void load_week_art(const MenuArt& menu, WeekArt& art);

} // namespace halvoria
