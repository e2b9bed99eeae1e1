/*
 * Checks what the player sees of the focus: the ring's glide as plain arithmetic, then, on a page
 * with two buttons one above the other, the ring, the mouse cursor and the buttons' highlight.
 * Each of these changes hands when gamepad or mouse is used, so the tests switch device by tapping
 * North or sending mouse movement.
 */
#include "ui/pad/focus_ring.hpp"
#include "ui/pad/tests/pad_app.hpp"
#include "ui/palette.hpp"

#include <cmath>

namespace halvoria {
namespace {

using enum GamepadButton;

TEST(RingGlide, CoversAThirdOfTheWayEachFrameAtSixtyFrames) {
    const Rect from = Rect::from_size({0, 0}, {100, 40});
    const Rect to = Rect::from_size({300, 0}, {100, 40});
    EXPECT_EQ(glide(to, std::nullopt, 1.0f / 60), to) << "a ring that appears is at once in place";
    // The way left shrinks by exp(-22 dt), so the speed does not depend on the frame rate. For
    // 1/60 s the factor is about 0.693, which leaves 300 * 0.307 = 92.1 covered.
    EXPECT_NEAR(glide(to, from, 1.0f / 60).min.x, 300 * (1 - std::exp(-22.0f / 60)), 1e-3f);
    EXPECT_NEAR(glide(to, from, 1.0f / 60).min.x, 92.0f, 0.1f);
}

class FocusRingShown : public PadApp {
protected:
    FocusRingShown() {
        const auto page = screen();
        first = button_at(page, Action::Start, {100, 100});
        second = button_at(page, Action::Quit, {100, 300});
        // The navigation runs early in the frame, before new buttons have their first layout, so
        // it takes a second frame to find them.
        frame(2);
    }

    Entity ring() { return world.query<Entity, With<FocusRing>>().single().value(); }
    bool ring_shown() { return *world.get<Visibility>(ring()) != Visibility::Hidden; }
    bool cursor_shown() const { return world.resource<Window>().cursor.visible; }

    Entity first;
    Entity second;
};

TEST_F(FocusRingShown, FramesTheFocusWhileThePadIsInUse) {
    EXPECT_FALSE(ring_shown()) << "the mouse is in use";
    EXPECT_TRUE(cursor_shown());
    tap(North);
    ASSERT_TRUE(ring_shown());
    EXPECT_FALSE(cursor_shown());
    const Style& drawn = style(ring());
    // The button spans 100 to 200 by 100 to 140; 4 pixels more on each side give 96, 96, 108 and
    // 48.
    EXPECT_EQ(drawn.left, Length(96));
    EXPECT_EQ(drawn.top, Length(96));
    EXPECT_EQ(drawn.width, Length(108));
    EXPECT_EQ(drawn.height, Length(48));
    EXPECT_EQ(drawn.radius, Corners(8)) << "the button's corners, 4 pixels out";
    EXPECT_GE(drawn.border_color.a, 0.6f);
    EXPECT_LE(drawn.border_color.a, 1.0f);

    tap(DPadDown);
    EXPECT_GT(style(ring()).top.value, 96) << "on its way";
    EXPECT_LT(style(ring()).top.value, 296);
    // Of the 200 pixels between the two places, less than 0.01 is left after these frames.
    frame(30);
    EXPECT_NEAR(style(ring()).top.value, 296, 0.01f);

    world.send(MouseMoved{{10, 0}});
    frame();
    EXPECT_FALSE(ring_shown()) << "the mouse is back, in the same frame";
    EXPECT_TRUE(cursor_shown());
}

TEST_F(FocusRingShown, LeavesACursorThatOthersHidAlone) {
    world.edit_resource<Window>().cursor.visible = false;
    tap(North);
    world.send(MouseMoved{{10, 0}});
    frame();
    EXPECT_FALSE(cursor_shown());
}

TEST_F(FocusRingShown, IsHiddenWithoutAFocus) {
    tap(North);
    world.commands().despawn(first);
    world.commands().despawn(second);
    // Half a second outlasts the time for which a vanished focus is still looked for.
    frame(30);
    EXPECT_TRUE(nav().active);
    EXPECT_FALSE(ring_shown());
}

TEST_F(FocusRingShown, TheGamepadTakesOverFromThePointersHover) {
    // The centre of the second button, while the gamepad's focus rests on the first.
    point_at({150, 320});
    ASSERT_EQ(style(second).fill, palette::button_hover);
    tap(North);
    EXPECT_EQ(style(second).fill, palette::button) << "the pointer's hover is let go";
    EXPECT_EQ(style(first).fill, palette::button_hover) << "the focus is lit instead";
    EXPECT_EQ(style(first).outline.color, palette::glow);
    tap(DPadDown);
    EXPECT_EQ(style(first).fill, palette::button);
    EXPECT_EQ(style(second).fill, palette::button_hover);
}

} // namespace
} // namespace halvoria
