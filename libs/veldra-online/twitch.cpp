/*
 * Reads a Twitch channel's chat on a detached thread and hands it to the game as events. The
 * reader connects, logs in, turns incoming lines into events and, when a session ends, reports the
 * reason, waits and connects again. The handle and the reader share a Link: events flow through
 * its channel to drain(), and closing that channel is the signal to stop. The parsing functions at
 * the end keep no state and serve the reader as well as other callers.
 */
#include "veldra-online/twitch.hpp"

#include <iterator>
#include <thread>

#include <fmt/format.h>

#include "veldra-base/channel.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/os/process.hpp"
#include "veldra-base/text.hpp"
#include "veldra-base/thread.hpp"
#include "veldra-net/websocket.hpp"

namespace veldra::online {

namespace {

constexpr Logger logger{"veldra_online::twitch"};

constexpr std::string_view chat_endpoint = "wss://irc-ws.chat.twitch.tv:443";
constexpr Duration connect_limit = std::chrono::seconds(30);
/// Reading has no time limit; this only bounds one wait for the next message.
constexpr Duration read_wait = std::chrono::hours(1);

/// Anonymous readers are called "justinfan" and a number; one process keeps one.
std::string anonymous_nick() {
    // The result lies between 10000 and 89999, so it has five digits: process 123456 gives 43456 +
    // 10000 = 53456.
    constexpr std::uint32_t nick_range = 80000;
    constexpr std::uint32_t nick_base = 10000;
    return fmt::format("justinfan{}", os::process_id() % nick_range + nick_base);
}

/// What stands after the optional tags and prefix of an IRC line.
std::optional<std::string_view> after_tags_and_prefix(std::string_view line) {
    // For "@x=1 :tmi.twitch.tv 366 a" this cuts the tags, then the prefix, and leaves "366 a".
    // Tags or a prefix with no space after them leave no command, hence the empty result.
    if (line.starts_with('@')) {
        const auto space = line.find(' ');
        if (space == std::string_view::npos) return std::nullopt;
        line.remove_prefix(space + 1);
    }
    if (line.starts_with(':')) {
        const auto space = line.find(' ');
        if (space == std::string_view::npos) return std::nullopt;
        line.remove_prefix(space + 1);
    }
    return line;
}

} // namespace

// Owned jointly by the handle and the thread, so it lives until the later of the two is done. The
// channel name is set before the thread starts and isn't changed after that, so both may read it
// without a lock.
struct TwitchChat::Link {
    std::string channel;
    /// The handle closes it when the game lets go, or at once when there is no thread.
    Channel<TwitchEvent> events;
    // Used by the reader alone, except for the wake() from the handle's destructor.
    net::WebSocket socket;

    /// Waits, unless the game lets go meanwhile. False once it has.
    bool sit_out(Duration wait) {
        // Sleeps in steps of 20 ms at most, so a long wait ends soon after the game lets go. The
        // last step is cut to the time that remains.
        for (const Instant until = steady_now() + wait; !events.closed() && steady_now() < until;)
            std::this_thread::sleep_for(std::min<Duration>(until - steady_now(), std::chrono::milliseconds(20)));
        return !events.closed();
    }
};

namespace {

class TwitchReader {
public:
    TwitchReader(std::shared_ptr<TwitchChat::Link> link, TwitchOptions options)
        : link_(std::move(link)), options_(std::move(options)) {}

    void run() {
        // With the default options the waits are 1, 2, 4, 8, 16 and then 30 seconds each. A
        // session that went well doesn't reset them.
        Duration wait = options_.first_retry;
        for (;;) {
            // session() runs a whole connection to its end before its reason is sent. A failed
            // send means that the game has let go, which ends the thread.
            if (!link_->events.send(TwitchClosed{session()})) return;
            if (!link_->sit_out(wait)) return;
            wait = std::min(wait * 2, options_.longest_retry);
        }
    }

private:
    /// Why the session ended.
    std::string session() {
        net::WebSocket& socket = link_->socket;
        if (const auto opened = socket.connect(chat_endpoint, connect_limit); !opened) return opened.error().text;
        // The tags are requested first, since display names come in them, and PASS has to precede
        // NICK.
        const std::string login_lines[] = {"CAP REQ :twitch.tv/tags", "PASS " + options_.password,
                                           "NICK " + anonymous_nick(), "JOIN #" + link_->channel};
        for (const std::string& line : login_lines) {
            if (const auto sent = socket.send_text(line); !sent) return end(sent.error().text);
        }
        for (;;) {
            // Running out of time isn't an error: an Idle event leads to another wait, unless the
            // game has let go meanwhile.
            const auto event = socket.receive(read_wait);
            if (!event) return end(event.error().text);
            using Kind = net::WebSocketEvent::Kind;
            if (event->kind == Kind::Closed) return end("geschlossen");
            if (event->kind == Kind::Idle && link_->events.closed()) return end("beendet");
            if (event->kind != Kind::Text) continue;
            // One message may hold several lines ending in "\r\n". Splitting at "\n" leaves the
            // "\r" on each and an empty piece at the end.
            for (std::string_view line : split(event->text, '\n')) {
                if (line.ends_with('\r')) line.remove_suffix(1);
                if (line.empty()) continue;
                if (!take_line(line)) return end("beendet");
            }
        }
    }

    /// False once the game has let go.
    bool take_line(std::string_view line) {
        // The server drops a client that doesn't answer. Everything after the four letters is sent
        // back: "PING :x" becomes "PONG :x".
        if (line.starts_with("PING")) {
            (void)link_->socket.send_text(fmt::format("PONG{}", line.substr(4)));
            return true;
        }
        if (is_join_confirmation(line)) {
            logger.info("twitch chat: reading #{}", link_->channel);
            return link_->events.send(TwitchJoined{});
        }
        // Lines of other kinds, such as the list of names, are passed over, and reading goes on.
        if (auto message = parse_privmsg(line)) return link_->events.send(std::move(*message));
        return true;
    }

    // Every way out of a session after a successful connect leads through here, so the next round
    // doesn't start with the old connection.
    std::string end(std::string reason) {
        link_->socket.drop();
        return reason;
    }

    std::shared_ptr<TwitchChat::Link> link_;
    TwitchOptions options_;
};

} // namespace

TwitchChat::TwitchChat(std::shared_ptr<Link> link) : link_(std::move(link)) {}

// Leaves the other handle without a link, which is why the methods and the destructor test for
// one.
TwitchChat::TwitchChat(TwitchChat&& other) noexcept = default;

TwitchChat& TwitchChat::operator=(TwitchChat&& other) noexcept {
    if (this != &other) {
        // The temporary takes the present link, and its destructor stops that reader at the end of
        // the block. Merely overwriting link_ would leave the old thread running, as it holds a
        // share of its own.
        TwitchChat old(std::move(*this));
        link_ = std::move(other.link_);
    }
    return *this;
}

TwitchChat::~TwitchChat() {
    if (!link_) return;
    // A reader that outlived its handle would only keep a connection open for nobody.
    link_->events.close();
    // Has to follow the close: a reader woken earlier could find the channel still open and go
    // back to waiting. The thread isn't joined, so it may finish a little later.
    link_->socket.wake();
}

const std::string& TwitchChat::channel() const {
    // Static, so that the reference returned by a moved-from handle stays valid.
    static const std::string none;
    return link_ ? link_->channel : none;
}

std::vector<TwitchEvent> TwitchChat::drain() const {
    if (!link_) return {};
    auto events = link_->events.drain();
    return {std::make_move_iterator(events.begin()), std::make_move_iterator(events.end())};
}

TwitchChat start_twitch_chat(std::string_view channel, const TwitchOptions& options) {
    auto link = std::make_shared<TwitchChat::Link>();
    link->channel = normalize_twitch_channel(channel);
    try {
        // The thread owns its reader, and through it a share of the link, so it can be detached
        // and doesn't depend on the handle's lifetime.
        start_thread("veldra-twitch", [reader = TwitchReader(link, options)] mutable { reader.run(); }).detach();
    } catch (const std::system_error& error) {
        logger.warn("twitch chat: {}", error.what());
        // Nobody will send anything now. The caller still gets a handle, with its channel name but
        // without a reader.
        link->events.close();
    }
    return TwitchChat(std::move(link));
}

std::string normalize_twitch_channel(std::string_view channel) {
    std::string_view name = trim(channel);
    while (name.starts_with('#'))
        name.remove_prefix(1);
    return to_lower(name);
}

std::optional<TwitchLine> parse_privmsg(std::string_view line) {
    std::string_view tags;
    if (line.starts_with('@')) {
        const auto space = line.find(' ');
        if (space == std::string_view::npos) return std::nullopt;
        // Leaves out the "@": in "@a=1 :bob" the space is at 4, so three characters from position
        // 1 give "a=1".
        tags = line.substr(1, space - 1);
        line.remove_prefix(space + 1);
    }
    if (!line.starts_with(':')) return std::nullopt;
    line.remove_prefix(1);
    const auto space = line.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    const std::string_view prefix = line.substr(0, space);
    std::string_view rest = line.substr(space + 1);
    if (!rest.starts_with("PRIVMSG ")) return std::nullopt;
    rest.remove_prefix(std::string_view("PRIVMSG ").size());
    // The first " :" ends the channel name; any later one belongs to the message.
    const auto text_start = rest.find(" :");
    if (text_start == std::string_view::npos) return std::nullopt;
    std::string_view text = rest.substr(text_start + 2);
    while (text.ends_with('\r'))
        text.remove_suffix(1);
    // For "anna!anna@x" this is "anna". Without a "!" find gives npos, and substr then takes the
    // whole prefix.
    const std::string login(prefix.substr(0, prefix.find('!')));
    std::string name = login;
    for (const std::string_view tag : split(tags, ';')) {
        // The first display-name tag decides, and an empty one leaves the login as the name.
        if (const auto value = strip_prefix(tag, "display-name=")) {
            if (!value->empty()) name = *value;
            break;
        }
    }
    return TwitchLine{.name = std::move(name), .login = login, .text = std::string(text)};
}

bool is_join_confirmation(std::string_view line) {
    // Only the reply's command word counts: a viewer may well write " 366 " in a message.
    const auto rest = after_tags_and_prefix(line);
    // The space in the second test keeps longer words such as "3660" out.
    return rest && (*rest == "366" || rest->starts_with("366 "));
}

} // namespace veldra::online
