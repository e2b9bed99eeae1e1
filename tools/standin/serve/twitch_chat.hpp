#pragma once

#include <map>
#include <mutex>
#include <string>

#include "standin/web/web_server.hpp"

namespace standin {

/// Twitch's chat as an anonymous reader sees it over a websocket: it logs in, joins a channel and hears what viewers
/// write, which here is what a test makes them write. Safe from any thread.
class TwitchChatService {
public:
    void received(const PeerHandle& peer, const std::string& text);
    void closed(const PeerHandle& peer);

    /// A viewer writes into the channel's chat, named as given; the login is the name in lower case.
    void say(std::string_view channel, std::string_view viewer, std::string_view text);

    /// Every reader is asked for a sign of life.
    void ping();

    /// Lets go of every connection, which must not outlive its server: for after the server has stopped.
    void let_go();

private:
    struct Reader {
        PeerHandle peer;
        std::string nick = "justinfan";
        std::string channel;
    };

    void take_line(Reader& reader, std::string_view line);

    std::mutex mutex_;
    std::map<const WebPeer*, Reader> readers_;
};

} // namespace standin
