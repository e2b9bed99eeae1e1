#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "standin/serve/sign_in.hpp"
#include "standin/web/web_server.hpp"
#include "veldra-base/clock.hpp"

namespace standin {

/// How long the play service waits for what.
struct PlayTiming {
    /// A member whose connection dropped keeps the seat this long.
    veldra::Duration seat_hold = std::chrono::seconds(60);
    veldra::Duration race_seat_hold = std::chrono::seconds(300);
    /// How far the go time of a race lies after its start is announced, so that every member hears of it in time.
    double start_lead_seconds = 5.0;
    /// A search that has found nobody ends after this.
    veldra::Duration search_limit = std::chrono::seconds(60);
};

/// The game's play service on websocket connections: identities, friends, groups, lobbies, searches, the relay of
/// race data, ratings, boards and shared tracks. It keeps everything in memory. Safe from any thread.
class PlayService {
public:
    explicit PlayService(const SignIn& sign_in, PlayTiming timing = {});
    ~PlayService();

    void opened(const PeerHandle& peer);
    void received(const PeerHandle& peer, const std::string& text);
    void closed(const PeerHandle& peer);
    /// Runs the timers: seats held for dropped members, searches.
    void tick();

    /// From now on, every greeting is answered with `Refused`.
    void refuse(std::string code, std::string reason);
    /// From now on, every greeting is answered with `TryAgain`.
    void try_again(std::string code, std::string reason);
    /// From now on, nothing is answered.
    void stall();
    /// Ends the faults above.
    void behave();
    /// Breaks the connections of the player whose name, with or without its number, is given; else all of them.
    void cut(std::optional<std::string> name);
    /// Whether the player of that name, with or without its number, has a connection now.
    [[nodiscard]] bool connected(const std::string& name) const;
    /// Sends a text frame as it stands, to the named player or else to everyone.
    void send_raw(std::optional<std::string> name, std::string text);

    /// Lets go of every connection, which must not outlive its server: for after the server has stopped.
    void let_go();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace standin
