/*
 * Formats the menu's state as text; only a `Slot` picker shows its number, as the other kinds
 * leave it unused.
 */
#include "base/menu_state.hpp"

#include <fmt/format.h>

namespace halvoria::menu {

std::string to_string(MenuPicker picker) {
    if (picker.kind == MenuPicker::Slot) return fmt::format("Slot({})", picker.slot);
    return std::string(enum_name(picker.kind));
}

std::string menu_state_line(MenuScreen page, MenuPicker picker) {
    return fmt::format("menu: {} / {}", enum_name(page), to_string(picker));
}

} // namespace halvoria::menu
