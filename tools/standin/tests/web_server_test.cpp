/*
 * Holds on to a websocket peer while its server is destroyed, with a second thread sending through
 * it the whole time, and then calls the handle's methods once more. The test passes if none of
 * this crashes or hangs.
 */
#include "standin/testing/tls_host.hpp"
#include "veldra-base/clock.hpp"
#include "veldra-online/client.hpp"

#include <atomic>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

namespace standin {
namespace {

using namespace std::chrono_literals;

// A service may keep a connection's handle past its server, and another thread may still be sending through it.
TEST(WebServer, APeerThatOutlivesItsServerDropsWhatIsSentToIt) {
    std::mutex mutex;
    // Declared before the server, like the mutex, because the `opened` handler writes to it from
    // the server's thread.
    PeerHandle kept;
    std::atomic<bool> sending = true;
    std::jthread sender;
    {
        testing::TlsHost host({.opened = [&](const PeerHandle& peer, const WebRequest&) {
            const std::scoped_lock lock(mutex);
            kept = peer;
        }});
        const veldra::online::ClientHandle client = veldra::online::connect_client(
            "wss://play.invalid/ws", "halvoria", veldra::online::auth::Dev{.name = "Ann"});
        for (const veldra::Instant until = veldra::steady_now() + 20s; veldra::steady_now() < until;) {
            const std::scoped_lock lock(mutex);
            if (kept) break;
            std::this_thread::sleep_for(2ms);
        }
        const std::scoped_lock lock(mutex);
        ASSERT_TRUE(kept);
        // The thread holds its own copy of the handle, so it never reads `kept`.
        sender = std::jthread([&, peer = kept] {
            while (sending) {
                peer->send_text(R"({"t":"Pong","client":0,"server":0})");
                std::this_thread::sleep_for(1ms);
            }
        });
        std::this_thread::sleep_for(20ms);
    }
    // The server is gone here, yet the sender still runs, so its sends now meet an ended session.
    std::this_thread::sleep_for(20ms);
    sending = false;
    sender.join();
    kept->send_binary("late");
    kept->close();
    kept->cut();
    kept.reset();
}

} // namespace
} // namespace standin
