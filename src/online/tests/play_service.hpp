#pragma once

#include "standin/testing/tls_host.hpp"
#include "veldra-base/clock.hpp"
#include "veldra-online/client.hpp"
#include "veldra-online/codec.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace halvoria::online::testing {

using namespace std::chrono_literals;
using veldra::online::ToServer;

inline constexpr std::string_view play_url = "wss://play.invalid/ws";

/// Patient enough for a loaded machine, quick enough for a test.
inline const veldra::online::ClientTiming quick_timing{.connect_limit = 10s,
                                                       .ping_period = 20ms,
                                                       .silence_before_welcome = 2s,
                                                       .silence_after_welcome = 2s,
                                                       .first_retry = 20ms,
                                                       .longest_retry = 80ms};

/// A play service on loopback TLS that welcomes every "Hello", keeps what it heard and runs a script for the rest.
struct PlayService {
    std::mutex mutex;
    std::vector<std::string> heard;
    std::vector<standin::PeerHandle> peers;
    int connections = 0;
    /// Connections that have ended.
    int closed = 0;
    std::string welcome = R"({"t":"Welcome","me":{"id":7,"name":"Ann#1234"}})";
    /// False: the service goes on reading but answers nothing, as one on a failing connection would.
    std::atomic<bool> answers_pings = true;
    std::function<void(const standin::PeerHandle&, const std::string&)> answer = [](auto&, auto&) {};
    /// Plain HTTPS requests, such as the sign-in's polls.
    std::function<standin::WebReply(const standin::WebRequest&)> web = [](auto&) {
        return standin::WebReply{.status = 404};
    };

    standin::testing::TlsHost host{{.request = [this](const standin::WebRequest& request) { return web(request); },
                                    .opened =
                                        [this](const standin::PeerHandle& peer, const standin::WebRequest&) {
                                            const std::scoped_lock lock(mutex);
                                            ++connections;
                                            peers.push_back(peer);
                                        },
                                    .received =
                                        [this](const standin::PeerHandle& peer, const std::string& text) {
                                            if (text.starts_with(R"({"t":"Ping")")) {
                                                if (answers_pings) answer_ping(peer, text);
                                                return;
                                            }
                                            std::string greeting;
                                            {
                                                const std::scoped_lock lock(mutex);
                                                heard.push_back(text);
                                                if (text.starts_with(R"({"t":"Hello")")) greeting = welcome;
                                            }
                                            if (!greeting.empty()) peer->send_text(greeting);
                                            answer(peer, text);
                                        },
                                    .closed =
                                        [this](const standin::PeerHandle&) {
                                            const std::scoped_lock lock(mutex);
                                            ++closed;
                                        }}};

    PlayService() = default;
    PlayService(const PlayService&) = delete;
    PlayService& operator=(const PlayService&) = delete;
    /// The peers must go before the server that serves them.
    ~PlayService() {
        host.server.stop();
        const std::scoped_lock lock(mutex);
        peers.clear();
    }

    /// What was heard, less pings, as the server reads it.
    std::vector<ToServer> requests() {
        const std::scoped_lock lock(mutex);
        std::vector<ToServer> read;
        for (const std::string& text : heard) {
            auto request = veldra::online::decode_to_server(text);
            EXPECT_TRUE(request) << text;
            if (request) read.push_back(std::move(*request));
        }
        return read;
    }

    /// Everything sent through `client` before this call has been heard once the service hears the mark.
    std::vector<ToServer> requests_until_mark(const veldra::online::ClientHandle& client) {
        client.send(veldra::online::to_server::TrackPlayed{.id = mark_id});
        for (const Instant until = steady_now() + 20s; steady_now() < until;) {
            std::vector<ToServer> read = requests();
            const auto mark = std::ranges::find_if(read, [](const ToServer& request) {
                const auto* played = std::get_if<veldra::online::to_server::TrackPlayed>(&request);
                return played && played->id == mark_id;
            });
            if (mark != read.end()) {
                read.erase(mark, read.end());
                return read;
            }
            std::this_thread::sleep_for(2ms);
        }
        ADD_FAILURE() << "the mark never arrived";
        return {};
    }

    /// A silent service would be given up by the client's watchdog.
    static void answer_ping(const standin::PeerHandle& peer, const std::string& text) {
        const auto ping = veldra::online::decode_to_server(text);
        if (!ping || !std::holds_alternative<veldra::online::to_server::Ping>(*ping)) return;
        const double sent = std::get<veldra::online::to_server::Ping>(*ping).client;
        peer->send_text(
            veldra::online::encode_from_server(veldra::online::from_server::Pong{.client = sent, .server = sent}));
    }

    /// Forgets what was heard so far.
    void forget() {
        const std::scoped_lock lock(mutex);
        heard.clear();
    }

    /// Ends every open connection.
    void hang_up() {
        const std::scoped_lock lock(mutex);
        for (const standin::PeerHandle& peer : peers)
            peer->close();
        peers.clear();
    }

    /// Sends a frame to every open connection.
    void tell(const std::string& frame) {
        const std::scoped_lock lock(mutex);
        for (const standin::PeerHandle& peer : peers)
            peer->send_text(frame);
    }

    static constexpr std::uint64_t mark_id = 0x6d61726b;
};

/// The requests of one kind.
template <class Request>
std::vector<Request> of_kind(const std::vector<ToServer>& requests) {
    std::vector<Request> found;
    for (const ToServer& request : requests) {
        if (const auto* one = std::get_if<Request>(&request)) found.push_back(*one);
    }
    return found;
}

/// Waits until `done` holds, or a generous time has passed.
inline bool eventually(const std::function<bool()>& done) {
    for (const Instant until = steady_now() + 20s; steady_now() < until;) {
        if (done()) return true;
        std::this_thread::sleep_for(2ms);
    }
    return done();
}

} // namespace halvoria::online::testing
