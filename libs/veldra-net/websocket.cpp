/*
 * Offers blocking calls on top of asynchronous Boost.Beast operations: the owning thread starts an
 * operation and then runs the `io_context` itself until the result is there or the deadline
 * passes. Handlers thus run only inside the owner's calls, and the connection needs no lock. At
 * most one read is pending at a time; its handler queues events, from which `receive` takes one
 * per call. Other operations leave their outcome in `result`, one at a time. `wake` and `abort`
 * only set an atomic flag and post an empty handler, so that a blocked owner looks again.
 */
#include "veldra-net/websocket.hpp"

#include <atomic>
#include <deque>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <fmt/format.h>

#include "veldra-net/trust.hpp"
#include "veldra-net/url.hpp"

namespace veldra::net {
namespace {

namespace asio = boost::asio;
namespace websocket = boost::beast::websocket;
using asio::ip::tcp;
using boost::system::error_code;
using Clock = std::chrono::steady_clock;
using Outcome = std::expected<void, WebSocketError>;
using Kind = WebSocketEvent::Kind;

/// Messages are read in pieces of this size, so that an overlong one is noticed, and named, by its length so far:
/// the stream's own limit would fail the connection with whatever its TLS shutdown reports instead.
constexpr std::size_t read_chunk = 64 << 10;

std::unexpected<WebSocketError> failure(std::string text) {
    return std::unexpected(WebSocketError{.text = std::move(text)});
}

bool is_end_of_stream(error_code error) {
    return error == websocket::error::closed || error == asio::error::eof ||
           error == asio::ssl::error::stream_truncated;
}

/// Pending handlers share it, so it outlives every operation on its stream.
struct Connection {
    explicit Connection(asio::io_context& io) : resolver(io), stream(io, tls) {}

    // Stands before `stream`, which is built from it, since members are made in the order of their
    // declaration.
    asio::ssl::context tls{asio::ssl::context::tls_client};
    tcp::resolver resolver;
    tcp::resolver::results_type addresses;
    // The `false` leaves out message compression.
    websocket::stream<asio::ssl::stream<tcp::socket>, false> stream;
    boost::beast::flat_buffer incoming;
    // An asynchronous write needs its bytes to stay in place until it ends, even after the caller
    // has stopped waiting.
    std::string outgoing;
    std::deque<std::expected<WebSocketEvent, WebSocketError>> events;
    // True from the start of a read until a whole message, an end or an error is queued; the
    // stream allows no second read meanwhile.
    bool reading = false;
    /// The result of the one operation, reads aside, that is being waited for.
    std::optional<error_code> result;

    tcp::socket& socket() { return stream.next_layer().next_layer(); }
};

struct Completion {
    std::shared_ptr<Connection> connection;

    void operator()(error_code error, const auto&...) const { connection->result = error; }
};

// Must run before the TLS handshake, which is where the certificate is checked.
Outcome require_certificate_of(Connection& connection, const std::string& host) {
    if (auto trusted = trust_certificates(connection.tls.native_handle()); !trusted) return failure(trusted.error());

    // The SSL object copied these settings from the context when it was made, so they are set on
    // it directly. The roots loaded above still count, because they are looked up in the context's
    // store during the handshake.
    SSL* ssl = connection.stream.next_layer().native_handle();
    SSL_set_verify(ssl, SSL_VERIFY_PEER, nullptr);
    SSL_set_min_proto_version(ssl, TLS1_2_VERSION);
    // The first call sets the name that the certificate must carry, the second the name sent to
    // the server so that it can choose a certificate.
    if (!SSL_set1_host(ssl, host.c_str()) || !SSL_set_tlsext_host_name(ssl, host.c_str())) return failure("bad host");
    return {};
}

// Pieces gather in `incoming` until the message is complete: one of 100 KiB takes at least two
// reads. As the length is checked after each piece, the buffer passes the limit by one piece at
// most.
void read_on(const std::shared_ptr<Connection>& connection) {
    connection->stream.async_read_some(connection->incoming, read_chunk, [connection](error_code error, std::size_t) {
        if (is_end_of_stream(error)) {
            connection->events.emplace_back(WebSocketEvent{Kind::Closed});
        } else if (error) {
            connection->events.emplace_back(failure(error.message()));
        } else if (connection->incoming.size() > WebSocket::message_limit) {
            connection->events.emplace_back(failure("message too big"));
        } else if (!connection->stream.is_message_done()) {
            // Returns early so that `reading` stays true and the pieces so far are kept.
            return read_on(connection);
        } else if (connection->stream.got_text()) {
            const auto* text = static_cast<const char*>(connection->incoming.cdata().data());
            connection->events.emplace_back(WebSocketEvent{Kind::Text, std::string(text, connection->incoming.size())});
        } else {
            connection->events.emplace_back(WebSocketEvent{Kind::Other});
        }
        connection->reading = false;
        connection->incoming.clear();
    });
}

void start_reading(const std::shared_ptr<Connection>& connection) {
    // A `receive` that ran out of time leaves its read pending, and the next one must not start
    // another.
    if (std::exchange(connection->reading, true)) return;
    read_on(connection);
}

} // namespace

struct WebSocket::State {
    asio::io_context io;
    // Without it the context would stop whenever no operation is pending, and later runs would
    // return at once.
    asio::executor_work_guard<asio::io_context::executor_type> keep_waiting{io.get_executor()};
    std::shared_ptr<Connection> connection;
    // Stays set until a `receive` takes it, so a `wake` that comes before the wait is not lost.
    std::atomic<bool> woken = false;
    // Nothing clears it, so a new connection does not lift an abort.
    std::atomic<bool> aborted = false;

    void nudge() {
        asio::post(io, [] {});
    }

    /// Runs until the operation that was started with a `Completion` has ended, and gives its result; nothing when the
    /// deadline passed first or the socket was aborted.
    std::optional<error_code> await_result(Clock::time_point deadline) {
        while (!connection->result) {
            // The handler that ran may belong to a read or a nudge, hence the loop. `woken` is not
            // looked at here, so a `wake` does not disturb connecting, sending or closing.
            if (aborted || io.run_one_until(deadline) == 0) return std::nullopt;
        }
        // Emptied for the next operation, which would otherwise take this result for its own.
        return std::exchange(connection->result, std::nullopt);
    }

    Outcome finish(Clock::time_point deadline) {
        const auto ended = await_result(deadline);
        if (!ended) return aborted ? failure("aborted") : std::unexpected(WebSocketError{true, "timed out"});
        return *ended ? Outcome(failure(ended->message())) : Outcome();
    }

    Outcome open_socket(const Endpoint& endpoint, Clock::time_point deadline) {
        // Does the work of a `Completion` by hand, because the addresses must be kept as well.
        connection->resolver.async_resolve(endpoint.host, std::to_string(endpoint.port),
                                           [self = connection](error_code error, tcp::resolver::results_type found) {
                                               self->addresses = std::move(found);
                                               self->result = error;
                                           });
        if (auto resolved = finish(deadline); !resolved) return resolved;
        asio::async_connect(connection->socket(), connection->addresses, Completion{connection});
        if (auto connected = finish(deadline); !connected) return connected;
        // Small frames should go out without delay, but the connection works without this option,
        // so a failure is ignored.
        error_code ignored;
        (void)connection->socket().set_option(tcp::no_delay(true), ignored);
        return {};
    }

    Outcome open(const Url& url, Clock::time_point deadline) {
        const auto& [host, port] = url.endpoint;
        // Every attempt gets fresh TLS and websocket state, and late handlers of an earlier one
        // still hold their own connection.
        connection = std::make_shared<Connection>(io);
        if (auto trusted = require_certificate_of(*connection, host); !trusted) return trusted;
        if (auto opened = open_socket(redirection_of(port).value_or(url.endpoint), deadline); !opened) return opened;

        auto& stream = connection->stream;
        stream.next_layer().async_handshake(asio::ssl::stream_base::client, Completion{connection});
        if (auto secured = finish(deadline); !secured) return secured;

        // The length is checked while reading (see `read_chunk`).
        stream.read_message_max(0);
        // Runs within a read, even in the middle of a message. A close can be queued twice, here
        // and by the read that it ends; `receive` drops the connection at the first.
        stream.control_callback([&events = connection->events](websocket::frame_type type, auto) {
            events.emplace_back(WebSocketEvent{type == websocket::frame_type::close ? Kind::Closed : Kind::Other});
        });
        const std::string named = host_in_address(url.endpoint);
        // The default port is left out of the host name that is sent; another is added, as in
        // "[::1]:4711".
        stream.async_handshake(port == 443 ? named : fmt::format("{}:{}", named, port), url.target,
                               Completion{connection});
        return finish(deadline);
    }
};

WebSocket::WebSocket() : state_(std::make_unique<State>()) {}

WebSocket::~WebSocket() {
    // Unlike `drop`, runs no handler, since one could throw: the context discards those of the cancelled operations
    // unrun, and with them the last hold on the connection.
    if (const auto& connection = state_->connection) {
        error_code ignored;
        (void)connection->socket().close(ignored);
    }
}

Outcome WebSocket::connect(std::string_view url, Duration limit) {
    drop();
    const auto parsed = Url::parse(url);
    // `Url::parse` takes http, https and ws as well, so the scheme is tested here.
    if (!parsed || !url.starts_with("wss://")) return failure("not a wss address");
    if (is_unreachable_by_name(parsed->endpoint)) return failure("host not found");
    // One deadline serves all steps: time spent on the look-up is missing for the handshake.
    auto opened = state_->open(*parsed, Clock::now() + limit);
    if (!opened) drop();
    return opened;
}

Outcome WebSocket::send_text(std::string_view text, Duration limit) {
    const auto& connection = state_->connection;
    if (!connection) return failure("not connected");
    connection->outgoing = text;
    connection->stream.async_write(asio::buffer(connection->outgoing), Completion{connection});
    auto sent = state_->finish(Clock::now() + limit);
    // After a failure or a timeout, part of a frame may be on the stream, so nothing can follow
    // it.
    if (!sent) drop();
    return sent;
}

std::expected<WebSocketEvent, WebSocketError> WebSocket::receive(Duration wait) {
    const auto& connection = state_->connection;
    if (!connection) return failure("not connected");
    const auto deadline = Clock::now() + wait;
    if (connection->events.empty()) {
        start_reading(connection);
        // Runs what is ready, so that a frame already there is found even with a wait of zero or a
        // `wake` pending.
        state_->io.poll();
    }
    while (connection->events.empty()) {
        if (state_->aborted) return failure("aborted");
        // Taking the flag clears it, so several calls of `wake` before a wait end just one.
        if (state_->woken.exchange(false) || state_->io.run_one_until(deadline) == 0) return WebSocketEvent{};
    }
    auto event = std::move(connection->events.front());
    connection->events.pop_front();
    // The event was moved out first, because `drop` lets go of the connection whose queue held it.
    if (!event || event->kind == Kind::Closed) drop();
    return event;
}

bool WebSocket::close(Duration limit) {
    bool answered = false;
    if (const auto& connection = state_->connection) {
        connection->stream.async_close(websocket::close_reason(), Completion{connection});
        const auto ended = state_->await_result(Clock::now() + limit);
        // An answer is a close that succeeded or ended with `closed`; a timeout, an abort or
        // another error is none.
        answered = ended && (!*ended || *ended == websocket::error::closed);
    }
    drop();
    return answered;
}

void WebSocket::drop() {
    // The local hold keeps the connection alive while the cancelled handlers run below, and the
    // state is already free for a new one.
    const auto connection = std::exchange(state_->connection, nullptr);
    if (!connection) return;
    error_code ignored;
    connection->resolver.cancel();
    (void)connection->socket().close(ignored);
    // Lets the cancelled handlers run now and release their holds; what they still report goes to
    // the old connection.
    state_->io.poll();
}

void WebSocket::wake() {
    // Set before the nudge, or the owner could wake, find no flag and go back to waiting.
    state_->woken = true;
    state_->nudge();
}

void WebSocket::abort() {
    state_->aborted = true;
    state_->nudge();
}

} // namespace veldra::net
