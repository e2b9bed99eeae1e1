#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "veldra-base/clock.hpp"

namespace veldra::online {

/// One viewer's message.
struct TwitchLine {
    /// The display name, in any script.
    std::string name;
    std::string login;
    std::string text;

    bool operator==(const TwitchLine&) const = default;
};

/// The channel has been joined.
struct TwitchJoined {};

/// A connection has ended; the reader tries again by itself.
struct TwitchClosed {
    std::string reason;
};

using TwitchEvent = std::variant<TwitchLine, TwitchJoined, TwitchClosed>;

struct TwitchOptions {
    /// Twitch asks an anonymous reader for a password and accepts any.
    std::string password = std::string(10, 'A');
    /// The wait doubles after every connection.
    Duration first_retry = std::chrono::seconds(1);
    Duration longest_retry = std::chrono::seconds(30);
};

/// Follows one channel's chat, anonymously and read-only, on a thread of its own until it is destroyed. No call waits
/// for the network. Safe from any thread.
class TwitchChat {
public:
    /// What the handle shares with its thread.
    struct Link;

    explicit TwitchChat(std::shared_ptr<Link> link);
    TwitchChat(TwitchChat&& other) noexcept;
    TwitchChat& operator=(TwitchChat&& other) noexcept;
    ~TwitchChat();

    /// As `normalize_twitch_channel` gives it.
    [[nodiscard]] const std::string& channel() const;

    /// All that happened since the last call, in order.
    [[nodiscard]] std::vector<TwitchEvent> drain() const;

private:
    std::shared_ptr<Link> link_;
};

/// Failures arrive as events.
TwitchChat start_twitch_chat(std::string_view channel, const TwitchOptions& options = {});

/// Trimmed, in lower case, and without leading "#".
std::string normalize_twitch_channel(std::string_view channel);

/// The viewer's message in an IRC line, if it is one.
std::optional<TwitchLine> parse_privmsg(std::string_view line);

/// Whether the IRC line is the reply that ends a channel's list of names.
bool is_join_confirmation(std::string_view line);

} // namespace veldra::online
