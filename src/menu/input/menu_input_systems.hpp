#pragma once

#include "base/prelude.hpp"
#include "veldra-engine/app/app.hpp"

namespace halvoria::menu {

/// Registers the title menu's input and live systems: on entering the title its music and backdrop; then, every title
/// frame, the screen tour and flicker capture, the start switches, the fake group, the community input and the menu
/// input as one chain in `MenuSet::Input`, and after the menu is built the setup lines, the setup switches and the
/// go-on hint in `MenuSet::Screens`.
void add_menu_input_systems(App& app);

} // namespace halvoria::menu
