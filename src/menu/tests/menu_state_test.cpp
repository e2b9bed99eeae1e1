/*
 * Checks that pickers compare by kind, with the slot number counting for the slot picker alone,
 * and pins the log line for page and picker.
 */
#include "base/menu_state.hpp"

#include <gtest/gtest.h>

namespace halvoria::menu {
namespace {

TEST(MenuPicker, SlotCountsOnlyForTheSlotPicker) {
    EXPECT_EQ(MenuPicker::of_slot(2), MenuPicker::of_slot(2));
    EXPECT_NE(MenuPicker::of_slot(2), MenuPicker::of_slot(3));
    MenuPicker hero(MenuPicker::Hero);
    hero.slot = 3;
    EXPECT_EQ(hero, MenuPicker(MenuPicker::Hero));
    // Having no picker open is not the same as choosing for slot 0.
    EXPECT_NE(MenuPicker(MenuPicker::None), MenuPicker::of_slot(0));
}

TEST(MenuPicker, LogLineNamesPageAndPicker) {
    EXPECT_EQ(menu_state_line(MenuScreen::Setup, MenuPicker::of_slot(2)), "menu: Setup / Slot(2)");
    EXPECT_EQ(menu_state_line(MenuScreen::Modes, MenuPicker::PatchNotes), "menu: Modes / PatchNotes");
}

} // namespace
} // namespace halvoria::menu
