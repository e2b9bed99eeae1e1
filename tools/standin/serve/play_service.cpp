/*
 * Takes the messages of all connections, signs players in and hands each request to the handler
 * for its type. The public methods lock the one mutex and then work on State, whose own methods
 * expect it to be held. A connection starts with id 0 and gets its player through the greeting;
 * requests other than pings are accepted only after that. A lost connection ends the search but
 * keeps a group seat, which the regular tick frees once its time is up. A fault can be switched on
 * to refuse, put off or ignore clients until the service is told to behave.
 */
#include "standin/serve/play_state.hpp"

namespace standin {

void PlayService::State::send_to(const PeerHandle& peer, const FromServer& message) {
    // Players who are offline have no peer, and their messages are dropped rather than kept for
    // later.
    if (peer) peer->send_text(encode_from_server(message));
}

void PlayService::State::send(PlayerId id, const FromServer& message) {
    if (const auto found = people.find(id); found != people.end()) send_to(found->second.peer, message);
}

void PlayService::State::notice(PlayerId id, std::string_view code, NamedTexts args) {
    // The code fills the text field as well, so the text is never empty.
    send(id, fs::Notice{.text = std::string(code), .code = std::string(code), .args = std::move(args)});
}

Person* PlayService::State::person(PlayerId id) {
    const auto found = people.find(id);
    return found == people.end() ? nullptr : &found->second;
}

// The pointer holds only until the group is erased, which leave_group may do.
GroupState* PlayService::State::group_of(const Person& who) {
    if (!who.group) return nullptr;
    const auto found = groups.find(*who.group);
    return found == groups.end() ? nullptr : &found->second;
}

Presence PlayService::State::presence(const Person& who) {
    if (!who.peer) return Presence::Offline;
    const GroupState* group = group_of(who);
    if (!group) return Presence::Online;
    return group->group.playing ? Presence::Playing : Presence::InGroup;
}

// Turns credentials into a stable key and a player, then finds or creates the person. The prefix
// of the key keeps the kinds of sign-in apart, so a guest key can never meet a developer name.
std::expected<Person*, fs::Refused> PlayService::State::identify(const Auth& auth) {
    struct Claim {
        std::string key;
        Player player;
    };
    std::expected<Claim, fs::Refused> claim = std::visit(
        [&](const auto& credentials) -> std::expected<Claim, fs::Refused> {
            using Kind = std::remove_cvref_t<decltype(credentials)>;
            if constexpr (std::same_as<Kind, auth::BattleNet>) {
                const auto account = sign_in.account_for(credentials.token);
                if (!account)
                    return std::unexpected(fs::Refused{.reason = "Anmeldung ungültig", .code = account.error()});
                return Claim{fmt::format("battlenet:{}", account->account_id), {.name = account->battletag}};
            } else if constexpr (std::same_as<Kind, auth::Dev>) {
                const std::string name = credentials.name.empty() ? "Dev" : credentials.name;
                // The tag comes from a hash of the name, so the same name gets the same tag each
                // time. The remainder keeps it from first_tag_number up to first_tag_number +
                // tag_numbers - 1.
                const std::string tagged =
                    name.contains('#') ? name
                                       : fmt::format("{}#{}", name, first_tag_number + fnv1a_64(name) % tag_numbers);
                return Claim{"dev:" + name, {.name = tagged}};
            } else {
                if (!is_guest_key(credentials.key))
                    return std::unexpected(fs::Refused{.reason = "Gastschlüssel ungültig", .code = "guest-key"});
                const auto name = check_guest_name(credentials.name);
                if (!name || char_count(*name) > guest_name_limit)
                    return std::unexpected(fs::Refused{.reason = "Gastname ungültig", .code = "guest-name-bad"});
                // Lower case makes two spellings of one key the same guest. The name is not part
                // of the key, so a guest can change it and keep their id.
                return Claim{"guest:" + ascii_lower(credentials.key), {.name = *name, .guest = true}};
            }
        },
        auth);
    if (!claim) return std::unexpected(claim.error());

    // Inserts only if the key is new, and last_id moves on only then, so returning players use up
    // no ids.
    auto [known, fresh] = identities.try_emplace(claim->key, last_id + 1);
    if (fresh) ++last_id;
    Person& who = people[known->second];
    claim->player.id = known->second;
    // Also true for a person just created. The boards and tracks are told because they hold names
    // of their own.
    if (who.player != claim->player) {
        who.player = claim->player;
        boards.update({who.player, who.listed});
        tracks.rename(who.player);
    }
    return &who;
}

// Faults and the protocol version are checked before anyone is identified, so a refused greeting
// changes no player. Afterwards the new connection takes over from an old one, and the client gets
// its whole state: welcome, friends, rating and group.
void PlayService::State::hello(const PeerHandle& peer, const ts::Hello& greeting) {
    logger.info("play: {}", masked_hello(greeting));
    if (fault == Fault::Refuse) return send_to(peer, fs::Refused{.reason = fault_reason, .code = fault_code});
    if (fault == Fault::TryAgain) return send_to(peer, fs::TryAgain{.reason = fault_reason, .code = fault_code});
    if (greeting.protocol != protocol_version) {
        return send_to(peer, fs::Refused{.reason = "Neue Version nötig", .code = "update-needed"});
    }
    const auto who = identify(greeting.auth);
    if (!who) return send_to(peer, who.error());
    Person& me = **who;

    // A game that was ended without a word may come back before its old connection is known to be gone.
    const bool replaced = me.peer && me.peer != peer;
    if (replaced) {
        send_to(me.peer, fs::Refused{.reason = "Anderswo angemeldet", .code = "signed-in-elsewhere"});
        me.peer->close();
        // With the entry gone, the later closing of the old connection finds nothing and cannot
        // mark the returned player as away.
        connections.erase(me.peer.get());
    }
    me.peer = peer;
    connections[peer.get()] = me.player.id;
    const bool back = me.away_since.has_value() || replaced;
    me.away_since.reset();
    logger.info("play: {} is {} (id {})", me.player.name, back ? "back" : "here", me.player.id);

    send_to(peer, fs::Welcome{me.player});
    send_to(peer, friends_of(me));
    send_to(peer, rating_of(me));
    GroupState* group = group_of(me);
    send_to(peer, fs::Group{group ? std::optional(group->group) : std::nullopt});
    if (group && back) {
        // Compared before send_group, which overwrites told_away and would hide the difference.
        const bool away_changed = away_members(*group) != group->told_away;
        send_group(*group);
        // What went to the old connection may never have arrived, so the list is said again when it stayed.
        if (!away_changed) send_away(me.player.id, group->told_away);
        // A player who returns during a race gets its start message again, with the original setup
        // and time.
        if (group->group.playing && group->race) send_to(peer, group->race->started);
    }
    tell_friends(me);
}

// Greetings and pings are dealt with before the dispatch. These two empty handlers exist because
// std::visit needs one for every kind of message.
void PlayService::State::handle(Person&, const ts::Hello&) {}

void PlayService::State::handle(Person&, const ts::Ping&) {}

void PlayService::State::received(const PeerHandle& peer, const std::string& text) {
    // A stall swallows everything, including the pings and requests of players already signed in.
    if (fault == Fault::Stall) return swallow(peer);
    auto request = decode_to_server(text);
    if (!request) {
        logger.warn("play: unreadable frame of {} bytes ({})", text.size(), request.error());
        // An unreadable frame is only logged, and the connection stays open.
        return;
    }
    // Answered before the connection is looked up, so a ping works without a greeting.
    if (const auto* ping = std::get_if<ts::Ping>(&*request))
        return send_to(peer, fs::Pong{.client = ping->client, .server = unix_now()});
    if (const auto* greeting = std::get_if<ts::Hello>(&*request)) return hello(peer, *greeting);

    const auto connection = connections.find(peer.get());
    // Before the greeting the stored id is 0, which belongs to nobody, so the lookup gives null.
    Person* me = connection == connections.end() ? nullptr : person(connection->second);
    if (!me) {
        logger.warn("play: a request before the greeting; the connection ends");
        return peer->close();
    }
    // Relayed race data comes twenty times a second from every racer: only a closer look wants it.
    if (std::holds_alternative<ts::Game>(*request))
        logger.debug("play: {} sends {}", me->player.name, text);
    else
        logger.info("play: {} sends {}", me->player.name, text);
    std::visit([&](const auto& message) { handle(*me, message); }, *request);
}

bool PlayService::State::welcomed(const WebPeer* peer) const {
    const auto connection = connections.find(peer);
    return connection != connections.end() && connection->second != 0;
}

// Remembers a connection that waits for its first answer, once however many frames it sends.
// Signed-in ones are not noted. The weak pointers do not keep a closed connection alive.
void PlayService::State::swallow(const PeerHandle& peer) {
    if (welcomed(peer.get())) return;
    const auto same = [&](const std::weak_ptr<WebPeer>& kept) { return kept.lock() == peer; };
    if (std::ranges::any_of(unanswered, same)) return;
    unanswered.push_back(peer);
    logger.info("play: stalled; a new connection waits unanswered");
}

void PlayService::State::answer_again() {
    for (const std::weak_ptr<WebPeer>& kept : unanswered) {
        // Connections that are gone or were signed in meanwhile are passed over; the rest are cut
        // rather than answered late.
        if (const PeerHandle peer = kept.lock(); peer && !welcomed(peer.get())) peer->cut();
    }
    unanswered.clear();
}

void PlayService::State::closed(const PeerHandle& peer) {
    const auto connection = connections.find(peer.get());
    if (connection == connections.end()) return;
    Person* me = person(connection->second);
    connections.erase(connection);
    // If the person already has another peer, this closing is old news and must not touch them.
    if (!me || me->peer != peer) return;
    me->peer.reset();
    logger.info("play: {} is gone", me->player.name);
    end_search(*me);
    if (GroupState* group = group_of(*me)) {
        // Set before send_group, which reads it to build the away list. Without a group there is
        // no seat to hold, so the mark is not set.
        me->away_since = steady_now();
        send_group(*group);
    }
    tell_friends(*me);
}

// Frees the seats of players who stayed away too long and ends searches that found nobody. Nothing
// else enforces these limits, so they are only as exact as the calls are frequent.
void PlayService::State::tick() {
    const Instant now = steady_now();
    std::vector<PlayerId> given_up;
    for (auto& [id, who] : people) {
        const GroupState* group = group_of(who);
        if (!who.away_since || !group) continue;
        // A seat is held for a different time while the group races.
        const Duration hold = group->group.playing ? timing.race_seat_hold : timing.seat_hold;
        if (now - *who.away_since > hold) given_up.push_back(id);
    }
    // Handled in a second pass, because leaving may erase groups and change who leads them.
    for (const PlayerId id : given_up) {
        logger.info("play: {} did not come back", person(id)->player.name);
        leave_group(*person(id));
    }
    for (auto& [id, who] : people) {
        if (who.search && now - who.search_started > timing.search_limit) {
            end_search(who);
            notice(id, "search-none");
        }
    }
}

PlayService::PlayService(const SignIn& sign_in, PlayTiming timing) : state_(std::make_unique<State>(sign_in, timing)) {}

// Defined here, where State is a complete type, as the unique_ptr needs for deleting it.
PlayService::~PlayService() = default;

void PlayService::opened(const PeerHandle& peer) {
    const std::scoped_lock lock(state_->mutex);
    // Id 0 marks the connection as known but not yet greeted.
    state_->connections[peer.get()] = 0;
}

void PlayService::received(const PeerHandle& peer, const std::string& text) {
    const std::scoped_lock lock(state_->mutex);
    state_->received(peer, text);
}

void PlayService::closed(const PeerHandle& peer) {
    const std::scoped_lock lock(state_->mutex);
    state_->closed(peer);
}

void PlayService::tick() {
    const std::scoped_lock lock(state_->mutex);
    state_->tick();
}

// Touches only greetings from now on; players already signed in carry on. The fault stays until
// another one replaces it or behave ends it.
void PlayService::refuse(std::string code, std::string reason) {
    const std::scoped_lock lock(state_->mutex);
    state_->fault = Fault::Refuse;
    state_->fault_code = std::move(code);
    state_->fault_reason = std::move(reason);
}

void PlayService::try_again(std::string code, std::string reason) {
    const std::scoped_lock lock(state_->mutex);
    state_->fault = Fault::TryAgain;
    state_->fault_code = std::move(code);
    state_->fault_reason = std::move(reason);
}

// Unlike the other faults, this also silences connections that are already signed in.
void PlayService::stall() {
    const std::scoped_lock lock(state_->mutex);
    state_->fault = Fault::Stall;
}

void PlayService::behave() {
    const std::scoped_lock lock(state_->mutex);
    state_->fault = Fault::None;
    // The fault is cleared first, and then those left waiting are cut.
    state_->answer_again();
}

namespace {

bool is_named(const Player& player, const std::optional<std::string>& name) {
    // No name means everyone; otherwise the full or the short name matches, whatever its case.
    return !name || equals_ignore_ascii_case(player.name, *name) ||
           equals_ignore_ascii_case(short_name(player.name), *name);
}

} // namespace

void PlayService::cut(std::optional<std::string> name) {
    const std::scoped_lock lock(state_->mutex);
    for (auto& [id, who] : state_->people) {
        // Only the connection is cut. The player's state changes when closed is called for it.
        if (who.peer && is_named(who.player, name)) who.peer->cut();
    }
}

bool PlayService::connected(const std::string& name) const {
    const std::scoped_lock lock(state_->mutex);
    return std::ranges::any_of(
        state_->people, [&](const auto& entry) { return entry.second.peer && is_named(entry.second.player, name); });
}

// Drops all references to connections without closing them or telling anyone. No away mark is set,
// so tick will not free these players' seats.
void PlayService::let_go() {
    const std::scoped_lock lock(state_->mutex);
    state_->connections.clear();
    for (auto& [id, who] : state_->people)
        who.peer.reset();
}

void PlayService::send_raw(std::optional<std::string> name, std::string text) {
    const std::scoped_lock lock(state_->mutex);
    for (auto& [id, who] : state_->people) {
        // The text goes out exactly as given, without the encoding that other messages pass
        // through, so it need not be a valid message.
        if (who.peer && is_named(who.player, name)) who.peer->send_text(text);
    }
}

} // namespace standin
