/*
 * Checks what the panel system writes into the chat box and into the race feed. The fixture spawns
 * the box, runs chat_panel alone without the input system, and sets Online, the phase and
 * ChatInput by hand. Each test changes these, runs frames and reads the marked texts or the feed's
 * lines.
 */
#include "online/chat/chat.hpp"

#include "base/i18n.hpp"
#include "ui/palette.hpp"

#include <gtest/gtest.h>

namespace halvoria::chat {
namespace {

using online::ChatLine;
using online::Online;

// The ids 7 and 8 only keep own and other players apart; the shown text depends on mine and the
// name.
ChatLine line(std::string name, std::string text, bool mine = false) {
    return {.name = std::move(name), .text = std::move(text), .from = mine ? 7u : 8u, .mine = mine};
}

/// A chat box on a page of its own, with the chat's panel system.
struct ChatBox : ::testing::Test {
    ChatBox() {
        app.init_state(Phase::Title).init_resource<Online, ChatInput, race::Feed>();
        app.add(Update, chat_panel);
        world.run([](Commands commands) { spawn_chat_box(UiBuilder::root(commands)); });
        app.update();
    }

    std::string lines() { return text_of<ChatLines>().value; }
    const Text& field() { return text_of<ChatField>(); }

    template <class Mark>
    const Text& text_of() {
        // Points at the component in the world, not at a copy, so a later frame can change what
        // the caller sees through it.
        const Text* found = nullptr;
        world.run([&](Query<const Text, With<Mark>> texts) { found = texts.single(); });
        return *found;
    }

    void arrive(std::vector<ChatLine> lines) {
        Online& online = world.edit_resource<Online>();
        for (ChatLine& one : lines) {
            online.chat.push_back(std::move(one));
            // The count must grow with every line, as the panel tells new lines by it alone.
            ++online.chat_count;
        }
    }

    std::vector<std::string> feed() {
        std::vector<std::string> texts;
        for (const race::FeedLine& one : world.resource<race::Feed>().lines)
            texts.push_back(one.text);
        return texts;
    }

    App app;
    World& world = app.world();
};

TEST_F(ChatBox, ShowsTheNewestFiveLinesOldestFirstAndOwnLinesAsYours) {
    EXPECT_EQ(lines(), translate("chat-empty"));
    EXPECT_EQ(field().value, translate("chat-write-hint"));
    arrive({line("Bo", "1"), line("Bo", "2"), line("Ann", "3", true), line("Cy#4406", "4"), line("Bo", "5"),
            line("Bo", "6"), line("Bo", "7")});
    app.update();
    EXPECT_EQ(lines(), translate("chat-you") + ": 3\nCy: 4\nBo: 5\nBo: 6\nBo: 7");
    EXPECT_TRUE(feed().empty()) << "lines of the lobby stay out of the race";

    world.edit_resource<Online>().guest_name = "Firn";
    app.update();
    EXPECT_EQ(field().value, translate("chat-guest-reads"));
    EXPECT_EQ(field().style.color, palette::grey_blue);
}

TEST_F(ChatBox, PassesTheLinesThatArriveDuringARaceToItsFeedInOrder) {
    arrive({line("Bo", "vorher")});
    app.update();
    // The new phase takes effect in the next update, so one runs before the race's lines arrive.
    // "vorher" was already counted as seen outside the race and must stay out of the feed.
    world.edit_resource<NextState<Phase>>().set(Phase::Racing);
    app.update();
    arrive({line("Bo", "los"), line("Ann", "gg", true)});
    app.update();
    // A second frame without new lines must not pass the same two on again.
    app.update();
    EXPECT_EQ(feed(), (std::vector<std::string>{"Bo: los", translate("chat-you") + ": gg"}));
}

TEST_F(ChatBox, BlinksTheCaretOnceASecondOfRealTime) {
    world.insert_resource(ChatInput{.text = "hallo", .open = true});
    // Frames of 1/60 s, looked at every quarter of a second, an eighth away from the changes.
    app.update(7);
    std::vector<std::string> shown;
    // Fifteen frames make a quarter second, so eight looks cover two blinks. They fall near 0.125,
    // 0.375, 0.625 and 0.875 s of each second: two with the caret, two without.
    for (int quarter = 0; quarter < 8; ++quarter) {
        shown.push_back(field().value);
        app.update(15);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"hallo|", "hallo|", "hallo ", "hallo ", "hallo|", "hallo|", "hallo ",
                                               "hallo "}));
    EXPECT_EQ(field().style.color, palette::key_text);
}

} // namespace
} // namespace halvoria::chat
