/*
 * Serves HTTP and websockets on the loopback address from a single thread that runs the handlers
 * too. Each accepted connection gets an `Exchange`, which reads one request and either writes one
 * reply and hangs up or, over TLS, passes its stream to a `SocketSession`. Both live through the
 * shared pointers held by their pending operations. Sessions may be used from other threads, so
 * their public calls post work to the server's thread. Stopping has a fixed order: halt the loop,
 * join the thread, then end the sessions still held elsewhere.
 */
#include "standin/web/web_server.hpp"

#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <fmt/format.h>

#include "veldra-base/numbers.hpp"
#include "veldra-base/text.hpp"

namespace standin {
namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
namespace websocket = boost::beast::websocket;
using asio::ip::tcp;
using boost::system::error_code;
using TlsSocket = asio::ssl::stream<tcp::socket>;
using Message = http::request<http::string_body>;

// 32 MiB, well above the parser's default of 1 MiB. A longer body fails the read, and the
// connection is then dropped without a reply.
constexpr std::size_t request_limit = 32 << 20;

WebRequest describe(const Message& message) {
    const std::string target(message.target());
    // "/a?x=1" gives the path "/a" and the query "x=1"; a target without a question mark is all
    // path.
    const auto [path, query] = veldra::split_once(target, '?').value_or(veldra::TextPair{target, ""});
    WebRequest request{.method = std::string(message.method_string()),
                       .host = std::string(message[http::field::host]),
                       .path = std::string(path),
                       .query = std::string(query),
                       .body = message.body()};
    // Names are stored in lower case, so handlers must ask for them that way. Of a header sent
    // twice, the later value stays.
    for (const auto& field : message)
        request.headers[veldra::ascii_lower(std::string(field.name_string()))] = std::string(field.value());
    return request;
}

// The announced length is that of the whole body even when `cut_after` shortens what is sent. With
// a body of 100 bytes and a cut after 40, the client is promised 100, gets 40 and then sees the
// connection end.
std::string serialise(const WebReply& reply) {
    std::string text = fmt::format("HTTP/1.1 {} Stand-in\r\nConnection: close\r\nContent-Length: {}\r\n", reply.status,
                                   reply.body.size());
    for (const auto& [name, value] : reply.headers)
        text += fmt::format("{}: {}\r\n", name, value);
    return text.append("\r\n").append(reply.body, 0, reply.cut_after.value_or(std::string::npos));
}

// One websocket connection. It must be owned by a shared pointer, since each pending operation
// holds one to keep the session alive. Sends line up in `outgoing_`, because the stream allows
// just one write at a time.
class SocketSession final : public WebPeer, public std::enable_shared_from_this<SocketSession> {
public:
    SocketSession(TlsSocket socket, const WebHandlers& handlers)
        : stream_(std::in_place, std::move(socket)), executor_(stream_->get_executor()), handlers_(handlers) {}

    // The request is copied into the callback, because `upgrade` belongs to the parser of an
    // `Exchange` that is gone by the time the handshake ends. `opened` needs no test for being
    // set: `Exchange::answer` comes here only when it is. Reading starts after it returns, so no
    // message arrives before the handler has seen the peer.
    void accept(const Message& upgrade) {
        stream_->async_accept(upgrade,
                              [this, self = shared_from_this(), request = describe(upgrade)](error_code error) {
                                  if (error) return;
                                  handlers_.opened(self, request);
                                  read();
                              });
    }

    void send_text(std::string text) override { enqueue({Frame::Text, std::move(text)}); }
    void send_binary(std::string bytes) override { enqueue({Frame::Binary, std::move(bytes)}); }
    void close() override { enqueue({Frame::Close}); }

    // Closes the TCP socket beneath the websocket and TLS layers, so the client gets no close
    // frame. It doesn't wait its turn in the queue: frames still waiting there are lost.
    void cut() override {
        post([this] {
            error_code ignored;
            (void)stream_->next_layer().next_layer().close(ignored);
        });
    }

    /// Lets the connection go while the server's context still exists, since a handle may outlive the server.
    /// Only once the server's thread has ended.
    void end() {
        const std::scoped_lock lock(mutex_);
        ended_ = true;
        stream_.reset();
    }

private:
    struct Frame {
        enum Kind { Text, Binary, Close } kind;
        std::string payload;
    };

    /// Runs `work` on the server's thread, unless the server has ended the session.
    template <class Work>
    void post(Work work) {
        // Held over both the check and the post. Otherwise `end` could slip in between, and the
        // server's context might be destroyed while this still posts to it.
        const std::scoped_lock lock(mutex_);
        if (ended_) return;
        // `asio::post` never runs the work on the spot, so the mutex is not held while it runs and
        // a handler may itself send. `self` keeps the `this` inside `work` valid.
        asio::post(executor_, [self = shared_from_this(), work = std::move(work)]() mutable { work(); });
    }

    void read() {
        stream_->async_read(incoming_, [this, self = shared_from_this()](error_code error, std::size_t) {
            if (error) {
                // Reached once for a session that was opened, since no further read is started. A
                // normal close by the client arrives as an error too.
                if (handlers_.closed) handlers_.closed(self);
                return;
            }
            if (handlers_.received) handlers_.received(self, boost::beast::buffers_to_string(incoming_.data()));
            // The buffer would otherwise grow, and the next message would come with this one in
            // front of it.
            incoming_.clear();
            read();
        });
    }

    void enqueue(Frame frame) {
        post([this, frame = std::move(frame)]() mutable {
            outgoing_.push_back(std::move(frame));
            // A size of 1 means that nothing was being written. With A in flight, B makes the size
            // 2 and just waits; A's completion then starts it.
            if (outgoing_.size() == 1) write();
        });
    }

    void write() {
        const Frame& frame = outgoing_.front();
        if (frame.kind == Frame::Close) {
            // It stays in the queue, so nothing is written after it.
            stream_->async_close(websocket::close_reason(), [self = shared_from_this()](error_code) {});
            return;
        }
        stream_->text(frame.kind == Frame::Text);
        // The payload is not copied, so the frame stays at the front until the write is done;
        // adding to the back of a deque leaves it in place. A failed write is dropped like a
        // finished one, and the loss of the connection shows in `read`.
        stream_->async_write(asio::buffer(frame.payload), [this, self = shared_from_this()](error_code, std::size_t) {
            outgoing_.pop_front();
            if (!outgoing_.empty()) write();
        });
    }

    /// Touched on the server's thread alone, and by `end` once that thread is gone.
    std::optional<websocket::stream<TlsSocket, false>> stream_;
    // A copy taken at the start, so that `post` can run on other threads without touching
    // `stream_`.
    asio::any_io_executor executor_;
    const WebHandlers& handlers_;
    boost::beast::flat_buffer incoming_;
    std::deque<Frame> outgoing_;
    // Guards `ended_`, and with it the moment when the stream is let go.
    std::mutex mutex_;
    bool ended_ = false;
};

/// The server's websocket sessions, kept so that it can end those whose handles are still held when it stops.
class Sessions {
public:
    /// On the server's thread.
    void add(const std::shared_ptr<SocketSession>& session) {
        // Clears out finished sessions on each new one, so the list doesn't grow with every
        // connection of a long run.
        std::erase_if(live_, [](const std::weak_ptr<SocketSession>& one) { return one.expired(); });
        live_.push_back(session);
    }

    /// Once the server's thread has ended.
    void end_all() {
        for (const std::weak_ptr<SocketSession>& one : live_) {
            // Sessions nobody holds any more are already destroyed; the lock skips them.
            if (const auto session = one.lock()) session->end();
        }
        live_.clear();
    }

private:
    std::vector<std::weak_ptr<SocketSession>> live_;
};

/// Answers one request, or hands a TLS connection over to a websocket session.
template <class Stream>
class Exchange : public std::enable_shared_from_this<Exchange<Stream>> {
public:
    // Decides at compile time whether there is a handshake and whether upgrades are taken. On a
    // plain connection an upgrade request is answered like any other.
    static constexpr bool secure = std::same_as<Stream, TlsSocket>;

    Exchange(Stream stream, const WebHandlers& handlers, Sessions& sessions)
        : stream_(std::move(stream)), handlers_(handlers), sessions_(sessions), stall_(stream_.get_executor()) {
        parser_.body_limit(request_limit);
    }

    // Separate from the constructor, because `then` needs `shared_from_this`, which works only
    // once a shared pointer owns the object.
    void start() {
        if constexpr (secure) {
            stream_.async_handshake(asio::ssl::stream_base::server, then(&Exchange::read));
        } else {
            read();
        }
    }

private:
    // Makes the callback that leads to the next step. It holds the `Exchange` alive while the
    // operation runs; on an error no step follows, the last pointer goes, and the connection
    // closes with it. The defaulted size lets one lambda serve the handshake and timer, which
    // report just an error, and reads and writes, which add a byte count.
    auto then(void (Exchange::*step)()) {
        return [self = this->shared_from_this(), step](error_code error, std::size_t = 0) {
            if (!error) (*self.*step)();
        };
    }

    void read() { http::async_read(stream_, incoming_, parser_, then(&Exchange::answer)); }

    void answer() {
        if constexpr (secure) {
            if (handlers_.opened && websocket::is_upgrade(parser_.get())) {
                const auto session = std::make_shared<SocketSession>(std::move(stream_), handlers_);
                // Listed before the handshake, so a stop in the middle of it still ends the
                // session.
                sessions_.add(session);
                return session->accept(parser_.get());
            }
        }
        const WebReply reply = handlers_.request ? handlers_.request(describe(parser_.get())) : WebReply{.status = 404};
        outgoing_ = serialise(reply);
        // Waits on a timer instead of sleeping, so a stalled reply doesn't hold up the other
        // connections that share the thread.
        stall_.expires_after(reply.stall);
        stall_.async_wait(then(&Exchange::write));
    }

    // The text is a member because the write refers to it until it completes.
    void write() { asio::async_write(stream_, asio::buffer(outgoing_), then(&Exchange::hang_up)); }

    // The last step: no callback holds the object after it. `lowest_layer` reaches the TCP socket
    // for both kinds of stream.
    void hang_up() {
        error_code ignored;
        stream_.lowest_layer().shutdown(tcp::socket::shutdown_send, ignored);
    }

    Stream stream_;
    const WebHandlers& handlers_;
    Sessions& sessions_;
    asio::steady_timer stall_;
    boost::beast::flat_buffer incoming_;
    http::request_parser<http::string_body> parser_;
    std::string outgoing_;
};

// Called by OpenSSL during the handshake, when the client's hello has been read and the host it
// asks for is known. A client that connects to a bare address names no host and gets "localhost".
// Returning 1 lets the handshake go on.
int present_certificate(SSL* connection, void* authority) {
    const char* host = SSL_get_servername(connection, TLSEXT_NAMETYPE_host_name);
    static_cast<const Authority*>(authority)->certify(connection, host ? host : "localhost");
    return 1;
}

} // namespace

std::string WebRequest::header(const std::string& name) const {
    const auto found = headers.find(name);
    // A missing header and an empty one look the same to the caller.
    return found == headers.end() ? "" : found->second;
}

// The first match wins, and values are returned as sent, without percent-decoding. For
// "a=1&b&a=2", "a" gives "1" and "b" gives nothing, since it has no equals sign.
std::optional<std::string> WebRequest::parameter(std::string_view name) const {
    for (const std::string_view entry : veldra::split(query, '&')) {
        const auto sides = veldra::split_once(entry, '=');
        if (sides && sides->first == name) return std::string(sides->second);
    }
    return std::nullopt;
}

// Serves the whole content, or the one range asked for. Both ends are inclusive: "bytes=0-99" of
// 250 bytes gives 100 bytes, status 206 and "bytes 0-99/250". An end at or past the size, such as
// 250 here, gives 416.
WebReply WebReply::file(const WebRequest& request, veldra::ByteView content) {
    const std::string_view whole = veldra::text_of(content);
    const std::string range = request.header("range");
    if (range.empty()) return {.body = std::string(whole)};

    const auto ends = veldra::split_once(veldra::strip_prefix(range, "bytes=").value_or(""), '-');
    const auto first = ends ? veldra::parse_number<std::size_t>(ends->first) : std::nullopt;
    const auto last = ends ? veldra::parse_number<std::size_t>(ends->second) : std::nullopt;
    if (!first || !last || *first > *last || *last >= whole.size()) return {.status = 416};
    return {.status = 206,
            .body = std::string(whole.substr(*first, *last - *first + 1)),
            .headers = {{"Content-Range", fmt::format("bytes {}-{}/{}", *first, *last, whole.size())}}};
}

// The order of the members is part of the design: `io` comes first and so is destroyed last, after
// everything that runs on it, and the thread comes last, since it uses the rest.
struct WebServer::State {
    asio::io_context io;
    asio::ssl::context tls{asio::ssl::context::tls_server};
    // Port 0 lets the system choose a free one. The acceptor listens from here on, so the number
    // read into `port` is already valid.
    tcp::acceptor acceptor{io, {asio::ip::address_v4::loopback(), 0}};
    std::uint16_t port = acceptor.local_endpoint().port();
    /// Destroyed before `io`, since handlers may hold peers.
    WebHandlers handlers;
    Sessions sessions;
    bool secure = false;
    std::jthread thread;

    void accept() {
        acceptor.async_accept([this](error_code error, tcp::socket socket) {
            // Reuses `error`, so a socket that refuses the option is dropped like a failed accept.
            if (!error) (void)socket.set_option(tcp::no_delay(true), error);
            if (!error && secure) {
                std::make_shared<Exchange<TlsSocket>>(TlsSocket(std::move(socket), tls), handlers, sessions)->start();
            } else if (!error) {
                std::make_shared<Exchange<tcp::socket>>(std::move(socket), handlers, sessions)->start();
            }
            // Asks for the next connection whatever became of this one.
            accept();
        });
    }
};

// Handlers and `secure` are set before the thread starts, since the server's thread reads them
// without a lock. The authority is not copied, so it must last as long as handshakes can happen.
WebServer::WebServer(WebHandlers handlers, const Authority* authority) : state_(std::make_unique<State>()) {
    state_->handlers = std::move(handlers);
    state_->secure = authority != nullptr;
    SSL_CTX_set_cert_cb(state_->tls.native_handle(), present_certificate, const_cast<Authority*>(authority));
    // Comes before the thread: `run` returns at once when it finds no work waiting.
    state_->accept();
    state_->thread = std::jthread([&io = state_->io] { io.run(); });
}

WebServer::~WebServer() {
    stop();
}

// The sessions may be ended only after the join, when nothing else touches their streams. A second
// call, such as the destructor's after an explicit stop, skips the join. Not for use inside a
// handler, where the thread would have to join itself.
void WebServer::stop() {
    state_->io.stop();
    if (state_->thread.joinable()) state_->thread.join();
    state_->sessions.end_all();
}

std::uint16_t WebServer::port() const {
    return state_->port;
}

// The target is added as it stands, so it should begin with a slash.
std::string WebServer::url(std::string_view target) const {
    return fmt::format("{}://127.0.0.1:{}{}", state_->secure ? "https" : "http", port(), target);
}

std::string WebServer::connect_rule() const {
    return fmt::format("{}=127.0.0.1:{}", state_->secure ? 443 : 80, port());
}

} // namespace standin
