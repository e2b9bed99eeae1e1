// Coming back to the title menu with the community picker open asks for its list and its opened track anew, since
// a race or the editor may have changed both.
#pragma once

#include "base/menu_state.hpp"
#include "menu/community/menu_community.hpp"
#include "veldra-engine/ecs/change.hpp"

namespace halvoria::menu::community {

/// System, on entering the title menu.
void refresh_community_on_title(const MenuPicker& picker, Mut<MenuCommunity> community);

} // namespace halvoria::menu::community
