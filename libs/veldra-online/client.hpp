#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "veldra-base/clock.hpp"
#include "veldra-online/from_server.hpp"
#include "veldra-online/to_server.hpp"

namespace veldra::online {

/// Why a connection ended.
struct Reason {
    /// "unreachable", "no-answer", "closed", "network", or the server's own code.
    std::string code{};
    std::string text{};
    NamedTexts args{};

    bool operator==(const Reason&) const = default;
};

namespace client_event {

struct Welcome {
    Player me;
};

/// The client will try again by itself.
struct Lost {
    Reason reason;
};

/// The client has ended; no event follows.
struct Refused {
    Reason reason;
};

} // namespace client_event

/// The server's `Welcome`, `Refused`, `TryAgain` and `Pong` never come as a `FromServer`: the client deals with them.
using ClientEvent = std::variant<FromServer, client_event::Welcome, client_event::Lost, client_event::Refused>;

/// How patient a client is, in real time.
struct ClientTiming {
    /// For TCP, TLS and the handshake together.
    Duration connect_limit = std::chrono::seconds(15);
    Duration ping_period = std::chrono::seconds(2);
    /// The server may have to ask Battle.net about the token first.
    Duration silence_before_welcome = std::chrono::seconds(30);
    Duration silence_after_welcome = std::chrono::seconds(8);
    /// The wait doubles with every attempt that brings no welcome.
    Duration first_retry = std::chrono::seconds(1);
    Duration longest_retry = std::chrono::seconds(10);
};

/// One identity's connection to the play service, which a thread of its own keeps alive. No call waits for the network,
/// not even the destructor, which ends the connection. Safe from any thread.
class ClientHandle {
public:
    /// What the handle shares with its thread.
    struct Link;

    explicit ClientHandle(std::shared_ptr<Link> link);
    ClientHandle(ClientHandle&& other) noexcept;
    ClientHandle& operator=(ClientHandle&& other) noexcept;
    ~ClientHandle();

    /// A request made between two connections is dropped; one made before the first waits for it.
    void send(ToServer request) const;

    /// Ends the connection as the destructor does, but waits up to `limit` until the requests made before have gone
    /// out and the service has answered the close, which it does once it has read them: a program that ends right
    /// after would cut its thread short. False when the limit passed first, or when there was no connection to take
    /// them. The handle is empty afterwards.
    bool close(Duration limit);

    /// All that happened since the last call, in order.
    [[nodiscard]] std::vector<ClientEvent> drain() const;

    /// The server's Unix time now, once it has answered a ping.
    [[nodiscard]] std::optional<double> server_time() const;

    /// Whether the service sent anything within the last two ping periods. It answers every ping, so that a longer
    /// silence says that this connection is failing, seconds before the silence limit ends it and the game hears of
    /// the loss. False between two connections.
    [[nodiscard]] bool hears_service() const;

private:
    std::shared_ptr<Link> link_;
};

/// Starts a client for a "wss://" address. Failures arrive as events.
ClientHandle connect_client(std::string url, std::string game, Auth auth, const ClientTiming& timing = {});

} // namespace veldra::online
