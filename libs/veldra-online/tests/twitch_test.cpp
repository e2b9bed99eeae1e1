/*
 * Checks the parsing of chat lines on fixed strings, then the whole reader against a local TLS
 * host that plays the chat server. The reader runs on its own thread, so these tests call drain()
 * in a loop until the expected events are there or 20 seconds have passed. The host's callbacks
 * script the server's side, and what they hear is compared with the login the reader should send.
 */
#include "veldra-online/twitch.hpp"

#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "standin/testing/tls_host.hpp"

namespace veldra::online {
namespace {

using namespace std::chrono_literals;

TEST(TwitchLines, ReadViewersMessages) {
    // The first " :" after the command starts the text, so the later one in "2 :)" stays. Both
    // carriage returns go, but the space before them is kept.
    EXPECT_EQ(parse_privmsg("@badges=;display-name=Ölfan;color= :oelfan!oelfan@x.tmi PRIVMSG #chan :!vote 2 :) \r\r"),
              (TwitchLine{.name = "Ölfan", .login = "oelfan", .text = "!vote 2 :) "}));
    // An empty display name falls back to the login.
    EXPECT_EQ(parse_privmsg("@display-name=;x=1 :anna!anna@x PRIVMSG #chan :hi"),
              (TwitchLine{.name = "anna", .login = "anna", .text = "hi"}));
    // Without a "!" the whole prefix is the login, and an empty text still counts as a message.
    EXPECT_EQ(parse_privmsg(":bob PRIVMSG #chan :"), (TwitchLine{.name = "bob", .login = "bob", .text = ""}));
    // Each line lacks one thing: a prefix, the colon before the text, the right command, or the
    // space that ends a part. The command has to be in capitals.
    for (const std::string_view line :
         {"PRIVMSG #chan :hi", ":bob PRIVMSG #chan hi", ":bob NOTICE #chan :hi", "@display-name=A", "@a :bob",
          "@a bob PRIVMSG #c :hi", ":bob", ":bob privmsg #c :hi"}) {
        EXPECT_FALSE(parse_privmsg(line)) << line;
    }
}

TEST(TwitchLines, TellTheJoinConfirmationByItsCommand) {
    EXPECT_TRUE(is_join_confirmation(":tmi.twitch.tv 366 justinfan12345 #chan :End of /NAMES list"));
    EXPECT_TRUE(is_join_confirmation("@x=1 :tmi.twitch.tv 366 justinfan12345 #chan :End of /NAMES list"));
    // The number stands in a viewer's text here, and in the text of another reply below; 3660
    // merely begins with the same digits.
    EXPECT_FALSE(is_join_confirmation(":bob!bob@x PRIVMSG #chan :I got 366 points"));
    EXPECT_FALSE(is_join_confirmation(":tmi.twitch.tv 353 justinfan1 = #chan :a 366 b"));
    EXPECT_FALSE(is_join_confirmation(":tmi.twitch.tv 3660 x"));
}

TEST(TwitchLines, NormalizeTheChannel) {
    EXPECT_EQ(normalize_twitch_channel("  ##StreamerName \t"), "streamername");
    // Lower case applies beyond ASCII as well.
    EXPECT_EQ(normalize_twitch_channel("ÄRGER"), "ärger");
    EXPECT_EQ(normalize_twitch_channel(" # "), "");
}

template <class Event>
std::size_t count_of(const std::vector<TwitchEvent>& events) {
    return std::ranges::count_if(events, [](const TwitchEvent& event) { return std::holds_alternative<Event>(event); });
}

TEST(TwitchChatReader, LogsInAnswersPingsAndPassesLinesOn) {
    std::mutex mutex;
    // Filled by the host's callback and read by the test, both under the mutex.
    std::vector<std::string> heard;
    standin::testing::TlsHost host{{.opened = [](const standin::PeerHandle&, const standin::WebRequest&) {},
                                    .received =
                                        [&](const standin::PeerHandle& peer, const std::string& text) {
                                            {
                                                const std::scoped_lock lock(mutex);
                                                heard.push_back(text);
                                            }
                                            // Each answer waits for the client's previous line:
                                            // JOIN brings the PING, and the PONG brings the chat
                                            // lines. That fixes the order of events.
                                            if (text.starts_with("JOIN ")) peer->send_text("PING :tmi.twitch.tv\r\n");
                                            if (text.starts_with("PONG ")) {
                                                // One message with several lines, an empty one among
                                                // them and the last without a line ending, to test
                                                // the splitting.
                                                peer->send_text(
                                                    ":tmi.twitch.tv 366 justinfan1 #chan :End of /NAMES list\r\n"
                                                    "@display-name=Anna :anna!anna@x PRIVMSG #chan :hallo\r\n\r\n"
                                                    ":bob!bob@x PRIVMSG #chan :I got 366 points");
                                                peer->close();
                                            }
                                        }}};
    std::vector<TwitchEvent> events;
    {
        // The retry of 10 seconds keeps a second connection from adding to `heard` after the first
        // has closed. The block ends the chat before the results are read.
        const TwitchChat chat =
            start_twitch_chat(" #Chan", {.password = "ABCDEFGHIJ", .first_retry = 10s, .longest_retry = 10s});
        EXPECT_EQ(chat.channel(), "chan");
        for (const Instant until = steady_now() + 20s; count_of<TwitchClosed>(events) == 0 && steady_now() < until;) {
            std::ranges::move(chat.drain(), std::back_inserter(events));
            std::this_thread::sleep_for(2ms);
        }
    }
    ASSERT_EQ(events.size(), 4u) << std::get<TwitchClosed>(events.back()).reason;
    EXPECT_TRUE(std::holds_alternative<TwitchJoined>(events[0]));
    EXPECT_EQ(std::get<TwitchLine>(events[1]), (TwitchLine{.name = "Anna", .login = "anna", .text = "hallo"}));
    EXPECT_EQ(std::get<TwitchLine>(events[2]).text, "I got 366 points");
    // The reason for a close by the server; a failed send or receive gives the error's text
    // instead.
    EXPECT_EQ(std::get<TwitchClosed>(events[3]).reason, "geschlossen");

    const std::scoped_lock lock(mutex);
    ASSERT_EQ(heard.size(), 5u);
    EXPECT_EQ(heard[0], "CAP REQ :twitch.tv/tags");
    EXPECT_EQ(heard[1], "PASS ABCDEFGHIJ");
    // The number depends on the process, so only the fixed part is compared.
    EXPECT_TRUE(heard[2].starts_with("NICK justinfan")) << heard[2];
    EXPECT_EQ(heard[3], "JOIN #chan");
    // The answer repeats all that followed "PING".
    EXPECT_EQ(heard[4], "PONG :tmi.twitch.tv");
}

TEST(TwitchChatReader, ConnectsAgainWithAGrowingWait) {
    standin::testing::TlsHost host{
        {.opened = [](const standin::PeerHandle& peer, const standin::WebRequest&) { peer->close(); }}};
    // The host closes every connection as it opens, so only the waits separate the ends.
    const TwitchChat chat = start_twitch_chat("chan", {.first_retry = 20ms, .longest_retry = 40ms});
    std::vector<Instant> ends;
    for (const Instant until = steady_now() + 20s; ends.size() < 4 && steady_now() < until;) {
        for (const TwitchEvent& event : chat.drain()) {
            EXPECT_TRUE(std::holds_alternative<TwitchClosed>(event));
            ends.push_back(steady_now());
        }
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(ends.size(), 4u);
    // Four ends have three waits between them: 20, then 40 by doubling, then 40 at the cap, 100 ms
    // in all. A first end noticed late shortens the measured span, hence the 5 ms of slack.
    EXPECT_GE(ends[3] - ends[0], 20ms + 40ms + 40ms - 5ms);
}

} // namespace
} // namespace veldra::online
