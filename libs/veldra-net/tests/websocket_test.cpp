/*
 * Runs the client against a TLS host whose server greets each connection with the requested path
 * and then treats every text as an order. The fixture consumes the greeting while connecting, so
 * that the next event belongs to the order a test sends. The tests go through each way a
 * connection can end, waits cut short from another thread, and certificates that must be refused.
 * The long limits of 60 seconds are only there to stop a hang, while the short ones are meant to
 * run out.
 */
#include "veldra-net/websocket.hpp"

#include <boost/asio/ip/tcp.hpp>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <thread>

#include "standin/testing/tls_host.hpp"

namespace veldra::net {
namespace {

using namespace std::chrono_literals;
using Kind = WebSocketEvent::Kind;

// An order that is not listed comes back as an echo, which shows that the connection still works.
void obey(const standin::PeerHandle& peer, const std::string& order) {
    // The server's one thread reads on, and answers a close, only a second later.
    if (order == "stall") return std::this_thread::sleep_for(1s);
    if (order == "close") return peer->close();
    if (order == "cut") return peer->cut();
    if (order == "binary") return peer->send_binary("\xff");
    // One byte over the limit makes the smallest message that the client must refuse.
    if (order == "huge") return peer->send_text(std::string(WebSocket::message_limit + 1, 'x'));
    peer->send_text("echo " + order);
}

struct WebSocketTest : testing::Test {
    standin::testing::TlsHost host{
        {.opened = [](auto& peer, auto& request) { peer->send_text(request.path); }, .received = obey}};
    WebSocket socket;

    void connect() {
        const auto opened = socket.connect("wss://play.invalid/ws", 60s);
        ASSERT_TRUE(opened) << opened.error().text;
        ASSERT_EQ(socket.receive(60s).value().text, "/ws");
    }

    // Gives whatever event comes next, so no event of an earlier order may still be waiting.
    std::expected<WebSocketEvent, WebSocketError> ask(std::string_view order) {
        EXPECT_TRUE(socket.send_text(order));
        return socket.receive(60s);
    }
};

TEST_F(WebSocketTest, ExchangesFramesAndConnectsAgainAfterEveryKindOfEnd) {
    connect();
    // The read that this wait began stays pending and serves the next `receive`.
    EXPECT_EQ(socket.receive(1ms).value().kind, Kind::Idle);
    EXPECT_EQ(ask("hello").value().text, "echo hello");
    EXPECT_EQ(ask("binary").value().kind, Kind::Other);
    EXPECT_EQ(ask("close").value().kind, Kind::Closed);
    // `receive` dropped the connection when it gave out `Closed`, so there is nothing left to send
    // on.
    EXPECT_FALSE(socket.send_text("too late"));
    connect();
    const auto cut = ask("cut");
    // A cut connection may show as the end of the stream or as an error such as a reset, so both
    // are accepted.
    EXPECT_TRUE(!cut || cut->kind == Kind::Closed);
    connect();
    const auto huge = ask("huge");
    ASSERT_FALSE(huge);
    EXPECT_EQ(huge.error().text, "message too big");
    connect();
    EXPECT_TRUE(socket.close(60s));
}

TEST_F(WebSocketTest, ClosingWaitsForAPeerSlowToReadWithinItsLimit) {
    // The server sleeps for one second: a limit of 60 s outlasts that and sees the answer, one of
    // 50 ms does not.
    for (const auto& [limit, answered] : {std::pair{Duration(60s), true}, std::pair{Duration(50ms), false}}) {
        connect();
        ASSERT_TRUE(socket.send_text("stall"));
        EXPECT_EQ(socket.close(limit), answered) << limit.count();
        EXPECT_FALSE(socket.send_text("too late"));
    }
}

TEST_F(WebSocketTest, AnotherThreadCanEndAWait) {
    connect();
    // It does not matter which thread is first, as the flag stays set until a `receive` takes it.
    const std::jthread waker([&] { socket.wake(); });
    EXPECT_EQ(socket.receive(1h).value().kind, Kind::Idle);
    const std::jthread aborter([&] { socket.abort(); });
    EXPECT_FALSE(socket.receive(1h));
}

TEST_F(WebSocketTest, RefusesPlainAddressesAndACertificateOfAnotherAuthority) {
    EXPECT_FALSE(socket.connect("ws://play.invalid:443/ws", 60s));
    // The client loads its roots anew for every connection, so a change made while the host runs
    // counts for the next one.
    host.folder.write("authority.pem", standin::Authority().certificate_pem());
    EXPECT_FALSE(socket.connect("wss://play.invalid/ws", 60s));
}

TEST(WebSocket, RefusesATrustedCertificateForAnotherHost) {
    const standin::testing::TlsHost impostor({.opened = [](auto& peer, auto&) { peer->send_text("hello"); }},
                                             "elsewhere.invalid");
    WebSocket socket;
    // This success shows that the authority is trusted, so the refusal below comes from the name.
    EXPECT_TRUE(socket.connect("wss://elsewhere.invalid/ws", 60s));
    EXPECT_FALSE(socket.connect("wss://play.invalid/ws", 60s));
}

TEST(WebSocket, GivesUpOnAServerThatNeverAnswersWithinTheLimit) {
    // The system accepts the connection, and nobody ever speaks on it.
    boost::asio::io_context io;
    // Port 0 lets the system choose a free one. With no `accept` call, the client gets through TCP
    // and then waits in the TLS handshake.
    boost::asio::ip::tcp::acceptor silent(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
    const ScopedEnv route("VELDRA_CONNECT_TO", fmt::format("443=127.0.0.1:{}", silent.local_endpoint().port()));
    WebSocket socket;
    const auto opened = socket.connect("wss://silent.invalid/ws", 200ms);
    ASSERT_FALSE(opened);
    EXPECT_TRUE(opened.error().timed_out) << opened.error().text;
}

} // namespace
} // namespace veldra::net
