/*
 * Moves the pointer on and off buttons and reads the fill and outline of their `Style` after each
 * frame. The fixture supplies `PadNav`, through which a test can say that a gamepad is in use and
 * which node it has focused. The look of a button then depends on the pointer, on its own marks
 * and fill, and on that gamepad state.
 */
#include "ui/pad/pad_nav.hpp"
#include "ui/palette.hpp"
#include "ui/tests/ui_app.hpp"

namespace halvoria {
namespace {

class Hover : public UiApp {
protected:
    Hover() { world.init_resource<PadNav>(); }

    // The screens pad by 100, so the first button starts at (100, 100). With the gap of 60, a
    // point at y 220 meets the second button as long as buttons are 30 to 60 high.
    const Vec2 on_first{150, 120};
    const Vec2 on_second{150, 220};
    const Vec2 away{700, 700};
};

TEST_F(Hover, SecondaryButtonLightsUpUnderThePointer) {
    const Entity plain = button(root({.padding = 100}), "Karte", Action::OpenOwn);
    frame();
    point_at(on_first);
    EXPECT_EQ(style(plain).fill, palette::button_hover);
    EXPECT_EQ(style(plain).outline.color, palette::glow);
    point_at(away);
    EXPECT_EQ(style(plain).fill, palette::button);
    EXPECT_EQ(style(plain).outline.color, Color::transparent);
}

TEST_F(Hover, ChosenAndPrimaryButtonsKeepTheirFill) {
    const auto screen = root({.direction = FlexDirection::Column, .gap = 60, .padding = 100});
    const Entity chosen = button(screen, "Normal", {Action::Choose, 1, 1});
    const Entity main = button(screen, "Los", Action::Start, {.primary = true}).with(Primary{});
    frame();
    // Written straight into the style after the first frame, without a `Primary` mark: hovering
    // has to respect a fill that a screen has set for itself.
    world.edit<Style>(chosen)->fill = palette::gold;
    // Both buttons answer the pointer with the outline alone, in off-white at 0.6 instead of the
    // glow of a secondary button.
    for (const auto& [node, where] : {std::pair{chosen, on_first}, std::pair{main, on_second}}) {
        point_at(where);
        EXPECT_EQ(style(node).fill, palette::gold);
        EXPECT_EQ(style(node).outline.color, palette::off_white.with_alpha(0.6f));
        point_at(away);
        EXPECT_EQ(style(node).fill, palette::gold);
        EXPECT_EQ(style(node).outline.color, Color::transparent);
    }
}

TEST_F(Hover, OwnGroundIsShownAndFollowedAtOnce) {
    const Color taken = palette::selected;
    const Entity option = button(root({.padding = 100}), "An", {Action::Choose, 2, 0})
                              .with(OwnGround{.rest = taken, .hover = palette::selected_hover});
    frame();
    EXPECT_EQ(style(option).fill, taken) << "shown before the pointer ever passes";
    point_at(on_first);
    EXPECT_EQ(style(option).fill, palette::selected_hover);
    point_at(away);
    EXPECT_EQ(style(option).fill, taken);

    // The pointer is away here, so the new resting colour has to arrive without any hover change
    // to trigger it.
    world.edit<OwnGround>(option)->rest = palette::button;
    frame();
    EXPECT_EQ(style(option).fill, palette::button);
}

TEST_F(Hover, ThePointerLeavesTheGamepadsFocusAlone) {
    const auto screen = root({.direction = FlexDirection::Column, .gap = 60, .padding = 100});
    const Entity focused = button(screen, "Eins", {Action::PickSite, 0});
    const Entity other = button(screen, "Zwei", {Action::PickSite, 1});
    frame();
    world.edit_resource<PadNav>().active = true;
    world.edit_resource<PadNav>().focused_node = focused;
    // Painted by hand to stand for the focused look. A hover system that reset buttons on leaving
    // would put `palette::button` back.
    world.edit<Style>(focused)->fill = palette::button_hover;

    point_at(on_second);
    EXPECT_EQ(style(other).fill, palette::button) << "no hover while the gamepad is in use";
    // Entering and leaving are both tried on the focused button, since either could overwrite its
    // fill.
    point_at(on_first);
    point_at(away);
    EXPECT_EQ(style(focused).fill, palette::button_hover) << "the focused button keeps its look";
}

} // namespace
} // namespace halvoria
