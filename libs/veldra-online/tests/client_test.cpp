#include "veldra-online/client.hpp"

#include <atomic>
#include <future>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "standin/testing/tls_host.hpp"
#include "veldra-base/testing/log_capture.hpp"
#include "veldra-net/websocket.hpp"
#include "veldra-online/codec.hpp"

namespace veldra::online {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view play_url = "wss://play.invalid/ws";

/// Quick to ping and to try again, and patient with a silent service, as a loaded machine can keep the service's
/// thread from answering for longer than a short watch would take for silence: only the test of that watch shortens
/// it.
const ClientTiming quick{.connect_limit = 10s,
                         .ping_period = 20ms,
                         .silence_before_welcome = 20s,
                         .silence_after_welcome = 20s,
                         .first_retry = 20ms,
                         .longest_retry = 80ms};

/// What a play service heard, and a script for its answers.
struct Service {
    std::mutex mutex;
    std::vector<std::string> heard;
    int connections = 0;
    std::function<void(const standin::PeerHandle&, const std::string&)> answer = [](auto&, auto&) {};
    /// Runs on the service's one thread, which answers nobody meanwhile, not even a new connection's handshake.
    std::function<void()> lost = [] {};

    standin::testing::TlsHost host{{.opened =
                                        [this](const standin::PeerHandle&, const standin::WebRequest&) {
                                            const std::scoped_lock lock(mutex);
                                            ++connections;
                                        },
                                    .received =
                                        [this](const standin::PeerHandle& peer, const std::string& text) {
                                            {
                                                const std::scoped_lock lock(mutex);
                                                heard.push_back(text);
                                            }
                                            answer(peer, text);
                                        },
                                    .closed = [this](const standin::PeerHandle&) { lost(); }}};

    std::vector<std::string> requests() {
        const std::scoped_lock lock(mutex);
        std::vector<std::string> kept;
        for (const std::string& text : heard) {
            if (!text.starts_with(R"({"t":"Ping")")) kept.push_back(text);
        }
        return kept;
    }
};

bool is_hello(const std::string& text) {
    return text.starts_with(R"({"t":"Hello")");
}

/// Collects events until `enough` holds of them, or a generous time has passed.
std::vector<ClientEvent> await(const ClientHandle& client,
                               const std::function<bool(const std::vector<ClientEvent>&)>& enough) {
    std::vector<ClientEvent> events;
    for (const Instant until = steady_now() + 20s; !enough(events) && steady_now() < until;) {
        std::ranges::move(client.drain(), std::back_inserter(events));
        std::this_thread::sleep_for(2ms);
    }
    return events;
}

template <class Event>
std::size_t count_of(const std::vector<ClientEvent>& events) {
    return std::ranges::count_if(events, [](const ClientEvent& event) { return std::holds_alternative<Event>(event); });
}

template <class Event>
auto at_least(std::size_t count) {
    return [count](const std::vector<ClientEvent>& events) { return count_of<Event>(events) >= count; };
}

TEST(Client, GreetsSendsWhatWaitedAndPassesMessagesOn) {
    Service service;
    service.answer = [](const standin::PeerHandle& peer, const std::string& text) {
        if (is_hello(text)) {
            peer->send_text("not json");
            peer->send_text(R"({"t":"Welcome","me":{"id":7,"name":"Ann#1"}})");
        }
        // Answered once the last request is in, so that all are heard when the answer arrives.
        if (text.starts_with(R"({"t":"Kick")")) peer->send_text(R"({"t":"Chat","from":7,"name":"Ann#1","text":"hi"})");
    };
    const LogCapture log;
    const ClientHandle client = connect_client(std::string(play_url), "halvoria", auth::Dev{.name = "ann"}, quick);
    client.send(to_server::Chat{.text = "hi"});
    client.send(to_server::Kick{.id = 3});
    const auto events = await(client, at_least<FromServer>(1));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(std::get<client_event::Welcome>(events[0]).me.id, 7u);
    EXPECT_EQ(std::get<from_server::Chat>(std::get<FromServer>(events[1])).text, "hi");
    EXPECT_EQ(service.requests(),
              (std::vector<std::string>{R"({"t":"Hello","protocol":2,"game":"halvoria","auth":{"Dev":{"name":"ann"}}})",
                                        R"({"t":"Chat","text":"hi"})", R"({"t":"Kick","id":3})"}));
    EXPECT_EQ(log.count("online: unreadable message ("), 1);
}

TEST(Client, LearnsTheServersClockFromPongsAndIgnoresImpossibleOnes) {
    // Before the service, whose thread reads it until the service stops.
    std::atomic<double> claimed_send = 0.0;
    Service service;
    service.answer = [&](const standin::PeerHandle& peer, const std::string& text) {
        if (is_hello(text)) peer->send_text(R"({"t":"Welcome","me":[1,"A"]})");
        const auto ping = decode_to_server(text);
        if (!ping || !std::holds_alternative<to_server::Ping>(*ping)) return;
        const double sent = std::get<to_server::Ping>(*ping).client;
        // A round trip from the future is no sample.
        const double echoed = claimed_send == 0.0 ? sent + 1000.0 : sent;
        peer->send_text(encode_from_server(from_server::Pong{.client = echoed, .server = sent + 5000.0}));
    };
    const ClientHandle client = connect_client(std::string(play_url), "halvoria", auth::Dev{.name = "a"}, quick);
    (void)await(client, at_least<client_event::Welcome>(1));
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(client.server_time());
    claimed_send = 1.0;
    for (const Instant until = steady_now() + 20s; !client.server_time() && steady_now() < until;)
        std::this_thread::sleep_for(2ms);
    const auto local = std::chrono::duration<double>(wall_now().time_since_epoch()).count();
    ASSERT_TRUE(client.server_time());
    EXPECT_NEAR(*client.server_time() - local, 5000.0, 1.0);
}

TEST(Client, HearsTheServiceOnlyWhileSomethingArrivesWithinTwoPingPeriods) {
    // Before the service, whose thread reads it until the service stops.
    std::atomic<bool> answering = true;
    Service service;
    service.answer = [&](const standin::PeerHandle& peer, const std::string& text) {
        if (is_hello(text)) peer->send_text(R"({"t":"Welcome","me":[1,"A"]})");
        const auto ping = decode_to_server(text);
        if (!answering || !ping || !std::holds_alternative<to_server::Ping>(*ping)) return;
        const double sent = std::get<to_server::Ping>(*ping).client;
        peer->send_text(encode_from_server(from_server::Pong{.client = sent, .server = sent}));
    };
    // Periods long enough for a loaded machine to answer in time, and a silence limit far beyond the test.
    ClientTiming timing = quick;
    timing.ping_period = 500ms;
    const ClientHandle client = connect_client(std::string(play_url), "halvoria", auth::Dev{.name = "a"}, timing);
    const auto hears = [&](bool wanted) {
        for (const Instant until = steady_now() + 20s; client.hears_service() != wanted && steady_now() < until;)
            std::this_thread::sleep_for(2ms);
        return client.hears_service() == wanted;
    };
    (void)await(client, at_least<client_event::Welcome>(1));
    EXPECT_TRUE(hears(true));
    answering = false;
    EXPECT_TRUE(hears(false)) << "pings unanswered";
    EXPECT_EQ(count_of<client_event::Lost>(client.drain()), 0u) << "well before the silence limit ends the session";
    answering = true;
    EXPECT_TRUE(hears(true));
}

TEST(Client, RetriesWithAGrowingWaitWhileTheServiceCannotBeReached) {
    // The client logs each wait as it begins it, on its own thread, which makes the log's times the measure.
    std::mutex mutex;
    std::vector<std::chrono::system_clock::time_point> waits_begun;
    const LogSinkId sink = add_log_sink([&](const LogEvent& event) {
        const std::scoped_lock lock(mutex);
        if (event.message.contains(" - again in 0s")) waits_begun.push_back(event.time);
    });
    ClientTiming timing = quick;
    timing.longest_retry = 40ms;
    constexpr std::size_t attempts = 12;
    std::vector<ClientEvent> events;
    {
        const ClientHandle client =
            connect_client("wss://nowhere.invalid/ws", "halvoria", auth::Dev{.name = "a"}, timing);
        events = await(client, at_least<client_event::Lost>(attempts));
    }
    remove_log_sink(sink);
    ASSERT_EQ(count_of<client_event::Lost>(events), events.size());
    const auto& reason = std::get<client_event::Lost>(events.at(0)).reason;
    EXPECT_EQ(reason.code, "unreachable");
    EXPECT_TRUE(reason.text.starts_with("Server nicht erreichbar (")) << reason.text;

    const std::scoped_lock lock(mutex);
    ASSERT_GE(waits_begun.size(), attempts);
    EXPECT_GE(waits_begun[1] - waits_begun[0], 20ms);
    for (std::size_t i = 1; i + 1 < attempts; ++i)
        EXPECT_GE(waits_begun[i + 1] - waits_begun[i], 40ms) << i;
    // Nine waits of 40 ms; doubling on without the cap, they would take 80 ms, 160 ms and so on, 41 s together. A
    // loaded machine stretches each wait, but not by seconds.
    EXPECT_LT(waits_begun[attempts - 1] - waits_begun[2], 10s);
}

TEST(Client, EndsForGoodWhenRefusedAndTriesAgainWhenAskedTo) {
    // Before the service, whose thread reads it until the service stops.
    std::atomic<int> hellos = 0;
    Service service;
    service.answer = [&](const standin::PeerHandle& peer, const std::string& text) {
        if (!is_hello(text)) return;
        if (++hellos == 1) {
            peer->send_text(R"({"t":"TryAgain","reason":"Voll","code":"full"})");
        } else {
            peer->send_text(R"({"t":"Refused","reason":"Gesperrt","code":"banned","args":[["until","morgen"]]})");
        }
    };
    const ClientHandle client = connect_client(std::string(play_url), "halvoria", auth::Dev{.name = "a"}, quick);
    const auto events = await(client, at_least<client_event::Refused>(1));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(std::get<client_event::Lost>(events[0]).reason, (Reason{.code = "full", .text = "Voll"}));
    EXPECT_EQ(std::get<client_event::Refused>(events[1]).reason,
              (Reason{.code = "banned", .text = "Gesperrt", .args = {{"until", "morgen"}}}));
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(client.drain().empty());
    const std::scoped_lock lock(service.mutex);
    EXPECT_EQ(service.connections, 2);
}

TEST(Client, GivesUpOnASilentServiceAndDropsWhatWasSentMeanwhile) {
    // Before the service, whose thread reads them until the service stops.
    std::atomic<int> hellos = 0;
    std::promise<void> kick_sent;
    const std::shared_future<void> sent = kick_sent.get_future().share();
    Service service;
    service.answer = [&](const standin::PeerHandle& peer, const std::string& text) {
        if (is_hello(text) && ++hellos == 1) peer->send_text(R"({"t":"Welcome","me":[1,"A"]})");
    };
    // The service takes the next connection only once the request is on its way, so that it is surely sent while
    // there is none, however late this thread runs. A failed test still ends.
    service.lost = [&] { (void)sent.wait_for(20s); };
    // The welcome may be slow on a busy machine: only the silence after it may end the first session.
    ClientTiming timing = quick;
    timing.silence_before_welcome = 2s;
    timing.silence_after_welcome = 150ms;
    const ClientHandle client = connect_client(std::string(play_url), "halvoria", auth::Dev{.name = "a"}, timing);
    auto events = await(client, at_least<client_event::Lost>(1));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<client_event::Welcome>(events[0]));
    EXPECT_EQ(std::get<client_event::Lost>(events[1]).reason.code, "no-answer");
    client.send(to_server::Kick{.id = 9});
    kick_sent.set_value();
    events = await(client, at_least<client_event::Lost>(1));
    EXPECT_EQ(std::get<client_event::Lost>(events.at(0)).reason.code, "no-answer");
    for (const std::string& text : service.requests())
        EXPECT_TRUE(is_hello(text)) << text;
}

TEST(Client, AFrameBeyondTheLimitEndsTheSessionAndTheNextOneGoesOn) {
    // Before the service, whose thread reads it until the service stops.
    std::atomic<int> hellos = 0;
    Service service;
    service.answer = [&](const standin::PeerHandle& peer, const std::string& text) {
        if (!is_hello(text)) return;
        peer->send_text(R"({"t":"Welcome","me":[1,"A"]})");
        if (++hellos > 1) return;
        const std::string flood(net::WebSocket::message_limit + 1, 'x');
        peer->send_text(R"({"t":"Chat","from":1,"name":"A","text":")" + flood + R"("})");
    };
    // The flood takes a while to arrive on a busy machine; it is its length, not the watchdog, that ends the session.
    const ClientHandle client = connect_client(std::string(play_url), "halvoria", auth::Dev{.name = "a"}, quick);
    const auto events = await(client, at_least<client_event::Welcome>(2));
    EXPECT_EQ(count_of<client_event::Welcome>(events), 2u);
    std::vector<std::string> losses;
    for (const ClientEvent& event : events) {
        if (const auto* lost = std::get_if<client_event::Lost>(&event)) losses.push_back(lost->reason.text);
    }
    EXPECT_EQ(losses, std::vector<std::string>{"Netzwerk: message too big"});
    EXPECT_EQ(count_of<FromServer>(events), 0u) << "nothing of the flood reaches the game";
}

TEST(Client, LettingGoEndsTheConnection) {
    Service service;
    service.answer = [](const standin::PeerHandle& peer, const std::string& text) {
        if (is_hello(text)) peer->send_text(R"({"t":"Welcome","me":[1,"A"]})");
    };
    {
        const ClientHandle client = connect_client(std::string(play_url), "halvoria", auth::Dev{.name = "a"}, quick);
        (void)await(client, at_least<client_event::Welcome>(1));
    }
    std::this_thread::sleep_for(300ms);
    const std::scoped_lock lock(service.mutex);
    EXPECT_EQ(service.connections, 1);
}

/// A service that reads the requests after "bye" only a second later, as a busy one may.
void read_slowly_after_bye(Service& service) {
    service.answer = [](const standin::PeerHandle& peer, const std::string& text) {
        if (is_hello(text)) peer->send_text(R"({"t":"Welcome","me":[1,"A"]})");
        if (text == R"({"t":"Chat","text":"bye"})") std::this_thread::sleep_for(1s);
    };
}

/// A game that ends right after its last requests still gets them out before its connection goes, also to a service
/// slow to read them: the close waits for the service's answer, which comes once it has read them all.
TEST(Client, ClosingSendsWhatWasAskedBeforeAndThenEnds) {
    Service service;
    read_slowly_after_bye(service);
    ClientHandle client = connect_client(std::string(play_url), "halvoria", auth::Dev{.name = "a"}, quick);
    (void)await(client, at_least<client_event::Welcome>(1));
    client.send(to_server::Chat{.text = "bye"});
    client.send(to_server::Finish{});
    EXPECT_TRUE(client.close(20s));
    client.send(to_server::Kick{.id = 3});
    EXPECT_TRUE(client.drain().empty());

    const std::vector<std::string> heard = service.requests();
    ASSERT_EQ(heard.size(), 3u) << testing::PrintToString(heard);
    EXPECT_TRUE(is_hello(heard.front()));
    EXPECT_EQ(std::vector(heard.begin() + 1, heard.end()),
              (std::vector<std::string>{R"({"t":"Chat","text":"bye"})", R"({"t":"Finish"})"}));
    const std::scoped_lock lock(service.mutex);
    EXPECT_EQ(service.connections, 1);
}

TEST(Client, ClosingSaysWhenTheServiceDidNotAnswerInTime) {
    Service service;
    read_slowly_after_bye(service);
    ClientHandle client = connect_client(std::string(play_url), "halvoria", auth::Dev{.name = "a"}, quick);
    (void)await(client, at_least<client_event::Welcome>(1));
    client.send(to_server::Chat{.text = "bye"});
    EXPECT_FALSE(client.close(50ms));
}

} // namespace
} // namespace veldra::online
