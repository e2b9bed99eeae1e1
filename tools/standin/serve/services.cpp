#include "standin/serve/services.hpp"

#include <atomic>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include <fmt/format.h>

#include "standin/serve/downloads.hpp"
#include "veldra-base/clock.hpp"
#include "veldra-base/files.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-base/text.hpp"

namespace standin {
namespace {

using namespace veldra;
using namespace std::chrono_literals;

constexpr Logger logger{"standin::serve"};

// Also how late a timer of the play service may fire, and about how long the destructor may wait
// for the ticker.
constexpr Duration tick_period = 100ms;
// A websocket opened for this host is a chat connection; one for another host belongs to the play
// service.
constexpr std::string_view twitch_host = "irc-ws.chat.twitch.tv";
/// Query parameters that are secrets: whoever knows a sign-in's state can fetch its token.
constexpr std::string_view secret_parameters[] = {"state", "token", "key"};

/// The query with its secrets masked.
std::string masked_query(std::string_view query) {
    std::string masked;
    for (const std::string_view entry : split(query, '&')) {
        if (!masked.empty()) masked += '&';
        // An entry without "=" is copied as it stands. "state=abc&x=1" becomes "state=***&x=1".
        const auto sides = split_once(entry, '=');
        if (sides && std::ranges::find(secret_parameters, sides->first) != std::end(secret_parameters)) {
            masked += fmt::format("{}=***", sides->first);
        } else {
            masked += entry;
        }
    }
    return masked;
}

/// Without the port that the client may have named.
std::string_view host_name(std::string_view host) {
    // "name:443" gives "name", and a host without a colon is returned whole.
    return host.substr(0, host.rfind(':') == std::string_view::npos || host.starts_with('[') ? host.size()
                                                                                             : host.rfind(':'));
}

/// A fault of the web services: requests to whatever begins with `prefix` fail.
struct WebFault {
    /// A path, or a host and a path.
    std::string prefix;
    // Unset leaves the status and body that the services gave.
    std::optional<int> status;
    Duration stall{};
    // Counted in bytes of the body; unset sends the answer in full.
    std::optional<std::size_t> cut_after;

    // A prefix that starts with a slash is compared with the path on every host, another one with
    // the host and path joined, without the port. The comparison is by characters, not segments:
    // "/api" also matches "/apis".
    [[nodiscard]] bool matches(const WebRequest& request) const {
        if (prefix.starts_with('/')) return request.path.starts_with(prefix);
        return (std::string(host_name(request.host)) + request.path).starts_with(prefix);
    }
};

// Runs of spaces leave empty entries, which are dropped, so that a word's index here agrees with
// the count in `rest_of`.
std::vector<std::string> words_of(std::string_view line) {
    std::vector<std::string> words;
    for (const std::string_view word : split(trim(line), ' ')) {
        if (!word.empty()) words.emplace_back(word);
    }
    return words;
}

/// The words from `first` on, as they stood.
std::string rest_of(std::string_view line, std::size_t first) {
    // Skips word by word instead of joining the split words, which keeps the spacing inside the
    // rest: from word 2 on, "raw  @ann  hi  there" gives "hi  there". If the words run out, the
    // result is empty.
    std::string_view rest = trim(line);
    for (std::size_t i = 0; i < first; ++i) {
        const auto space = rest.find(' ');
        rest = space == std::string_view::npos ? std::string_view() : trim_start(rest.substr(space + 1));
    }
    return std::string(rest);
}

/// A readable notice of that many bytes.
std::string oversized_frame(std::size_t size) {
    constexpr std::string_view head = R"({"t":"Notice","text":")";
    constexpr std::string_view tail = R"("})";
    // Head and tail take 24 bytes, so 100 asks for 76 letters of filling. The comparison keeps the
    // unsigned subtraction from wrapping; a size of 24 or less gives the bare notice of 24 bytes.
    const std::size_t filling = size > head.size() + tail.size() ? size - head.size() - tail.size() : 0;
    return fmt::format("{}{}{}", head, std::string(filling, 'x'), tail);
}

} // namespace

const std::string_view control_help =
    R"(refuse CODE [REASON]      answer every greeting of the play service with a refusal
try-again CODE [REASON]   answer every greeting with a request to come back later
stall                     the play service answers nothing any more
behave                    end the faults of the play service and of the web services
cut [NAME]                break the play connections of one player, or of all
raw [@NAME] TEXT          send TEXT as one frame to one player, or to all
oversize [@NAME] BYTES    send a notice that is so many bytes long
http PREFIX STATUS        answer web requests to PREFIX (a path, or host and path) with STATUS
http-stall PREFIX SECONDS wait so long before answering them
http-cut PREFIX BYTES     break their answers after so many bytes of the body
twitch CHANNEL VIEWER TEXT a viewer writes into a channel's chat
twitch-ping               ask every chat reader for a sign of life
release FILE VERSION [STAMP [LIBRARY ...]]
                          publish the program in FILE as the newest release, by default stamped now, with the
                          library files to place beside it
sign-in-all [NAME]        a browser sign-in finishes without a browser
expire-tokens             every sign-in handed out has run out
)";

// The order of the members matters. `play` is built with `sign_in`, the servers' handlers reach
// into the services and `chat_peers`, and the ticker uses `play` and `ending`, so each stands
// after what it uses. A new member that a handler or the ticker touches belongs above the servers.
struct Services::State {
    State(const std::filesystem::path& installation, PlayTiming timing, std::optional<Ed25519Key> release_key)
        : play(sign_in, timing), downloads(installation), web(installation, release_key) {}

    Authority authority;
    Path trust_folder = temporary_sibling(std::filesystem::temp_directory_path() / "halvoria-standin");
    SignIn sign_in;
    PlayService play;
    TwitchChatService twitch;
    Downloads downloads;
    WebHost web;

    std::mutex fault_mutex;
    std::vector<WebFault> faults;

    // The services handle the request before the faults are looked at, so a request that gets a
    // faulty answer has still had its effect. The lock is taken only afterwards and is not held
    // while a service works.
    WebReply answer(const WebRequest& request) {
        logger.info("web: {} {}{}{}{}", request.method, host_name(request.host), request.path,
                    request.query.empty() ? "" : "?", masked_query(request.query));
        WebReply reply = serve(request);
        const std::scoped_lock lock(fault_mutex);
        for (const WebFault& fault : faults) {
            if (!fault.matches(request)) continue;
            // Replaces the reply whole, so the body goes too.
            if (fault.status) reply = {.status = *fault.status};
            // Of several matching faults the longest stall counts: 2 and 5 seconds make 5. For
            // cuts, the one added last counts.
            reply.stall = std::max(reply.stall, fault.stall);
            if (fault.cut_after) reply.cut_after = fault.cut_after;
        }
        return reply;
    }

    // The first service that returns a reply wins, so the order decides if two know the same
    // address. What none of them knows is a 404.
    WebReply serve(const WebRequest& request) {
        if (auto reply = sign_in.answer(request)) return std::move(*reply);
        if (auto reply = downloads.answer(request)) return std::move(*reply);
        if (auto reply = web.answer(request)) return std::move(*reply);
        return {.status = 404};
    }

    WebHandlers handlers() {
        return {.request = [this](const WebRequest& request) { return answer(request); },
                .opened =
                    [this](const PeerHandle& peer, const WebRequest& request) {
                        logger.info("web: websocket {}{}", host_name(request.host), request.path);
                        if (host_name(request.host) == twitch_host) {
                            // The pointer is only a key and is never followed. It is removed on
                            // closing, so that a later connection at the same address is not
                            // mistaken for a chat.
                            chat_peers.insert(peer.get());
                        } else {
                            play.opened(peer);
                        }
                    },
                .received =
                    [this](const PeerHandle& peer, const std::string& text) {
                        if (chat_peers.contains(peer.get())) return twitch.received(peer, text);
                        play.received(peer, text);
                    },
                .closed =
                    [this](const PeerHandle& peer) {
                        // Erasing both forgets the connection and tells which service it belonged
                        // to.
                        if (chat_peers.erase(peer.get()) != 0) return twitch.closed(peer);
                        play.closed(peer);
                    }};
    }

    /// The connections to the chat. The secure server calls every handler on its one thread, so this needs no lock.
    std::set<const WebPeer*> chat_peers;

    WebServer secure{handlers(), &authority};
    // Has a request handler only, so websocket events arrive through the secure server alone.
    WebServer plain{{.request = [this](const WebRequest& request) { return answer(request); }}};
    // Written while the state is being built, so the file is there before `environment` can name
    // it. A failed write is logged and the path is kept all the same.
    Path trust_file = [this] {
        const Path file = trust_folder / "authority.pem";
        if (!replace_file(file, bytes_of(authority.certificate_pem())))
            logger.error("serve: cannot write {}", path_text(file));
        return file;
    }();

    std::atomic<bool> ending = false;
    // The flag is looked at once per period. It must be set before the thread is joined, or the
    // join would never return.
    std::jthread ticker{[this] {
        while (!ending) {
            sleep_for(tick_period);
            play.tick();
        }
    }};

    // Takes the same lock as `answer`, which walks the list while requests come in.
    void add_fault(WebFault fault) {
        const std::scoped_lock lock(fault_mutex);
        faults.push_back(std::move(fault));
    }
};

Services::Services(const std::filesystem::path& installation, PlayTiming timing, std::optional<Ed25519Key> release_key)
    : state_(std::make_unique<State>(installation, timing, release_key)) {
    logger.info("serve: releases are signed with the key {}", to_hex(state_->web.release_key()));
}

// First the ticker ends, so that no tick meets services that are letting go. Then both servers
// stop, so that no handler hands over a new connection. Letting go must be explicit: members are
// destroyed in reverse order, so the servers would otherwise go before the services that hold
// their connections.
Services::~Services() {
    state_->ending = true;
    state_->ticker.join();
    state_->secure.stop();
    state_->plain.stop();
    // The services hold connections, which must go before their server does.
    state_->play.let_go();
    state_->twitch.let_go();
    (void)remove_folder(state_->trust_folder);
}

// The first variable joins the connect rules of both servers with a space. The second is where
// OpenSSL looks by default for the authorities it trusts, here the one behind the secure server.
std::vector<std::pair<std::string, std::string>> Services::environment() const {
    return {{"VELDRA_CONNECT_TO", fmt::format("{} {}", state_->secure.connect_rule(), state_->plain.connect_rule())},
            {"SSL_CERT_FILE", path_text(state_->trust_file)}};
}

// Each branch tests the number of words along with the verb, so a known verb with too few or too
// many falls through to the error at the end. An empty line succeeds and does nothing. Only
// commands that were carried out reach the log line.
std::expected<void, std::string> Services::command(std::string_view line) {
    const auto words = words_of(line);
    if (words.empty()) return {};
    const std::string& verb = words.front();
    const auto name = [&]() -> std::optional<std::string> {
        return words.size() > 1 ? std::optional(words[1]) : std::nullopt;
    };
    // Needs exactly three words with a number last. The branches ask whether there is a value, not
    // whether it is nonzero, so a stall of 0 is accepted.
    const auto fault_value = [&]() -> std::optional<double> {
        return words.size() == 3 ? parse_number<double>(words[2]) : std::nullopt;
    };
    if ((verb == "refuse" || verb == "try-again") && words.size() >= 2) {
        // Without a reason, the code serves as the reason too.
        const std::string reason = words.size() > 2 ? rest_of(line, 2) : words[1];
        if (verb == "refuse") {
            state_->play.refuse(words[1], reason);
        } else {
            state_->play.try_again(words[1], reason);
        }
    } else if (verb == "stall" && words.size() == 1) {
        state_->play.stall();
    } else if (verb == "behave" && words.size() == 1) {
        state_->play.behave();
        const std::scoped_lock lock(state_->fault_mutex);
        state_->faults.clear();
    } else if (verb == "cut" && words.size() <= 2) {
        state_->play.cut(name());
    } else if (verb == "raw" && words.size() >= 2) {
        // A name counts only if text follows it: "raw @ann" alone sends "@ann" to everyone.
        if (words[1].starts_with('@') && words.size() >= 3) {
            state_->play.send_raw(words[1].substr(1), rest_of(line, 2));
        } else {
            state_->play.send_raw(std::nullopt, rest_of(line, 1));
        }
    } else if (verb == "oversize" && (words.size() == 2 || words.size() == 3)) {
        // With three words the middle one must be a name with "@", so "oversize ann 100" is
        // rejected, while "oversize 100" goes to everyone.
        const bool named = words.size() == 3 && words[1].starts_with('@');
        const auto size = parse_number<std::size_t>(words.back());
        if ((words.size() == 3 && !named) || !size)
            return std::unexpected(fmt::format("not understood: {}", trim(line)));
        state_->play.send_raw(named ? std::optional(words[1].substr(1)) : std::nullopt, oversized_frame(*size));
    } else if (verb == "http" && fault_value()) {
        state_->add_fault({.prefix = words[1], .status = static_cast<int>(*fault_value())});
    } else if (verb == "http-stall" && fault_value()) {
        state_->add_fault({.prefix = words[1], .stall = from_seconds(*fault_value())});
    } else if (verb == "http-cut" && fault_value()) {
        state_->add_fault({.prefix = words[1], .cut_after = static_cast<std::size_t>(*fault_value())});
    } else if (verb == "twitch" && words.size() >= 4) {
        state_->twitch.say(words[1], words[2], rest_of(line, 3));
    } else if (verb == "twitch-ping" && words.size() == 1) {
        state_->twitch.ping();
    } else if (verb == "sign-in-all" && words.size() <= 2) {
        state_->sign_in.sign_in_unopened(name());
    } else if (verb == "release" && words.size() >= 3) {
        // Every file is read and the stamp parsed before anything is published, so a bad argument
        // leaves the current release as it was.
        const auto program = read_file(path_from_text(words[1]));
        if (!program) return std::unexpected(fmt::format("cannot read {}: {}", words[1], program.error().message()));
        // Without a fourth word the stamp is the present time in Unix seconds. To name libraries,
        // a stamp must therefore be given as well.
        const auto stamp = words.size() >= 4 ? parse_number<std::uint64_t>(words[3]) : std::optional(unix_seconds());
        if (!stamp) return std::unexpected(fmt::format("not a release number: {}", words[3]));
        std::vector<WebHost::Library> libraries;
        for (std::size_t word = 4; word < words.size(); ++word) {
            const Path path = path_from_text(words[word]);
            auto bytes = read_file(path);
            if (!bytes) return std::unexpected(fmt::format("cannot read {}: {}", words[word], bytes.error().message()));
            // Only the file name is kept, whatever folder the library was read from.
            libraries.push_back({path_text(path.filename()), std::move(*bytes)});
        }
        state_->web.publish(*program, words[2], *stamp, std::move(libraries));
    } else if (verb == "expire-tokens" && words.size() == 1) {
        state_->sign_in.expire_tokens();
    } else {
        return std::unexpected(fmt::format("not understood: {}", trim(line)));
    }
    logger.info("serve: {}", trim(line));
    return {};
}

// The references given out here and below point into the state and end with this object.
PlayService& Services::play() {
    return state_->play;
}

SignIn& Services::sign_in() {
    return state_->sign_in;
}

TwitchChatService& Services::twitch() {
    return state_->twitch;
}

WebHost& Services::web() {
    return state_->web;
}

} // namespace standin
