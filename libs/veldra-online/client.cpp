#include "veldra-online/client.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <iterator>
#include <mutex>
#include <thread>

#include <fmt/format.h>

#include "veldra-base/channel.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/thread.hpp"
#include "veldra-net/websocket.hpp"
#include "veldra-online/codec.hpp"

namespace veldra::online {

namespace {

constexpr Logger logger{"veldra_online::client"};

/// A round trip this much longer than the best one says more about a queue on the way than about the clocks.
constexpr double slow_round_trip_factor = 1.5;

/// How long the thread of a handle that was let go without `close` waits for the service to answer the close. Nobody
/// waits for it, but a connection dropped sooner may lose its end at a service slow to read it.
constexpr Duration dropped_close_limit = std::chrono::seconds(10);

/// Unix time in seconds, with fraction; 0 before 1970.
double unix_now() {
    const double seconds = std::chrono::duration<double>(wall_now().time_since_epoch()).count();
    return std::max(seconds, 0.0);
}

Reason network_reason(std::string_view text) {
    return {.code = "network", .text = fmt::format("Netzwerk: {}", text)};
}

} // namespace

struct ClientHandle::Link {
    /// The handle closes both when the game lets go, or at once when there is no thread.
    Channel<ToServer> requests;
    Channel<ClientEvent> events;

    std::mutex clock_mutex;
    std::optional<double> offset;
    double best = 0.0;

    net::WebSocket socket;

    /// The service answers every ping, so that nothing for this long says that the connection is failing. Set before
    /// the thread starts.
    Duration hearing_window{};
    /// When the connection last brought a frame, in ticks of the steady clock; 0 without a connection.
    std::atomic<Instant::rep> heard{0};

    void hear(Instant now) { heard.store(now.time_since_epoch().count(), std::memory_order_relaxed); }
    void hear_nothing() { heard.store(0, std::memory_order_relaxed); }
    [[nodiscard]] bool hears() const {
        const Instant::rep last = heard.load(std::memory_order_relaxed);
        return last != 0 && steady_now() - Instant(Instant::duration(last)) <= hearing_window;
    }

    std::mutex end_mutex;
    std::condition_variable end_changed;
    bool ended = false;
    /// Until when the thread waits for the service to answer its close, once the game has let go.
    Instant close_by = Instant::max();
    /// The service answered the close: it has read all that was sent.
    bool delivered = false;

    /// Requests made meanwhile are dropped. False once the game has let go.
    bool sit_out(Duration wait) {
        for (const Instant until = steady_now() + wait; steady_now() < until;) {
            if (!requests.receive_for(until - steady_now()) && requests.closed()) return false;
        }
        return !requests.closed();
    }

    /// The thread closes the connection once it has sent what was asked before, waiting until `close_limit` from now
    /// for the service to answer.
    void let_go(Duration close_limit = dropped_close_limit) {
        {
            const std::scoped_lock lock(end_mutex);
            close_by = steady_now() + close_limit;
        }
        requests.close();
        events.close();
        socket.wake();
    }

    [[nodiscard]] Duration close_time_left() {
        const std::scoped_lock lock(end_mutex);
        return std::max(close_by - steady_now(), Duration::zero());
    }

    /// Marks the thread's end, once it has sent what the game asked before letting go and closed the connection.
    void end(bool answered) {
        const std::scoped_lock lock(end_mutex);
        ended = true;
        delivered = answered;
        end_changed.notify_all();
    }

    /// Whether the thread has ended within `limit`, with what was asked delivered.
    bool await_end(Duration limit) {
        std::unique_lock lock(end_mutex);
        return end_changed.wait_for(lock, limit, [this] { return ended; }) && delivered;
    }

    void take_pong(const from_server::Pong& pong) {
        const double round_trip = unix_now() - pong.client;
        // A negative round trip comes from a clock that stepped back, or from a forged echo; it would fix a wrong
        // offset for good as the best sample.
        if (!(round_trip >= 0.0)) return;
        const std::scoped_lock lock(clock_mutex);
        if (!offset) {
            best = round_trip;
        } else if (round_trip < slow_round_trip_factor * best) {
            best = std::min(best, round_trip);
        } else {
            return;
        }
        offset = pong.server + round_trip * 0.5 - unix_now();
    }
};

namespace {

enum class Ending : std::uint8_t { Retry, Final, Stop };

struct SessionEnd {
    Ending ending = Ending::Stop;
    Reason reason{};
};

SessionEnd retry(Reason reason) {
    return {Ending::Retry, std::move(reason)};
}

class Connection {
public:
    Connection(std::shared_ptr<ClientHandle::Link> link, std::string url, std::string game, Auth auth,
               ClientTiming timing)
        : link_(std::move(link)),
          url_(std::move(url)),
          game_(std::move(game)),
          auth_(std::move(auth)),
          timing_(timing) {}

    void run() {
        run_sessions();
        link_->end(closed_with_answer_);
    }

private:
    void run_sessions() {
        Duration wait = timing_.first_retry;
        bool reconnecting = false;
        for (;;) {
            welcomed_ = false;
            SessionEnd end = session(reconnecting);
            link_->hear_nothing();
            reconnecting = true;
            if (welcomed_) wait = timing_.first_retry;
            if (end.ending == Ending::Stop) return;
            if (end.ending == Ending::Final) {
                (void)link_->events.send(client_event::Refused{std::move(end.reason)});
                return;
            }
            const std::string text = end.reason.text;
            if (!link_->events.send(client_event::Lost{std::move(end.reason)})) return;
            logger.info("online: {} - again in {}s", text,
                        std::chrono::duration_cast<std::chrono::seconds>(wait).count());
            if (!link_->sit_out(wait)) return;
            wait = std::min(wait * 2, timing_.longest_retry);
        }
    }

    SessionEnd session(bool reconnecting) {
        net::WebSocket& socket = link_->socket;
        if (const auto opened = socket.connect(url_, timing_.connect_limit); !opened) {
            if (opened.error().timed_out)
                return retry({.code = "unreachable", .text = "Server nicht erreichbar (keine Antwort)"});
            return retry(
                {.code = "unreachable", .text = fmt::format("Server nicht erreichbar ({})", opened.error().text)});
        }
        if (reconnecting) {
            if (link_->requests.closed()) return close_for_good();
            // Asked while there was no connection: dropped, as promised.
            (void)link_->requests.drain();
        }
        const ToServer hello = to_server::Hello{.protocol = protocol_version, .game = game_, .auth = auth_};
        if (const auto sent = socket.send_text(encode_to_server(hello)); !sent)
            return fail(network_reason(sent.error().text));

        Instant next_tick = steady_now();
        Instant last_frame = steady_now();
        for (;;) {
            // Looked at before the queue is taken, so that what the game asked before letting go still goes out.
            const bool letting_go = link_->requests.closed();
            for (const ToServer& request : link_->requests.drain()) {
                if (const auto sent = socket.send_text(encode_to_server(request)); !sent) {
                    return fail(network_reason(sent.error().text));
                }
            }
            if (letting_go) return close_for_good();
            Instant now = steady_now();
            if (now >= next_tick) {
                const Duration silence_limit =
                    welcomed_ ? timing_.silence_after_welcome : timing_.silence_before_welcome;
                if (now - last_frame > silence_limit)
                    return fail({.code = "no-answer", .text = "Keine Antwort vom Server"});
                const ToServer ping = to_server::Ping{.client = unix_now()};
                if (const auto sent = socket.send_text(encode_to_server(ping)); !sent) {
                    return fail(network_reason(sent.error().text));
                }
                while (next_tick <= now)
                    next_tick += timing_.ping_period;
            }
            const auto event = socket.receive(next_tick - now);
            if (!event) return fail(network_reason(event.error().text));
            using Kind = net::WebSocketEvent::Kind;
            if (event->kind == Kind::Idle) continue;
            if (event->kind == Kind::Closed) return fail({.code = "closed", .text = "Verbindung getrennt"});
            last_frame = steady_now();
            link_->hear(last_frame);
            if (event->kind != Kind::Text) continue;
            auto message = decode_from_server(event->text);
            if (!message) {
                logger.warn("online: unreadable message ({})", message.error());
                continue;
            }
            if (auto end = take(std::move(*message))) return fail(std::move(*end));
        }
    }

    /// What ends the session, if the message does.
    std::optional<SessionEnd> take(FromServer message) {
        if (auto* welcome = std::get_if<from_server::Welcome>(&message)) {
            welcomed_ = true;
            // Refused only once the game has let go, which the session's loop sees next.
            (void)link_->events.send(client_event::Welcome{std::move(welcome->me)});
        } else if (auto* refused = std::get_if<from_server::Refused>(&message)) {
            return SessionEnd{Ending::Final,
                              {.code = std::move(refused->code),
                               .text = std::move(refused->reason),
                               .args = std::move(refused->args)}};
        } else if (auto* again = std::get_if<from_server::TryAgain>(&message)) {
            return retry({.code = std::move(again->code), .text = std::move(again->reason)});
        } else if (const auto* pong = std::get_if<from_server::Pong>(&message)) {
            link_->take_pong(*pong);
        } else {
            (void)link_->events.send(std::move(message));
        }
        return std::nullopt;
    }

    /// The connection is dropped without a word.
    SessionEnd fail(SessionEnd end) {
        link_->socket.drop();
        return end;
    }

    SessionEnd fail(Reason reason) { return fail(retry(std::move(reason))); }

    SessionEnd close_for_good() {
        closed_with_answer_ = link_->socket.close(link_->close_time_left());
        return {};
    }

    std::shared_ptr<ClientHandle::Link> link_;
    std::string url_;
    std::string game_;
    Auth auth_;
    ClientTiming timing_;
    bool welcomed_ = false;
    bool closed_with_answer_ = false;
};

} // namespace

ClientHandle::ClientHandle(std::shared_ptr<Link> link) : link_(std::move(link)) {}

ClientHandle::ClientHandle(ClientHandle&& other) noexcept = default;

ClientHandle& ClientHandle::operator=(ClientHandle&& other) noexcept {
    if (this != &other) {
        ClientHandle old(std::move(*this));
        link_ = std::move(other.link_);
    }
    return *this;
}

ClientHandle::~ClientHandle() {
    if (link_) link_->let_go();
}

bool ClientHandle::close(Duration limit) {
    if (!link_) return true;
    const std::shared_ptr<Link> link = std::exchange(link_, nullptr);
    link->let_go(limit);
    return link->await_end(limit);
}

void ClientHandle::send(ToServer request) const {
    if (!link_ || !link_->requests.send(std::move(request))) return;
    link_->socket.wake();
}

std::vector<ClientEvent> ClientHandle::drain() const {
    if (!link_) return {};
    auto events = link_->events.drain();
    return {std::make_move_iterator(events.begin()), std::make_move_iterator(events.end())};
}

std::optional<double> ClientHandle::server_time() const {
    if (!link_) return std::nullopt;
    const std::scoped_lock lock(link_->clock_mutex);
    if (!link_->offset) return std::nullopt;
    return unix_now() + *link_->offset;
}

bool ClientHandle::hears_service() const {
    return link_ && link_->hears();
}

ClientHandle connect_client(std::string url, std::string game, Auth auth, const ClientTiming& timing) {
    auto link = std::make_shared<ClientHandle::Link>();
    link->hearing_window = 2 * timing.ping_period;
    try {
        start_thread("veldra-online", [connection = Connection(link, std::move(url), std::move(game), std::move(auth),
                                                               timing)] mutable {
            connection.run();
        }).detach();
    } catch (const std::system_error& error) {
        logger.warn("online thread: {}", error.what());
        link->let_go();
    }
    return ClientHandle(std::move(link));
}

} // namespace veldra::online
