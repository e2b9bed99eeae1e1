/*
 * Builds single pieces of the kit, runs a frame and reads the components they leave behind: style,
 * text, hint and the pair of wordings. Nothing is drawn. The card is the exception, as it only
 * turns one `Style` into another and needs no frame.
 */
#include "ui/kit.hpp"
#include "ui/palette.hpp"
#include "ui/tests/ui_app.hpp"

#include <gmock/gmock.h>

namespace halvoria {
namespace {

class Kit : public UiApp {
protected:
    // Takes the last child, so anything a widget places before its label is passed over. The node
    // must have children, and the reference points into the world's own component.
    const Text& only_text(Entity node) {
        const Children* children = world.get<Children>(node);
        EXPECT_TRUE(children && children->size() >= 1);
        return *world.get<Text>((*children)[children->size() - 1]);
    }
};

TEST_F(Kit, PrimaryButtonShowsItsLabelInCapitalsInInkOnGold) {
    const Entity ok =
        button(root(), "los", Action::Start, {.primary = true, .width = 200, .height = 52, .font_size = 18});
    frame();
    const Style& frame_style = style(ok);
    EXPECT_EQ(frame_style.fill, palette::gold);
    EXPECT_EQ(frame_style.border_color, palette::gold_edge);
    EXPECT_EQ(frame_style.border, Edges(1));
    // The outline has its width and offset even at rest; only its colour is transparent, so a
    // hover needs to change nothing else.
    EXPECT_EQ(frame_style.outline, (Outline{.width = 1, .offset = 2, .color = Color::transparent}));
    EXPECT_EQ(rect(ok).size(), Vec2(200, 52));
    EXPECT_EQ(*world.get<Action>(ok), Action(Action::Start));

    const Text& label = only_text(ok);
    EXPECT_EQ(label.value, "LOS");
    EXPECT_EQ(label.style.color, palette::ink);
    // The spacing is 0.14 of the font size: 18 × 0.14 = 2.52.
    EXPECT_FLOAT_EQ(label.style.spacing, 2.52f);
    EXPECT_EQ(label.style.role, TextRole(FontRole::Label));
    EXPECT_FALSE(world.get<Primary>(ok)) << "the screen marks its main button itself";
}

TEST_F(Kit, SecondaryButtonLabelsAreUpperCasedInFull) {
    const Entity street = button(root(), "straße über", Action::Quit);
    frame();
    // One letter can become two: `ß` turns into `SS`, so the label may grow longer than the text
    // it was given. `ü` shows that letters beyond ASCII are raised too.
    EXPECT_EQ(only_text(street).value, "STRASSE ÜBER");
    EXPECT_EQ(only_text(street).style.color, palette::off_white);
    EXPECT_EQ(style(street).fill, palette::button);
    EXPECT_EQ(style(street).border_color, palette::border);
}

// `card` lays its look over the style it is given. Width, direction and padding pass through,
// while fill and shadow are set and the border of 3 comes back as 1.5.
TEST_F(Kit, CardKeepsTheLayoutItFrames) {
    const Style framed =
        card({.width = 300, .direction = FlexDirection::Column, .gap = 10, .padding = 28, .border = 3});
    EXPECT_EQ(framed.border, Edges(1.5f));
    EXPECT_EQ(framed.width, Length(300));
    EXPECT_EQ(framed.direction, FlexDirection::Column);
    EXPECT_EQ(framed.padding, Edges(28));
    EXPECT_EQ(framed.fill, palette::card);
    EXPECT_EQ(framed.shadow, (BoxShadow{.offset = {0, 10}, .blur = 28, .color = Color::black.with_alpha(0.5f)}));
}

TEST_F(Kit, KeyHintIsShownOnlyForDevicesWithAWording) {
    struct Case {
        std::string keys, pad;
        bool with_keys, with_pad;
    };
    for (const auto& [keys, pad, with_keys, with_pad] :
         {Case{"Enter", "{A}", true, true}, Case{"Enter", "", true, false}, Case{"", "", false, false}}) {
        const Entity hint = key_hint(root(), keys, pad, "weiter");
        frame();
        const Hint* shown = world.get<Hint>(hint);
        // The `Hint` component has to be there even when both flags are false.
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->with_keys, with_keys) << keys << '/' << pad;
        EXPECT_EQ(shown->with_pad, with_pad) << keys << '/' << pad;
    }
}

TEST_F(Kit, CaptionsShoutButTwoWayTextsKeepTheirCase) {
    const Entity heading = caption(root(), "Absturzbericht");
    const Entity dual = dual_text(root(), "Klick zum Wechseln", "{A} zum Wechseln", 14);
    const Entity cap = key_cap(root(), "Enter", "{A}");
    frame();
    EXPECT_EQ(only_text(heading).value, "ABSTURZBERICHT");
    // `dual_text` returns the text node itself, so `Text` and `Dual` are read from it directly.
    // With no gamepad in use it shows the keyboard's wording.
    EXPECT_EQ(world.get<Text>(dual)->value, "Klick zum Wechseln");
    EXPECT_EQ(*world.get<Dual>(dual), (Dual{"Klick zum Wechseln", "{A} zum Wechseln"}));
    EXPECT_EQ(only_text(cap).value, "Enter");
    // A key cap is a frame around its text, so here the `Dual` sits on the first child.
    EXPECT_EQ(world.get<Dual>(world.get<Children>(cap)->operator[](0))->pad, "{A}");
}

} // namespace
} // namespace halvoria
