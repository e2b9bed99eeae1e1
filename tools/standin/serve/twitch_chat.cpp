/*
 * Plays the server side of a chat connection, line by line. Each message that arrives is split
 * into lines, and take_line answers the login and the join, noting nick and channel in the
 * connection's Reader. From then on say reaches the reader whenever its channel is the one written
 * to. The public methods hold mutex_ while they use the readers, sending included.
 */
#include "standin/serve/twitch_chat.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "veldra-base/log.hpp"
#include "veldra-base/text.hpp"

namespace standin {
namespace {

using namespace veldra;

constexpr Logger logger{"standin::twitch"};

/// A tag's value may hold neither blanks nor semicolons.
std::string tag_value(std::string_view text) {
    // The escapes are those of IRC message tags: "a b;c" becomes "a\sb\:c". Line breaks are
    // dropped, as they would end the message.
    std::string escaped;
    for (const char c : text) {
        if (c == ' ') {
            escaped += "\\s";
        } else if (c == ';') {
            escaped += "\\:";
        } else if (c == '\\') {
            escaped += "\\\\";
        } else if (c != '\r' && c != '\n') {
            escaped += c;
        }
    }
    return escaped;
}

// A line break inside the text would end the message early and make the rest a command of its own,
// so each one becomes a blank.
std::string one_line(std::string_view text) {
    std::string line(text);
    std::ranges::replace_if(line, [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return line;
}

// Keeps ASCII letters, digits and underscores: "Big Fan!" becomes "bigfan". A name with none of
// these becomes "viewer", so that the sender is never empty.
std::string login_of(std::string_view viewer) {
    std::string login;
    for (const char c : viewer) {
        if (is_ascii_alphanumeric(static_cast<unsigned char>(c)) || c == '_') login += ascii_lower(c);
    }
    return login.empty() ? "viewer" : login;
}

} // namespace

void TwitchChatService::received(const PeerHandle& peer, const std::string& text) {
    const std::scoped_lock lock(mutex_);
    // The first message makes the entry; a connection that has sent nothing yet is unknown here
    // and gets no pings.
    Reader& reader = readers_[peer.get()];
    reader.peer = peer;
    for (std::string_view line : split(text, '\n')) {
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (!line.empty()) take_line(reader, line);
    }
}

void TwitchChatService::take_line(Reader& reader, std::string_view line) {
    // Has to come before the logging below, which writes lines out in full, so that the password
    // stays out of the log.
    if (line.starts_with("PASS ")) {
        logger.info("twitch: PASS ***");
        return;
    }
    logger.info("twitch: {}", line);
    if (line.starts_with("CAP REQ ")) {
        // Every capability asked for is granted by echoing the text behind the 8 characters of
        // "CAP REQ ".
        reader.peer->send_text(fmt::format(":tmi.twitch.tv CAP * ACK {}\r\n", line.substr(8)));
    } else if (const auto nick = strip_prefix(line, "NICK ")) {
        reader.nick = std::string(trim(*nick));
        reader.peer->send_text(fmt::format(":tmi.twitch.tv 001 {0} :Welcome, GLHF!\r\n"
                                           ":tmi.twitch.tv 376 {0} :>\r\n",
                                           reader.nick));
    } else if (const auto channel = strip_prefix(line, "JOIN #")) {
        // Kept in lower case and without the "#", the form that say compares with. A reader has
        // one channel; a later JOIN replaces it.
        reader.channel = to_lower(trim(*channel));
        reader.peer->send_text(fmt::format(":{0}!{0}@{0}.tmi.twitch.tv JOIN #{1}\r\n"
                                           ":{0}.tmi.twitch.tv 353 {0} = #{1} :{0}\r\n"
                                           ":{0}.tmi.twitch.tv 366 {0} #{1} :End of /NAMES list\r\n",
                                           reader.nick, reader.channel));
    }
}

void TwitchChatService::closed(const PeerHandle& peer) {
    const std::scoped_lock lock(mutex_);
    readers_.erase(peer.get());
}

void TwitchChatService::say(std::string_view channel, std::string_view viewer, std::string_view text) {
    // Brought into the form that JOIN stores: " #MyChannel " becomes "mychannel".
    const std::string wanted = to_lower(trim(trim(channel), "#"));
    const std::string login = login_of(viewer);
    std::string line = fmt::format("@badge-info=;color=#1E90FF;display-name={};emotes=;mod=0 :{}!{}@{}.tmi.twitch.tv "
                                   "PRIVMSG #{} :{}\r\n",
                                   tag_value(viewer), login, login, login, wanted, one_line(text));
    const std::scoped_lock lock(mutex_);
    for (auto& [key, reader] : readers_) {
        if (reader.channel == wanted) reader.peer->send_text(line);
    }
}

void TwitchChatService::let_go() {
    const std::scoped_lock lock(mutex_);
    readers_.clear();
}

void TwitchChatService::ping() {
    const std::scoped_lock lock(mutex_);
    for (auto& [key, reader] : readers_)
        reader.peer->send_text("PING :tmi.twitch.tv\r\n");
}

} // namespace standin
