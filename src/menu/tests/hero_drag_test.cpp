/*
 * Drives the hero's picture with a simulated mouse and reads the angle that results. Each helper
 * changes one input and runs one frame, so a test reads as a sequence of moves and presses.
 */
#include "menu/tests/menu_app.hpp"
#include "showcase/hero_spin.hpp"
#include "showcase/picture_marks.hpp"

#include "veldra-engine/input/mouse.hpp"

#include <gtest/gtest.h>

namespace halvoria::menu {
namespace {

/// The setup page, with the hero's picture where the player can grab it.
struct SetupPage {
    App app;
    // Bound to app, so app has to be declared before it.
    World& world = app.world();

    SetupPage() {
        add_menu(app, {1600, 900});
        app.init_resource<HeroSpin>();
        world.insert_resource(MenuScreen::Setup);
        world.flush();
        // Several frames let the page be built and laid out; picture_centre reads the computed
        // rectangles.
        app.update(3);
    }

    // The picture is the image node whose parent carries HeroStage, which tells it from other
    // images on the page.
    Vec2 picture_centre() {
        for (auto [node, parent] : world.query<const ComputedNode, const ChildOf, With<ImageNode>>())
            if (world.get<HeroStage>(parent.parent)) return node.rect().center();
        ADD_FAILURE() << "no hero picture on the setup page";
        return {};
    }

    void move_to(Vec2 cursor) {
        world.edit_resource<Window>().cursor_position = cursor;
        app.update();
    }
    void button(bool pressed) {
        world.send(MouseButtonInput{MouseButton::Left, pressed});
        app.update();
    }
    float spin() { return world.resource<HeroSpin>().angle; }
};

TEST(HeroDrag, DraggingThePictureSidewaysTurnsTheHero) {
    SetupPage page;
    const Vec2 centre = page.picture_centre();
    page.move_to(centre);
    page.button(true);
    page.move_to(centre + Vec2(50, 30));
    EXPECT_NEAR(page.spin(), 50 * hero_spin_per_pixel, 1e-5f) << "only the sideways part turns";
    // The drag goes on beyond the picture's edge, and back.
    page.move_to(centre + Vec2(-400, 30));
    // The turn is measured from where the drag began: 50 to the right and then 450 back make -400
    // in sum.
    EXPECT_NEAR(page.spin(), -400 * hero_spin_per_pixel, 1e-4f);
    page.button(false);
    page.move_to(centre);
    EXPECT_NEAR(page.spin(), -400 * hero_spin_per_pixel, 1e-4f) << "the hero stays where the drag left it";
}

TEST(HeroDrag, MovingThePointerWithoutAButtonTurnsNothing) {
    SetupPage page;
    const Vec2 centre = page.picture_centre();
    page.move_to(centre);
    page.move_to(centre + Vec2(80, 0));
    EXPECT_EQ(page.spin(), 0.0f);
}

} // namespace
} // namespace halvoria::menu
