// The title menu's three top-level nodes: an opaque cover at the back, a shade of two gradients over it, and the root
// that the main menu builds its pages and pickers in.
#pragma once

#include "base/prelude.hpp"
#include "veldra-engine/ecs/commands.hpp"

namespace halvoria::menu {

/// The cover and the shade stay behind every node of the menu.
inline constexpr int cover_layer = -11;
inline constexpr int shade_layer = -10;

/// On entering the title; all three go when the title is left.
void menu_backdrop(Commands commands);

} // namespace halvoria::menu
