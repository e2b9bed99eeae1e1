/*
 * Drives the friends plugin in a headless app with key events and checks where each key ends up:
 * in the focused field, as an action, or with a system that runs later in the same frame. The
 * fixture writes the resources directly, sends events into the world and then runs whole frames. A
 * second system, ordered after the friends input, copies the keys and actions it still sees into
 * LaterView, which is how a kept key is told from one that passed. The last test builds its own
 * app, because it varies what exists before the plugin is added.
 */
#include "online/friends/friends_input.hpp"

#include "base/phase.hpp"
#include "base/race_choice.hpp"
#include "online/friends/friends_plugin.hpp"
#include "online/friends/tests/later_view.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-base/testing/temp_folder.hpp"

#include <gtest/gtest.h>

namespace halvoria::friends {
namespace {

using testing::key;
using testing::LaterView;

/// A key pressed with Ctrl: a shortcut, which types nothing.
KeyboardInput shortcut(std::string text) {
    // Space has a logical key of its own although it carries text, so " " gives Space and "v"
    // gives Character; the physical code is KeyV for both.
    const LogicalKey logical = text == " " ? LogicalKey::Space : LogicalKey::Character;
    return {.code = KeyCode::KeyV, .key = logical, .text = std::move(text), .shortcut = true};
}

KeyboardInput character(std::string text, KeyCode code = KeyCode::KeyA) {
    return testing::typed(std::move(text), code);
}

/// The friends plugin in a headless game on the title screen, with a later system that records what it still sees.
struct FriendsWindow : ::testing::Test {
    FriendsWindow() {
        app.init_state(Phase::Title).insert_resource(Settings{}).insert_resource(RaceChoice{});
        app.add_plugin<FriendsPlugin>();
        testing::watch_after_friends_input(app);
        app.update();
    }

    // Sends all keys in one frame and, in a second one, the releases of A and Escape, so that the
    // next press of either starts from a key that is up. No release is sent for other codes.
    void press(std::vector<KeyboardInput> keys) {
        for (KeyboardInput& one : keys)
            world.send(std::move(one));
        app.update();
        for (const KeyboardInput& released : {KeyboardInput{.code = KeyCode::KeyA, .pressed = false},
                                              KeyboardInput{.code = KeyCode::Escape, .pressed = false}})
            world.send(released);
        app.update();
    }

    /// Open on a state in which the window shows the focused field.
    void open_with(Inputs inputs) {
        online::Online& online = world.edit_resource<online::Online>();
        // The guest field belongs to the logged-out window, the name and code fields to the online
        // one. The group is cleared as well, because a group hides the code field.
        online.status =
            inputs.focus == InputField::Guest ? online::OnlineStatus::LoggedOut : online::OnlineStatus::Online;
        online.group.reset();
        world.insert_resource(FriendsOpen{.open = true});
        world.insert_resource(std::move(inputs));
    }

    const Inputs& inputs() { return world.resource<Inputs>(); }

    // The order of these members matters: the variable takes its value from the folder, and the
    // app comes after both. Destruction runs the other way, so the app is gone before the variable
    // is restored and the folder goes.
    TempFolder saves;
    ScopedEnv saves_folder{"HALVORIA_SAVES", path_text(saves.path())};
    App app;
    World& world = app.world();
};

TEST_F(FriendsWindow, TypesIntoTheFocusedFieldWithinItsLimitAndRules) {
    struct Case {
        InputField field;
        std::string before;
        std::vector<KeyboardInput> keys;
        std::string after;
    };
    // "K7M4QX-A" already has eight characters, so the B is dropped. The name limit counts
    // characters and not bytes: 31 letters leave room for the two-byte ä, but not for the ö from
    // the same event. A name takes no space, a guest name does. Tab, delete and U+0085 are
    // filtered out singly, so the x beside them still arrives, and Backspace removes the whole ä.
    const std::vector<Case> cases{
        {InputField::Code, "K7M4QX-A", {character("B")}, "K7M4QX-A"},
        {InputField::Name, std::string(31, 'n'), {character("äö")}, std::string(31, 'n') + "ä"},
        {InputField::Name, "Ann", {key(LogicalKey::Space, KeyCode::Space), character(" ")}, "Ann"},
        {InputField::Guest, "Ann", {key(LogicalKey::Space, KeyCode::Space), character("B")}, "Ann B"},
        {InputField::Guest, "Ann", {character("\t\x7f\u0085x")}, "Annx"},
        {InputField::Guest, "Annä", {key(LogicalKey::Backspace, KeyCode::Backspace)}, "Ann"},
        {InputField::Guest, "", {key(LogicalKey::Backspace, KeyCode::Backspace)}, ""},
        {InputField::Code, "K7M4", {shortcut("v"), shortcut(" ")}, "K7M4"},
        {InputField::Guest, "Ann", {shortcut(" "), shortcut("ä")}, "Ann"},
    };
    for (const Case& c : cases) {
        Inputs inputs{.focus = c.field};
        inputs.text(c.field) = c.before;
        open_with(inputs);
        press(c.keys);
        // The local variable hides the method of the same name, hence the call through this. The
        // starting text in the message tells which case failed.
        EXPECT_EQ(this->inputs().text(c.field), c.after) << c.before;
    }
}

TEST_F(FriendsWindow, KeepsItsKeysFromLaterSystemsAndEscapeFirstDropsTheFocus) {
    open_with({.focus = InputField::Name});
    // Sent without press(), since LaterView is overwritten in each frame and has to be read right
    // after the one that brought the key.
    world.send(character("x", KeyCode::KeyX));
    app.update();
    EXPECT_TRUE(world.resource<LaterView>().keys.empty());
    EXPECT_EQ(inputs().name, "x");

    // The first Escape only takes the focus away; the second, a new press after the release, finds
    // no focus and closes the window.
    press({key(LogicalKey::Escape, KeyCode::Escape)});
    EXPECT_FALSE(inputs().focus);
    EXPECT_TRUE(world.resource<FriendsOpen>().open);
    press({key(LogicalKey::Escape, KeyCode::Escape)});
    EXPECT_FALSE(world.resource<FriendsOpen>().open);

    // Closed, it lets keys pass, and what was typed meanwhile never reaches a field.
    world.edit_resource<Inputs>().focus = InputField::Name;
    world.send(character("y", KeyCode::KeyY));
    app.update();
    EXPECT_EQ(world.resource<LaterView>().keys, std::vector<KeyCode>{KeyCode::KeyY});
    // The focus was put on the name before the y was sent, so text collected while the window was
    // closed would show up here as "xy".
    world.insert_resource(FriendsOpen{.open = true});
    app.update();
    EXPECT_EQ(inputs().name, "x");
}

TEST_F(FriendsWindow, AFieldThatTheWindowNoLongerShowsHoldsNoFocus) {
    open_with({.focus = InputField::Code});
    // Must follow open_with, which clears the group; the focus is thus older than the group that
    // hides its field.
    world.edit_resource<online::Online>().group = online::Group{.code = "K7M4QX"};
    world.send(character("x", KeyCode::KeyX));
    app.update();
    // The whole resource is compared, so neither the focus nor the typed x may be left behind.
    EXPECT_EQ(inputs(), Inputs{}) << "the group made since the code was clicked hides its field";

    press({key(LogicalKey::Escape, KeyCode::Escape)});
    EXPECT_FALSE(world.resource<FriendsOpen>().open) << "one Esc closes a window with no field in view";
}

TEST_F(FriendsWindow, EnterSubmitsTheFieldInItsOwnFrame) {
    open_with({.code = "k7m4q", .focus = InputField::Code});
    // An action of another screen waits in the queue, to show that submitting takes out nothing
    // but the window's own.
    world.edit_resource<UiActions>().push(Action::Start);
    world.send(key(LogicalKey::Enter, KeyCode::Enter));
    // A single frame: the notice has to come from the same update that brought Enter.
    app.update();
    // Five letters are no code: the notice comes at once, and the other screens' actions are left to them.
    ASSERT_EQ(world.resource<online::Online>().notices.size(), 1u);
    EXPECT_EQ(world.resource<LaterView>().actions, std::vector<Action>{Action::Start});
    EXPECT_EQ(inputs().focus, InputField::Code);
}

TEST_F(FriendsWindow, ClosesWhenARaceBeginsSoThatTheRacerHasTheKeys) {
    open_with({.name = "Ann", .focus = InputField::Name});
    // One frame with the field focused comes first, so that the change of phase meets a window
    // that really holds the keys.
    app.update();
    world.edit_resource<NextState<Phase>>().set(Phase::Countdown);
    world.send(character("x", KeyCode::KeyX));
    app.update();
    EXPECT_FALSE(world.resource<FriendsOpen>().open);
    // The name typed so far survives and only the focus goes; the x went to the racer and not into
    // the field.
    EXPECT_EQ(inputs(), (Inputs{.name = "Ann"}));
    EXPECT_EQ(world.resource<LaterView>().keys, std::vector<KeyCode>{KeyCode::KeyX});
}

TEST(FriendsPlugin, OpensAtStartOnlyWhenAskedAndKeepsStateThatIsThere) {
    for (const bool asked : {false, true}) {
        const ScopedEnv show("HALVORIA_SHOW_FRIENDS", asked ? std::optional<std::string>("") : std::nullopt);
        App app;
        app.init_state(Phase::Title).insert_resource(Settings{}).insert_resource(RaceChoice{});
        // The window starts in the opposite of the expected state, so each run proves that the
        // plugin sets it: from closed to open when asked, from open to closed when not. The name,
        // by contrast, has to stay.
        app.insert_resource(FriendsOpen{.open = !asked}).insert_resource(Inputs{.name = "Ann"});
        app.add_plugin<FriendsPlugin>();
        app.update();
        EXPECT_EQ(app.world().resource<FriendsOpen>().open, asked);
        EXPECT_EQ(app.world().resource<Inputs>().name, "Ann");
        EXPECT_EQ(app.world().query<const Toasts>().count(), 1u);
    }
}

} // namespace
} // namespace halvoria::friends
