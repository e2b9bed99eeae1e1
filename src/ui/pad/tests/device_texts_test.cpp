/*
 * Checks the words shown for the device in use. With the plugin running, texts, hints and slot
 * labels have to follow pad, mouse and key bindings; without it, `pad_words` turns a mouse hint
 * into placeholders and `fill_placeholders` turns those into the names of one make of pad. Tapping
 * North is how the tests bring the gamepad into use.
 */
#include "base/i18n.hpp"
#include "ui/pad/glyphs.hpp"
#include "ui/pad/tests/pad_app.hpp"

namespace halvoria {
namespace {

using enum GamepadButton;

class DeviceTexts : public PadApp {
protected:
    // The language is set outside the app and outlives it, so the destructor puts German back for
    // the tests that follow.
    DeviceTexts() { set_language(Language::English); }
    ~DeviceTexts() override { set_language(Language::German); }

    std::string shown(Entity text) const { return world.get<Text>(text)->value; }
};

TEST_F(DeviceTexts, TwoWayTextsFollowTheDeviceAndTheMakeOfPad) {
    const Entity hint = dual_text(root(), "Enter: go", "{A}: go, {Start}: menu", 14);
    const Entity plain = dual_text(root(), "Click to change", "", 14);
    frame();
    EXPECT_EQ(shown(hint), "Enter: go");

    tap(North);
    EXPECT_EQ(shown(hint), "A: go, Menu: menu");
    EXPECT_EQ(shown(plain), "Click to change") << "a text without a gamepad wording keeps its own";

    const Entity sony = connect(0x054C);
    tap(North, sony);
    EXPECT_EQ(shown(hint), "Cross: go, Options: menu");

    world.send(MouseMoved{{0, 20}});
    frame();
    EXPECT_EQ(shown(hint), "Enter: go");
}

TEST_F(DeviceTexts, HintsShowOnlyForTheirDevice) {
    const Entity keys_only = key_hint(root(), "Esc", "", "back");
    const Entity both = key_hint(root(), "Enter", "{A}", "go");
    frame();
    EXPECT_TRUE(style(keys_only).display);
    tap(North);
    EXPECT_FALSE(style(keys_only).display);
    EXPECT_TRUE(style(both).display);
}

TEST_F(DeviceTexts, SlotLabelsFollowARebinding) {
    // The slot is marked on the chip, while the text that changes is the label built in it.
    const auto chip = root().with(SlotKey{.slot = 2});
    const Entity label = chip.text("");
    world.insert_resource(AbilityKeys{});
    frame(2);
    EXPECT_EQ(shown(label), "2");

    world.edit_resource<AbilityKeys>().keys[2] = KeyCode::KeyR;
    frame();
    EXPECT_EQ(shown(label), "R");
    // The expected name is looked up rather than written out, so the test holds wherever slot 2
    // lies on the pad.
    tap(North);
    EXPECT_EQ(shown(label), pad_button_name(slot_button(2), nav()));
}

TEST(PadWords, RewritesMouseHintsIntoGamepadOnes) {
    struct Case {
        std::string_view hint, pad;
    };
    // Only an Esc at the start with more text after it is replaced: the second one in "Esc: back,
    // Esc" stays, and so does an Esc that stands alone.
    for (const auto& [hint, pad] : {
             Case{"Klick zum Wechseln", "{A} zum Wechseln"},
             Case{"Click to choose", "{A} to choose"},
             Case{"‹ › to browse", "{LB} {RB} to browse"},
             Case{"Esc schließt", "{B} schließt"},
             Case{"Esc: back, Esc", "{B}: back, Esc"},
             Case{"Esc", "Esc"},
         }) {
        EXPECT_EQ(pad_words(hint), pad) << hint;
    }
}

TEST(PadButtonName, NamesButtonsAsPrintedOnThePad) {
    set_language(Language::English);
    const PadNav xbox{};
    const PadNav sony{.playstation = true};
    EXPECT_EQ(fill_placeholders("{Y}/{X} {LB}", xbox), "Y/X LB");
    EXPECT_EQ(fill_placeholders("{Y}/{X} {LB}", sony), "Triangle/Square L1");
    EXPECT_EQ(pad_button_name(GamepadButton::DPadLeft, xbox), pad_button_name(GamepadButton::DPadLeft, sony));
    set_language(Language::German);
}

} // namespace
} // namespace halvoria
