#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <string_view>

#include "veldra-base/clock.hpp"

namespace veldra::net {

struct WebSocketError {
    /// The call's time limit passed.
    bool timed_out = false;
    std::string text;
};

/// What ended a wait in `WebSocket::receive`.
struct WebSocketEvent {
    enum class Kind : std::uint8_t {
        Text,
        /// A binary, ping or pong frame: a sign of life. Pings have been answered.
        Other,
        /// The peer closed the connection or the stream ended.
        Closed,
        /// The wait passed, or `wake` was called.
        Idle,
    };

    Kind kind = Kind::Idle;
    std::string text;
};

/// A websocket client over TLS that checks the server's certificate. One thread owns it and blocks in its calls;
/// only `wake` and `abort` are safe from others. It can be connected again after a connection has ended.
class WebSocket {
public:
    /// A longer message is an error, which ends the connection.
    static constexpr std::size_t message_limit = 16 << 20;

    WebSocket();
    ~WebSocket();

    /// Opens a "wss://" address, dropping any earlier connection. `limit` covers look-up, TCP, TLS and handshake.
    std::expected<void, WebSocketError> connect(std::string_view url, Duration limit);

    /// Returns once the frame is written.
    std::expected<void, WebSocketError> send_text(std::string_view text, Duration limit = std::chrono::seconds(30));

    /// Waits at most `wait` for the next frame.
    std::expected<WebSocketEvent, WebSocketError> receive(Duration wait);

    /// Sends a close frame without a status code after all that was sent before, and waits at most `limit` for the
    /// peer's own, reading and discarding what comes before it; then drops the connection. True when the peer
    /// answered: it has read all that was sent. A connection dropped earlier would make a peer that is slow to read
    /// lose the end of it, as the system resets a connection that receives more once its program has closed it.
    bool close(Duration limit);

    /// Drops the connection without a word.
    void drop();

    /// Ends the current or the next `receive` early.
    void wake();

    /// Makes the current and every later call fail at once.
    void abort();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace veldra::net
