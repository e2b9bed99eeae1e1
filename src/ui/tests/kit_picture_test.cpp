// A screen of the kit, worked with the mouse and then with a gamepad, and drawn.
#include "base/phase.hpp"
#include "ui/kit.hpp"
#include "ui/pad/glyphs.hpp"
#include "ui/pad/pad_nav.hpp"
#include "ui/pad/pad_plugin.hpp"
#include "ui/palette.hpp"
#include "ui/testing/screen_shots.hpp"
#include "ui/ui_plugin.hpp"

#include <gmock/gmock.h>

namespace halvoria {
namespace {

using enum GamepadButton;
using testing::ElementsAre;

struct KitScreen {
    Entity start;
    Entity hero;
    Entity site;
    Entity pad_hint;
};

// Everything is spawned through commands, so the world must be flushed before the returned
// entities can be used.
KitScreen spawn_kit_screen(Commands commands) {
    const auto screen = UiBuilder::root(commands, centered(overlay({.fill = palette::ink})));
    const auto panel = screen.column(card({.width = 620, .gap = 16, .padding = 28}));
    caption(panel, "Wettkampf");
    panel.text("Gipfelsturm", display_text(44));
    // Three buttons of 180 and two gaps of 12 make 564, which is the card's width of 620 less its
    // padding of 28 on either side. The order from left to right matters: the test walks it with
    // the direction pad.
    const auto row = panel.row({.gap = 12});
    KitScreen built{};
    // `.primary` gives the look and the `Primary` component marks the button; the gamepad's first
    // step is expected to start from this one.
    built.start = button(row, "Los", Action::Start, {.primary = true, .width = 180, .height = 48, .font_size = 18})
                      .with(Primary{});
    built.hero = button(row, "Held", Action::HeroGrid, {.width = 180, .height = 48, .font_size = 18});
    built.site = button(row, "Ort", Action::SiteNext, {.width = 180, .height = 48, .font_size = 18});
    const auto hints = panel.row({.gap = 20});
    key_hint(hints, "Enter", "{A}", "wählen");
    key_hint(hints, "Esc", "{B}", "zurück");
    built.pad_hint = dual_text(panel, "Klick zum Wechseln", pad_words("Klick zum Wechseln"), 15);
    return built;
}

class KitPicture : public testing::Test {
protected:
    KitPicture() {
        // The test compares with German wording, so the language is set before the screen is
        // built.
        set_language(Language::German);
        studio.app.init_state(Phase::Title).add_plugin<UiPlugin>().add_plugin<PadPlugin>();
        built = spawn_kit_screen(world.commands());
        world.flush();
        // `centre` and `place` read the computed layout, which exists only after the app has run.
        studio.app.update(2);
    }

    Vec2 centre(Entity node) const { return world.get<ComputedNode>(node)->center; }
    // In physical pixels, so the corners can index the pictures directly.
    Rect place(Entity node) const { return world.get<ComputedNode>(node)->rect(); }

    void frames(int count = 1) {
        world.flush();
        studio.app.update(count);
    }

    // The pointer arrives in a frame of its own, and press and release get one each, so the
    // interface sees three separate changes. The pointer stays on the node afterwards.
    void click(Entity node) {
        world.edit_resource<Window>().cursor_position = centre(node);
        frames();
        world.send(MouseButtonInput{MouseButton::Left, true});
        frames();
        world.send(MouseButtonInput{MouseButton::Left, false});
        frames();
    }

    // `pad` must already be spawned and announced as connected.
    void tap(GamepadButton button) {
        world.send(GamepadInput{.gamepad = pad, .change = GamepadInput::Button{button, true}});
        frames();
        world.send(GamepadInput{.gamepad = pad, .change = GamepadInput::Button{button, false}});
        frames();
    }

    std::vector<Action> actions() { return world.edit_resource<UiActions>().take(); }

    // The sum of the colour channels, without alpha; good only for comparing two pixels.
    static float brightness(Color color) { return color.r + color.g + color.b; }

    // Must stay above `world`, which is bound to a member of the studio; members are initialised
    // in the order of declaration.
    screens::ScreenStudio studio{{1280, 720}};
    World& world = studio.world;
    KitScreen built;
    Entity pad;
};

TEST_F(KitPicture, PointerAndGamepadBothPressButtons) {
    click(built.hero);
    EXPECT_THAT(actions(), ElementsAre(Action(Action::HeroGrid)));
    const Image by_mouse = studio.shoot("kit-pointer");
    // Six pixels in from the corner lies on the plain fill, away from the edge and the centred
    // label. Both buttons are of the same kind, so only their state can make these points differ.
    const Vec2 inside_hero = place(built.hero).min + Vec2(6, 6);
    const Vec2 inside_site = place(built.site).min + Vec2(6, 6);
    EXPECT_GT(brightness(by_mouse.pixel(inside_hero.x, inside_hero.y)),
              brightness(by_mouse.pixel(inside_site.x, inside_site.y)) + 0.02f)
        << "the button under the pointer is lit";

    pad = world.spawn();
    world.send(GamepadInput{.gamepad = pad, .change = GamepadInput::Connected{.name = "pad"}});
    frames();
    tap(DPadRight);
    EXPECT_EQ(world.resource<PadNav>().focused_node, built.hero) << "from the primary button, one to the right";
    tap(DPadRight);
    // The app steps 1/60 second a frame, so the focus rests on the button for half a second before
    // it is pressed.
    frames(30);
    tap(South);
    EXPECT_THAT(actions(), ElementsAre(Action(Action::SiteNext)));
    // The hint has changed to its gamepad wording, with the `{A}` placeholder replaced by the
    // button's name.
    EXPECT_EQ(world.get<Text>(built.pad_hint)->value, "A zum Wechseln");

    const Image by_pad = studio.shoot("kit-pad");
    const Rect site = place(built.site);
    // The ring's border lies 1.3 to 2.7 pixels outside the button at this size.
    const Color ring = by_pad.pixel(site.center().x, site.min.y - 2);
    EXPECT_GT(ring.g, 0.5f) << "the ring is drawn around the focused button";
    EXPECT_GT(ring.b, 0.6f);
    // The buttons share a row, so the top edge of one gives the height for both samples.
    const Color above_hero = by_pad.pixel(place(built.hero).center().x, site.min.y - 2);
    EXPECT_LT(above_hero.g, 0.3f) << "and around no other";
    // The reverse of the first picture, although the pointer has not moved off this button.
    EXPECT_LT(brightness(by_pad.pixel(inside_hero.x, inside_hero.y)),
              brightness(by_pad.pixel(inside_site.x, inside_site.y)))
        << "the pointer's hover gave way to the focus";
}

} // namespace
} // namespace halvoria
