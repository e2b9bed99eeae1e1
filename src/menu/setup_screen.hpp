// The page on which the player prepares a race: hero, track, abilities, rules and the Start button.
#pragma once

#include "menu/menu_params.hpp"
#include "ui/kit.hpp"

namespace halvoria::menu {

/// Builds the setup page of the chosen mode under the menu's root, or with `own_page` that of the own tracks.
/// It is built once; the setup systems keep its names, icons, knobs and status lines current.
void setup_screen(UiBuilder root, const MenuParams& menu, bool own_page);

/// The Start button waits for a track to be chosen: on the own-tracks page until one is.
bool start_is_muted(const MenuParams& menu, bool own_page);

/// Whether the key hints offer the arrow keys: they step through the worlds or the own tracks, where the endless
/// tower and the weekly tower have one place and an empty list of own tracks none.
bool arrows_choose_track(const MenuParams& menu, bool own_page);

/// Whether the race column holds the lobby card instead of the race card.
bool shows_lobby(const MenuParams& menu);

} // namespace halvoria::menu
