/*
 * Drives the chat input through whole frames of an app that has the friends window and the chat
 * plugin, and checks what is typed, what is sent and what a later system still sees. The fixture
 * puts a connected Online on the setup page of a group; tests then send keys or push actions, run
 * a frame and read the resources. Keys and actions that the chat has used up must be missing from
 * LaterView, which is how the order of the systems is tested.
 */
#include "online/chat/chat.hpp"

#include "base/i18n.hpp"
#include "base/race_choice.hpp"
#include "online/friends/friends_input.hpp"
#include "online/friends/friends_plugin.hpp"
#include "online/friends/tests/connected_online.hpp"
#include "online/friends/tests/later_view.hpp"
#include "veldra-base/text.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace halvoria::chat {
namespace {

using namespace online;
using online::testing::of_kind;

using friends::testing::key;
using friends::testing::LaterView;
using friends::testing::typed;

/// The lobby's setup page in a group, with the chat and the friends window, and a later system that records what it
/// still sees of the keys and the queue.
struct LobbyChat : friends::testing::ConnectedOnline {
    LobbyChat() {
        app.init_state(Phase::Title).insert_resource(Settings{}).insert_resource(RaceChoice{});
        app.insert_resource(menu::MenuScreen::Setup).insert_resource(SettingsOpen{});
        app.add_plugin<friends::FriendsPlugin>().add_plugin<ChatPlugin>();
        friends::testing::watch_after_friends_input(app);
        // Inserted after the plugins, so that this connected Online is the one that stays. The
        // fixture's own member has been moved from, and tests reach it through the world from here
        // on.
        world.insert_resource(std::move(online));
        app.update();
    }

    // All the keys arrive in a single frame, so one call also tests their order within that frame.
    void press(std::vector<KeyboardInput> keys) {
        for (KeyboardInput& one : keys)
            world.send(std::move(one));
        app.update();
    }

    void open() {
        world.edit_resource<UiActions>().push(Action::ChatOpen);
        app.update();
        // A failed assertion leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(input().open);
    }

    const ChatInput& input() { return world.resource<ChatInput>(); }
    const LaterView& seen() { return world.resource<LaterView>(); }

    std::vector<std::string> lines_sent() {
        std::vector<std::string> texts;
        for (const auto& chat : of_kind<to_server::Chat>(sent(*world.resource<Online>().client)))
            texts.push_back(chat.text);
        return texts;
    }

    // Declared before world, since members are set up in this order and world is taken from app.
    App app;
    World& world = app.world();
};

TEST_F(LobbyChat, KeepsTheLettersOfGermanTextAndDropsOthersOneByOne) {
    open();
    // The tab, the Œ and the emoji are refused one by one, without holding up the events after
    // them. The space key comes without text of its own and adds the blank at the end.
    press({typed("Grüße – 5 €"), typed("\tŒ😀"), typed("„ja“…"), key(LogicalKey::Space, KeyCode::Space)});
    EXPECT_EQ(input().text, "Grüße – 5 €„ja“… ");
    // The two presses take away the blank and then the ellipsis, which is one character though
    // three bytes long.
    press({key(LogicalKey::Backspace, KeyCode::Backspace), key(LogicalKey::Backspace, KeyCode::Backspace)});
    EXPECT_EQ(input().text, "Grüße – 5 €„ja“");
    EXPECT_TRUE(seen().keys.empty()) << "typed keys are no shortcuts";
    KeyboardInput chord = typed("v", KeyCode::KeyV);
    chord.shortcut = true;
    press({chord});
    EXPECT_EQ(input().text, "Grüße – 5 €„ja“") << "Ctrl+V types no v";
}

TEST_F(LobbyChat, HoldsTwoHundredCharactersAndSendsTheTrimmedLine) {
    open();
    // The 199 letters leave one place: the ä fills it as the 200th character, and the b and the
    // space are refused. A limit in bytes would have had no room for the ä, which takes two.
    press({typed(std::string(199, 'a')), typed("äb"), key(LogicalKey::Space, KeyCode::Space)});
    EXPECT_EQ(char_count(input().text), 200u);
    EXPECT_TRUE(input().text.ends_with("aä"));
    // Backspace frees the last place, and the c takes it within the same frame.
    press({key(LogicalKey::Backspace, KeyCode::Backspace), typed("c")});
    EXPECT_TRUE(input().text.ends_with("ac"));
    press({key(LogicalKey::Enter, KeyCode::Enter)});
    EXPECT_FALSE(input().open);
    EXPECT_TRUE(input().text.empty());

    open();
    // Blanks alone are trimmed to nothing, so Enter closes the input without a message.
    press({typed("   "), key(LogicalKey::Enter, KeyCode::Enter)});
    open();
    press({typed("  hallo "), key(LogicalKey::Enter, KeyCode::Enter)});
    open();
    press({typed("weg"), key(LogicalKey::Escape, KeyCode::Escape)});
    EXPECT_FALSE(input().open);
    EXPECT_TRUE(seen().keys.empty()) << "the menu never sees the Escape that closed the chat";

    // Four inputs were opened but only two lines went out: the blank one and the one left with
    // Escape are missing.
    EXPECT_EQ(lines_sent(), (std::vector<std::string>{std::string(199, 'a') + "c", "hallo"}));
}

TEST_F(LobbyChat, OpensOnlyOnTheSetupPageOfAGroupWithNoWindowOpen) {
    press({{.code = KeyCode::KeyT, .key = LogicalKey::Character, .text = "t"}});
    EXPECT_TRUE(input().open);
    EXPECT_TRUE(input().text.empty()) << "the T that opens is not typed";
    press({typed("hi")});
    world.edit_resource<UiActions>().push(Action::Friends);
    // Two frames are needed: the chat runs before the friends window's system, so it sees the
    // window open only in the frame after.
    app.update(2);
    EXPECT_FALSE(input().open) << "the friends window took over";
    EXPECT_TRUE(input().text.empty());
    world.insert_resource(friends::FriendsOpen{});

    // Keeps the group while it is out of Online, so that the same one can be put back.
    std::optional<Group> group;
    struct Obstacle {
        std::function<void()> put;
        std::function<void()> take_away;
    };
    const std::vector<Obstacle> obstacles{
        {[&] { world.insert_resource(menu::MenuScreen::Modes); },
         [&] { world.insert_resource(menu::MenuScreen::Setup); }},
        {[&] { world.insert_resource(SettingsOpen{.open = true}); }, [&] { world.insert_resource(SettingsOpen{}); }},
        {[&] { group = std::exchange(world.edit_resource<Online>().group, std::nullopt); },
         [&] { world.edit_resource<Online>().group = group; }},
    };
    // Each obstacle stands alone and meets both ways to open, the request and the T key, in one
    // frame. Opening once more after the loop shows that nothing stays blocked.
    for (const Obstacle& obstacle : obstacles) {
        obstacle.put();
        world.edit_resource<UiActions>().push(Action::ChatOpen);
        world.send(KeyboardInput{.code = KeyCode::KeyT, .key = LogicalKey::Character, .text = "t"});
        app.update();
        EXPECT_FALSE(input().open);
        EXPECT_TRUE(seen().actions.empty()) << "the request leaves the queue all the same";
        // T is let go between the rounds, so that each round's press is a new one.
        world.send(KeyboardInput{.code = KeyCode::KeyT, .pressed = false});
        obstacle.take_away();
        app.update();
    }
    open();
}

TEST_F(LobbyChat, TellsAGuestThatTheyCanOnlyRead) {
    world.edit_resource<Online>().me->guest = true;
    // The press brings a notice instead of an open input, but it is used up all the same, because
    // the keyboard is reset on this way too.
    press({{.code = KeyCode::KeyT, .key = LogicalKey::Character, .text = "t"}});
    EXPECT_FALSE(input().open);
    EXPECT_TRUE(seen().keys.empty());
    const std::vector<Notice>& notices = world.resource<Online>().notices;
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].text, translate("chat-guest-cannot-write"));
}

} // namespace
} // namespace halvoria::chat

namespace halvoria::chat {
namespace {

TEST_F(LobbyChat, WritesTheDevelopersLineOnceTheGroupHasASecondMember) {
    const ScopedEnv line("HALVORIA_DEV_CHAT", "Hallo, Gipfel!");
    // With a single member the system returns before it marks the line as written, so these frames
    // do not use up its one chance.
    world.edit_resource<Online>().group->members.resize(1);
    app.update(3);
    EXPECT_TRUE(lines_sent().empty());
    world.edit_resource<Online>().group->members.push_back({.player = {.id = 8, .name = "Bo#5678"}});
    // Three frames with two members still give one message, since the flag is kept from frame to
    // frame.
    app.update(3);
    EXPECT_EQ(lines_sent(), std::vector<std::string>{"Hallo, Gipfel!"});
}

} // namespace
} // namespace halvoria::chat
