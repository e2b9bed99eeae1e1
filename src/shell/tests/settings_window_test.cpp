/*
 * Drives the settings window the way a player does and checks what the game then shows, uses and
 * saves. Input enters as UiActions, key events or pointer state; an update lets the plugin change
 * Settings, and the tests read the result from the resources made from it, from the window's nodes
 * and from the file through load_settings. The table of cases skips the app and calls
 * apply_settings_action directly. Rows, options and bindings are addressed by number, so
 * reordering them changes what these tests press.
 */
#include "shell/settings/settings_plugin.hpp"

#include <gmock/gmock.h>

#include "base/i18n.hpp"
#include "base/key_bindings.hpp"
#include "base/menu_state.hpp"
#include "base/phase.hpp"
#include "base/sets.hpp"
#include "race/race_plugin.hpp"
#include "shell/settings/settings_input.hpp"
#include "shell/settings/settings_window.hpp"
#include "shell/tests/language_scope.hpp"
#include "ui/palette.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-base/testing/temp_folder.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/ui/interface_plugin.hpp"
#include "veldra-render/actors/camera/orbit_camera.hpp"
#include "veldra-render/actors/units/player_control.hpp"

namespace halvoria {
namespace {

using testing::Contains;
using testing::Not;

/// The game's settings in a folder of their own, with the window's plugin and the interface.
class SettingsWindow : public testing::Test {
protected:
    // Not part of the constructor, so that a test can pass its own settings or register systems
    // before the plugins. The update at the end runs the first frame, after which the resources
    // can be read.
    void start(Settings settings = {}) {
        app.insert_resource(std::move(settings));
        app.init_state(Phase::Title).add_plugin<InterfacePlugin>().add_plugin<SettingsPlugin>();
        app.update();
    }

    // One frame must be enough for an action to show in settings, resources and nodes; the tests
    // read them straight after this.
    void act(Action action) {
        world.edit_resource<UiActions>().push(action);
        app.update();
    }

    /// A key going down and, a frame later, up again.
    void press(KeyCode code, LogicalKey key = LogicalKey::Other, std::string text = {}, bool shortcut = false) {
        // The press alone carries the text and the shortcut flag. With the default
        // LogicalKey::Other and no text, it stands for a key known by its code, which is what
        // rebinding needs.
        world.send(KeyboardInput{.code = code, .key = key, .text = std::move(text), .shortcut = shortcut});
        app.update();
        world.send(KeyboardInput{.code = code, .key = key, .pressed = false});
        app.update();
    }

    void type(std::string_view text) {
        // KeyA goes along with whatever character is typed: the channel field must go by the text
        // and not by the key code.
        for (const char c : text)
            press(KeyCode::KeyA, LogicalKey::Character, std::string(1, c));
    }

    const Settings& settings() const { return world.resource<Settings>(); }
    bool is_open() const { return world.resource<SettingsOpen>().open; }

    std::vector<std::string> shown_texts() {
        // Gathers the Text of the whole world, not just of this window, so a Not(Contains(...))
        // check speaks for the entire interface.
        std::vector<std::string> texts;
        world.run([&](Query<const Text> all) {
            for (auto [text] : all)
                texts.push_back(text.value);
        });
        return texts;
    }

    template <class Mark>
    std::string text_of(auto matches) {
        // The last match wins, and without a match the result stays empty, so comparing with a
        // real label also fails when the node is missing.
        std::string found;
        world.run([&](Query<const Text, const Mark> marked) {
            for (auto [text, mark] : marked) {
                if (matches(mark)) found = text.value;
            }
        });
        return found;
    }

    /// The ground of a choice's option as it is shown.
    Color option_fill(SettingKind kind, std::size_t option) {
        // Without such an option the default Color comes back.
        Color fill;
        world.run([&](Query<const Style, const SettingChoice> options) {
            for (auto [style, choice] : options) {
                if (choice.kind == kind && choice.option == option) fill = style.fill;
            }
        });
        return fill;
    }

    // The folder, the environment and the language stand above app, so they are in place before it
    // is built and outlast it.
    TempFolder folder;
    ScopedEnv saves{"HALVORIA_SAVES", path_text(folder.path())};
    // Both variables are taken out, so that the environment of whoever runs the tests neither
    // opens the window nor mutes the sound.
    ScopedEnv shown{"HALVORIA_SHOW_SETTINGS", std::nullopt};
    ScopedEnv hidden{"HALVORIA_HIDDEN", std::nullopt};
    // The expected labels are German. The scope also puts the former language back after a test
    // that switches to English.
    LanguageScope german{Language::German};
    App app;
    World& world = app.world();
};

TEST_F(SettingsWindow, AChangeTakesEffectAtOnceAndIsThereAfterARestart) {
    start();
    // Row 0 is the master volume, and a step is 0.1: 0.8 becomes 0.7.
    act({Action::Adjust, 0, -1});
    EXPECT_FLOAT_EQ(world.resource<render::AudioSettings>().master, 0.7f);
    // Row 10 is the mouse sensitivity, which moves in steps of 0.25 from 1.0.
    act({Action::Adjust, 10, 1});
    EXPECT_FLOAT_EQ(world.resource<render::LookSettings>().sensitivity, 1.25f);
    // Binding 6 is jump. W belongs to forward at this point, so the two swap and forward receives
    // Space; no key ends up with two bindings.
    act({Action::Rebind, 6});
    press(KeyCode::KeyW);
    EXPECT_EQ(world.resource<render::ControlKeys>().jump, KeyCode::KeyW);
    EXPECT_EQ(world.resource<render::ControlKeys>().forward, KeyCode::Space);
    act({Action::Rebind, 10});
    press(KeyCode::KeyG);
    EXPECT_EQ(world.resource<AbilityKeys>()[0], KeyCode::KeyG);
    act({Action::Rebind, 0});
    press(KeyCode::ArrowUp);
    // The view's own keys leave a key to the binding that has it.
    const auto view_leaves = [](const World& world, KeyCode key) {
        // Exactly one entry is wanted, so a key listed twice fails as well as one left out.
        return std::ranges::count(world.resource<render::LookSettings>().taken, key) == 1;
    };
    EXPECT_TRUE(view_leaves(world, KeyCode::ArrowUp));
    EXPECT_FALSE(view_leaves(world, KeyCode::ArrowDown));

    const Settings changed = settings();
    // The file already holds the changes while the app is still running; nothing waits for an
    // orderly exit.
    EXPECT_EQ(load_settings(), changed);

    // Starts from the file alone and without the interface: SettingsPlugin must derive the control
    // keys, ability keys and look settings in its first frame.
    App restarted;
    restarted.insert_resource(load_settings()).add_plugin<SettingsPlugin>();
    restarted.update();
    EXPECT_EQ(restarted.world().resource<render::ControlKeys>().jump, KeyCode::KeyW);
    EXPECT_FLOAT_EQ(restarted.world().resource<render::LookSettings>().sensitivity, 1.25f);
    EXPECT_EQ(restarted.world().resource<AbilityKeys>()[0], KeyCode::KeyG);
    EXPECT_TRUE(view_leaves(restarted.world(), KeyCode::ArrowUp));
}

TEST_F(SettingsWindow, ActionsChangeTheSettingsWithinTheirRange) {
    struct Case {
        const char* what;
        Settings before;
        Action action;
        Settings after;
    };
    // Builds a Settings from the defaults plus the given change, so a case names just the fields
    // that matter to it.
    const auto with = [](auto change) {
        Settings settings;
        change(settings);
        return settings;
    };
    for (const auto& [what, before, action, after] : {
             // An action holds the row and then the step or option. Volumes stop at their ends: 0
             // less a step stays 0, and 0.95 plus 0.1 is held at 1. Rows wrap instead: there are
             // 13 of them, so row 14 is row 1, the music, which goes from 0.3 to 0.4.
             Case{"master stays at 0",
                  with([](Settings& s) { s.master = 0.0f; }),
                  {Action::Adjust, 0, -1},
                  with([](Settings& s) { s.master = 0.0f; })},
             Case{"0.95 rounds up to 1",
                  with([](Settings& s) { s.effects = 0.95f; }),
                  {Action::Adjust, 3, 1},
                  with([](Settings& s) { s.effects = 1.0f; })},
             Case{"rows wrap around", {}, {Action::Adjust, 14, 1}, with([](Settings& s) { s.music = 0.4f; })},
             Case{"sensitivity ends at 3",
                  with([](Settings& s) { s.sensitivity = 3.0f; }),
                  {Action::Adjust, 10, 1},
                  with([](Settings& s) { s.sensitivity = 3.0f; })},
             Case{"sensitivity starts at 0.25",
                  with([](Settings& s) { s.sensitivity = 0.25f; }),
                  {Action::Adjust, 10, -1},
                  with([](Settings& s) { s.sensitivity = 0.25f; })},
             Case{"a switch steps forward whatever the sign", {}, {Action::Adjust, 12, -1}, with([](Settings& s) {
                      // Row 12 is the last one, a switch. A step of -1 flips it just as +1 would,
                      // here from its default true to false.
                      s.listed = false;
                  })},
             Case{"quality goes round", {}, {Action::Adjust, 7, 1}, with([](Settings& s) {
                      // The default 2 is the highest quality, so one step further comes round to
                      // 0. Picking a quality by hand also ends the automatic choice.
                      s.quality = 0;
                      s.quality_auto = false;
                  })},
             Case{"choosing the same quality still keeps it", {}, {Action::Choose, 7, 2}, with([](Settings& s) {
                      // The quality was 2 already, but the pick counts as the player's own and
                      // turns quality_auto off. In the next case option 7 is held at the last one,
                      // 2.
                      s.quality_auto = false;
                  })},
             Case{"an option beyond the last", {}, {Action::Choose, 9, 7}, with([](Settings& s) { s.view = 2; })},
             Case{"a choice on a slider row", {}, {Action::Choose, 0, 1}, {}},
             Case{"reset all", with([](Settings& s) { s.keys["jump"] = "KeyW"; }), {Action::ResetKeys}, {}},
         }) {
        SettingsOpen open;
        Rebinding rebinding;
        TwitchEditing editing;
        Settings settings = before;
        // True means that the action belongs to the settings, not that it changed something: the
        // master at 0 and the choice on a slider row return true as well.
        EXPECT_TRUE(apply_settings_action(action, open, rebinding, editing, settings)) << what;
        EXPECT_EQ(settings, after) << what;
    }
    SettingsOpen open;
    Rebinding rebinding;
    TwitchEditing editing;
    Settings settings;
    EXPECT_FALSE(apply_settings_action(Action::Start, open, rebinding, editing, settings));
    // Bindings wrap like rows: with 14 of them, 15 lands on 1.
    EXPECT_TRUE(apply_settings_action({Action::Rebind, 15}, open, rebinding, editing, settings));
    EXPECT_EQ(rebinding.binding, 1u);
}

TEST_F(SettingsWindow, EscapeEndsAKeyCaptureBeforeItClosesTheWindow) {
    start();
    act(Action::Settings);
    act({Action::Rebind, 6});
    EXPECT_EQ(text_of<BindingKey>([](const BindingKey& key) { return key.binding == 6; }), "Taste drücken ...");

    // Neither Enter, the right Alt key nor a reset may be taken as the new key or end the capture;
    // binding 6 keeps waiting.
    press(KeyCode::Enter, LogicalKey::Enter);
    press(KeyCode::AltRight);
    act(Action::ResetKeys);
    EXPECT_EQ(world.resource<Rebinding>().binding, 6u);

    // The first Escape ends the capture alone. The window stays open and the label returns to
    // Space, the key that jump had before.
    press(KeyCode::Escape, LogicalKey::Escape);
    EXPECT_FALSE(world.resource<Rebinding>().binding);
    EXPECT_TRUE(is_open());
    EXPECT_EQ(text_of<BindingKey>([](const BindingKey& key) { return key.binding == 6; }), "Leertaste");

    press(KeyCode::Escape, LogicalKey::Escape);
    EXPECT_FALSE(is_open());
    // keys lists just the bindings that differ from the defaults, so empty means that no press was
    // bound along the way.
    EXPECT_TRUE(settings().keys.empty());
    EXPECT_THAT(shown_texts(), Not(Contains("Einstellungen")));
}

TEST_F(SettingsWindow, WhileOpenItKeepsKeyPressesFromTheMenuAndTheRace) {
    int menu_saw = 0;
    int race_saw = 0;
    const auto watch = [](int& saw) {
        return [&saw](const Keyboard& keyboard) { saw += keyboard.just_pressed(KeyCode::Space) ? 1 : 0; };
    };
    // Registered before the window's plugin, and not ordered against it.
    app.add(Update, group(std::function<void(const Keyboard&)>(watch(menu_saw))).in_set(menu::MenuSet::Input));
    app.add(Update, group(std::function<void(const Keyboard&)>(watch(race_saw))).in_set(race::RaceSet::Act));
    start();
    act(Action::Settings);
    press(KeyCode::Space, LogicalKey::Space, " ");
    // The press must reach neither watcher, although one belongs to the menu's input and the other
    // to the race.
    EXPECT_EQ(menu_saw + race_saw, 0);

    // The counter-check: with the window closed the same press arrives once in both, so the zero
    // above was not due to watchers that never ran.
    act(Action::CloseSettings);
    press(KeyCode::Space, LogicalKey::Space, " ");
    EXPECT_EQ(menu_saw, 1);
    EXPECT_EQ(race_saw, 1);
}

TEST_F(SettingsWindow, TheChannelTakesLettersDigitsAndUnderscoresOnly) {
    start();
    act(Action::Settings);
    act(Action::EditTwitch);
    // Capitals become small, and the space and the exclamation mark are dropped, which leaves
    // mychannel_7. While the field is edited, a bar at the end marks the cursor.
    type("My Chan!nel_7");
    press(KeyCode::KeyS, LogicalKey::Character, "s", true);
    EXPECT_EQ(settings().twitch, "mychannel_7") << "Ctrl+S types no s";
    EXPECT_EQ(text_of<TwitchField>([](auto) { return true; }), "mychannel_7|");
    // Takes off the 7 and leaves 10 characters. Of the 30 x that follow 15 fit, since a channel
    // name ends at 25.
    press(KeyCode::Backspace, LogicalKey::Backspace);
    type(std::string(30, 'x'));
    EXPECT_EQ(settings().twitch, "mychannel_" + std::string(15, 'x'));
    press(KeyCode::Enter, LogicalKey::Enter);
    EXPECT_FALSE(world.resource<TwitchEditing>().editing);
    EXPECT_EQ(text_of<TwitchField>([](auto) { return true; }), settings().twitch + " · verbindet ...");
    // Replacing the resource stands for the connection being made; the label must follow without
    // another action.
    world.insert_resource(Streamer{.connected = true});
    app.update();
    EXPECT_EQ(text_of<TwitchField>([](auto) { return true; }), settings().twitch + " · liest Chat");
    EXPECT_EQ(load_settings().twitch, settings().twitch);
}

TEST_F(SettingsWindow, AnotherLanguageRebuildsTheWindowAndKeepsWhatWasPending) {
    start();
    act(Action::Settings);
    EXPECT_THAT(shown_texts(), Contains("Einstellungen"));
    EXPECT_THAT(shown_texts(), Contains("1,00\u00d7")) << "the mouse sensitivity";
    // No language has been chosen in the settings yet, so the lit option follows the language in
    // use.
    EXPECT_EQ(option_fill(SettingKind::Language, 0), palette::selected);
    // Leaves a capture open across the rebuild. It is kept in the Rebinding resource and not in
    // the nodes, so the new window must show the prompt again, now in English.
    act({Action::Rebind, 3});

    // Row 4 is the language and option 1 English. Besides the words, the number format changes,
    // from 1,00 to 1.00.
    act({Action::Choose, 4, 1});
    EXPECT_EQ(current_language(), Language::English);
    EXPECT_EQ(settings().language, "en");
    EXPECT_THAT(shown_texts(), Contains("Settings"));
    EXPECT_THAT(shown_texts(), Not(Contains("Einstellungen")));
    EXPECT_THAT(shown_texts(), Contains("1.00\u00d7"));
    EXPECT_EQ(option_fill(SettingKind::Language, 1), palette::selected);
    EXPECT_EQ(option_fill(SettingKind::Language, 0), Color::transparent);
    EXPECT_EQ(text_of<BindingKey>([](const BindingKey& key) { return key.binding == 3; }), "Press a key ...");
}

TEST_F(SettingsWindow, TheGamepadFocusLightsAnOptionFrameAfterFrame) {
    start();
    act(Action::Settings);
    Entity option{};
    // The option's entity can be looked up only now, since its node comes with the open window.
    world.run([&](Query<Entity, const SettingChoice> options) {
        for (auto [entity, choice] : options) {
            if (choice.kind == SettingKind::Language && choice.option == 1) option = entity;
        }
    });
    // Two frames follow on purpose: the window's own colouring of its options must not paint over
    // the focus in the second one.
    world.insert_resource(PadNav{.active = true, .focused_node = option});
    app.update();
    app.update();
    EXPECT_EQ(option_fill(SettingKind::Language, 1), palette::button_hover);
    EXPECT_EQ(option_fill(SettingKind::Language, 0), palette::selected);

    world.edit_resource<PadNav>().active = false;
    app.update();
    // Without the focus the option returns to the ground of one not chosen, as the language is
    // still German.
    EXPECT_EQ(option_fill(SettingKind::Language, 1), Color::transparent);
}

TEST_F(SettingsWindow, LowQualityShowsNearViewAndNoShadowsWithoutForgettingThem) {
    Settings low;
    low.quality = quality_low;
    low.view = 2;
    start(low);
    act(Action::Settings);
    // The settings hold view 2 and shadows on, but the window shows what low quality really draws:
    // the nearest view and no shadows.
    EXPECT_EQ(option_fill(SettingKind::View, 0), palette::selected);
    EXPECT_EQ(text_of<SettingValue>([](const SettingValue& value) { return value.kind == SettingKind::Shadows; }),
              "Aus");

    // Raising the quality to option 1 brings view 2 and the shadows back by itself, which shows
    // that the stored values were never overwritten.
    act({Action::Choose, 7, 1});
    EXPECT_EQ(option_fill(SettingKind::View, 2), palette::selected);
    EXPECT_EQ(text_of<SettingValue>([](const SettingValue& value) { return value.kind == SettingKind::Shadows; }),
              "An");
}

TEST_F(SettingsWindow, ASliderFollowsThePointerWhileItsButtonIsHeld) {
    start();
    act(Action::Settings);
    Rect track;
    // Measured after the window has opened, as the pointer positions below are fractions of this
    // rectangle.
    world.run([&](Query<const ComputedNode, const SettingTrack> tracks) {
        for (auto [node, kind] : tracks) {
            if (kind.kind == SettingKind::Music) track = node.rect();
        }
    });
    // Moves the pointer to a fraction of the track's width and runs a frame: 0 is the left end, 1
    // the right, and 3 lies far beyond it.
    const auto point_at = [&](float along) {
        world.edit_resource<Window>().cursor_position =
            Vec2(track.min.x + along * (track.max.x - track.min.x), (track.min.y + track.max.y) / 2);
        app.update();
    };
    // The pointer has to be on the track before the button goes down, or the press would not take
    // hold of the slider.
    point_at(0.5f);
    world.send(MouseButtonInput{MouseButton::Left, true});
    app.update();
    EXPECT_FLOAT_EQ(settings().music, 0.5f);

    // Exactly the step, or the file would hold 0.45000002.
    point_at(0.45f);
    EXPECT_EQ(settings().music, 0.45f);
    // Values snap to steps of 0.05, so 0.76 becomes 0.75.
    point_at(0.76f);
    EXPECT_FLOAT_EQ(settings().music, 0.75f);
    EXPECT_FLOAT_EQ(world.resource<render::AudioSettings>().music, 0.75f);
    // Off the track the drag goes on while the button is held, and the value stops at its end, 1.
    point_at(3.0f);
    EXPECT_FLOAT_EQ(settings().music, 1.0f);
    EXPECT_EQ(text_of<SettingValue>([](const SettingValue& value) { return value.kind == SettingKind::Music; }),
              "100 %");

    world.send(MouseButtonInput{MouseButton::Left, false});
    app.update();
    // After the release the pointer no longer moves the slider: music stays at 1, on the screen
    // and in the file.
    point_at(0.1f);
    EXPECT_FLOAT_EQ(settings().music, 1.0f);
    EXPECT_FLOAT_EQ(load_settings().music, 1.0f);
}

// Written without the fixture, which clears the two variables needed here.
TEST(SettingsWindowStart, AnEmptySwitchOpensItAndAHiddenRunIsSilent) {
    const TempFolder folder;
    const ScopedEnv saves{"HALVORIA_SAVES", path_text(folder.path())};
    const ScopedEnv shown{"HALVORIA_SHOW_SETTINGS", ""};
    const ScopedEnv hidden{"HALVORIA_HIDDEN", "1"};
    App app;
    app.insert_resource(Settings{}).add_plugin<InterfacePlugin>().add_plugin<SettingsPlugin>();
    app.update();
    EXPECT_TRUE(app.world().resource<SettingsOpen>().open);
    EXPECT_EQ(app.world().query<const SettingsOverlay>().count(), 1u);

    // Changing the music makes the plugin work out the audio again. A hidden run must stay mute
    // through that, while the player's own master volume remains 0.8 in the settings.
    app.world().edit_resource<UiActions>().push({Action::Adjust, 1, 1});
    app.update();
    EXPECT_FLOAT_EQ(app.world().resource<render::AudioSettings>().master, 0.0f);
    EXPECT_FLOAT_EQ(app.world().resource<Settings>().master, 0.8f);
}

} // namespace
} // namespace halvoria
