#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "standin/web/authority.hpp"
#include "veldra-base/bytes.hpp"
#include "veldra-base/clock.hpp"

namespace standin {

struct WebRequest {
    std::string method;
    /// The host that the client asked for.
    std::string host;
    std::string path;
    /// What follows the "?".
    std::string query;
    /// By lower-case name.
    std::map<std::string, std::string> headers;
    std::string body;

    /// Empty when absent.
    [[nodiscard]] std::string header(const std::string& name) const;
    /// The undecoded value of a query parameter.
    [[nodiscard]] std::optional<std::string> parameter(std::string_view name) const;
};

struct WebReply {
    int status = 200;
    std::string body;
    std::map<std::string, std::string> headers;
    /// Waits this long before answering.
    veldra::Duration stall{};
    /// Announces the whole body, but breaks the connection after so many bytes of it.
    std::optional<std::size_t> cut_after;

    /// The file, or exactly the range of it that the request asks for.
    static WebReply file(const WebRequest& request, veldra::ByteView content);
};

/// The server's end of a websocket (TLS only). Safe from any thread; what is sent after its end, or once the server
/// has stopped, is dropped. A handle may outlive the server.
class WebPeer {
public:
    virtual ~WebPeer() = default;

    virtual void send_text(std::string text) = 0;
    virtual void send_binary(std::string bytes) = 0;
    /// Sends a close frame after all that was sent before.
    virtual void close() = 0;
    /// Breaks the connection.
    virtual void cut() = 0;
};

using PeerHandle = std::shared_ptr<WebPeer>;

/// What a server does. All of it is called on the server's one thread.
struct WebHandlers {
    std::function<WebReply(const WebRequest&)> request;
    std::function<void(const PeerHandle&, const WebRequest&)> opened;
    std::function<void(const PeerHandle&, const std::string& text)> received;
    std::function<void(const PeerHandle&)> closed;
};

/// An HTTP and websocket server on a free loopback port, running from construction to destruction.
class WebServer {
public:
    /// With an authority, which must outlive the server, it speaks TLS.
    explicit WebServer(WebHandlers handlers, const Authority* authority = nullptr);
    ~WebServer();

    /// Once this returns, no handler runs any more.
    void stop();

    [[nodiscard]] std::uint16_t port() const;
    /// "http://127.0.0.1:<port>" or "https://...", followed by `target`.
    [[nodiscard]] std::string url(std::string_view target = "") const;
    /// The value of `VELDRA_CONNECT_TO` that sends this server all traffic of its standard port.
    [[nodiscard]] std::string connect_rule() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace standin
