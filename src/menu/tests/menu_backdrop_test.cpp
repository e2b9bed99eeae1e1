/*
 * Leaves the title for the countdown and comes back, checking that the backdrop is gone in between
 * and stands exactly once after the return.
 */
#include "base/menu_state.hpp"
#include "base/phase.hpp"
#include "menu/input/menu_backdrop.hpp"
#include "ui/marks.hpp"
#include "ui/testing/screen_shots.hpp"

#include <gtest/gtest.h>

namespace halvoria::menu {
namespace {

TEST(MenuBackdrop, OneSetForEachVisitOfTheTitle) {
    screens::ScreenStudio studio({1280, 720}, false);
    studio.app.init_state(Phase::Title);
    studio.app.add(OnEnter(Phase::Title), group(menu_backdrop));
    studio.app.update();
    studio.world.edit_resource<NextState<Phase>>().set(Phase::Countdown);
    studio.app.update();
    // Nothing is registered here for leaving the title, so the root has to go with the phase
    // itself; one left behind would make two after the return.
    EXPECT_EQ(studio.world.query<const MenuRoot>().count(), 0u);
    studio.world.edit_resource<NextState<Phase>>().set(Phase::Title);
    studio.app.update();
    EXPECT_EQ(studio.world.query<const MenuRoot>().count(), 1u);
    EXPECT_EQ(studio.world.query<const MenuCover>().count(), 1u);

    // The empty backdrop lets the pointer through to whatever lies behind it.
    for (auto [style] : studio.world.query<const Style, With<MenuCover>>())
        EXPECT_EQ(style.pick, Pick::Ignore);
    // Half of the 1280 by 720 window. Since the cover ignores the pointer, the node found here has
    // to be the root.
    const Vec2 middle(640, 360);
    const Entity front = studio.world.resource<UiStack>().node_at(middle);
    EXPECT_TRUE(studio.world.get<MenuRoot>(front)) << "only the root, where the menu builds, takes the pointer";
}

} // namespace
} // namespace halvoria::menu
