/*
 * Brings what the client has reported into `Online` once a frame. apply_server_events first ages
 * the notices and the held seat, then drains the client and gives the events one by one to
 * apply_event, which turns connection changes into a status and hands server messages to
 * take_message. The handlers change `Online` at once, so a later event sees what an earlier one
 * did. Race messages, starts and sounds are gathered in `ServerEffects` instead and go to the
 * engine after the last event.
 */
#include "online/server_events.hpp"

#include "base/i18n.hpp"
#include "online/net_version.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/value_text.hpp"
#include "veldra-online/input_rules.hpp"
#include "veldra-render/audio/play_sound.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace halvoria::online {
namespace {

constexpr Logger logger{"halvoria::online"};

/// Seconds a notice stays.
constexpr float notice_life = 8.0f;
/// Seconds that the server holds a lost member's seat, in the lobby and in a race.
constexpr float seat_hold = 60.0f;
constexpr float seat_hold_racing = 300.0f;
/// The code of the notice that refuses a shared track the server no longer has.
constexpr std::string_view track_gone_code = "track-gone";

std::string notice_text(const std::string& code, const std::string& text, const NamedTexts& args) {
    return server_text(code, text, args);
}

void welcome(Online& online, Player me) {
    logger.info("online as {}", me.name);
    online.me = std::move(me);
    online.status = OnlineStatus::Online;
    // The next loss counts its seat hold from zero again.
    online.lost_timer = 0.0f;
    // A new connection may ask for everything again at once, and must say again whether the player is listed.
    online.sent_at.clear();
    online.listed_sent.reset();
    // Until the server has ranked the race, every connection reports it again.
    if (online.report) online.send(*online.report);
}

// Leaves the group in place: age_online_state counts the seat hold against it, and a reconnect
// within that time can still find it.
void lose(Online& online, Reason reason) {
    logger.info("online: lost ({})", reason.text);
    // Remembered until the next group message, where take_group says whether the place was still
    // there.
    online.back_notice = online.back_notice || online.group.has_value();
    online.status = OnlineStatus(OnlineStatus::Lost, std::move(reason));
    online.search.reset();
}

// Ends the connection for good, unlike lose. A rejected sign-in leads to LoggedOut, another
// refusal to Refused, which carries its reason along.
void refuse(Online& online, Reason reason) {
    logger.warn("online: refused ({})", reason.text);
    // Without a client, apply_server_events stops after the ageing, so nothing more is drained.
    online.client.reset();
    if (reason.code == "login-expired" || reason.code == "login-invalid") {
        // A guest or a developer's made-up identity never used the stored sign-in.
        if (!online.guest_name && !online.dev_identity) {
            forget_stored_account();
            // Whoever is welcomed by that name is signed out now.
            online.kept_battletag.reset();
        }
        // LoggedOut holds no reason, so this notice is where the player learns it.
        online.notify(notice_text(reason.code, reason.text, reason.args));
        online.status = OnlineStatus::LoggedOut;
    } else {
        // Must come before the next line, which moves the reason away.
        if (reason.code == "banned") online.notify(notice_text(reason.code, reason.text, reason.args));
        online.status = OnlineStatus(OnlineStatus::Refused, std::move(reason));
    }
    // No seat is held after a refusal: age_online_state counts only while the status is Lost, so
    // the group has to go here.
    online.group.reset();
    online.away.clear();
}

/// "+5", "+0" or "-10".
std::string fame_change(std::int32_t before, std::int32_t after) {
    // Widened first, because the difference of two 32-bit values may not fit in 32 bits: from -1
    // to 2147483647 is +2147483648. A negative number brings its own sign.
    const std::int64_t change = std::int64_t{after} - std::int64_t{before};
    return change >= 0 ? fmt::format("+{}", change) : fmt::format("{}", change);
}

// Stores the results by place and tells the player their own. Dropping the report is what stops
// welcome from sending it again on the next connection.
void take_ranked(Online& online, from_server::Ranked& ranked) {
    std::vector<Ranked> results = std::move(ranked.results);
    online.report.reset();
    const PlayerId own = online.my_id();
    // In the message's order: of two entries of the player, the first counts.
    const auto mine = std::ranges::find_if(results, [own](const Ranked& r) { return r.player.id == own; });
    if (online.me && mine != results.end()) {
        // Places count from zero on the wire: place 0 among 4 results is told as 1 of 4.
        online.notify(translate("online-ranked", {{"fame", std::int64_t{mine->after}},
                                                  {"change", fame_change(mine->before, mine->after)},
                                                  {"place", std::uint64_t{mine->place} + 1},
                                                  {"of", static_cast<std::uint64_t>(results.size())}}));
    }
    // Sorted only after the notice, since `mine` points at a slot that may hold another entry
    // afterwards. Equal places keep the message's order.
    std::ranges::stable_sort(results, {}, &Ranked::place);
    online.results = std::move(results);
}

// Announces the requests that the cached list doesn't have yet, so the cache may be replaced only
// after the loop. A repeated list stays silent.
void take_friends(Online& online, from_server::Friends& message) {
    for (const Player& player : message.incoming) {
        const bool known = std::ranges::any_of(online.incoming, [&](const Player& p) { return p.id == player.id; });
        if (!known) online.notify(translate("online-friend-request", {{"name", player.name}}));
    }
    online.friends = std::move(message.friends);
    online.incoming = std::move(message.incoming);
    online.outgoing = std::move(message.outgoing);
}

std::string group_suffix(const Group& group) {
    if (!group.listing) return {};
    return fmt::format(" (lobby {}, {} runners)", quoted_text(group.listing->title), group.listing->bracket);
}

void take_group(Online& online, std::optional<Group> next) {
    // A reference to the cached group, not a copy: `online.group` must keep its old value until
    // the last line.
    const std::optional<Group>& last = online.group;
    // From none to a group, from a group to none, or from one code to another counts as a change;
    // a new member list under the same code doesn't, and the chat survives it.
    const bool other_group = last.has_value() != next.has_value() || (last && next && last->code != next->code);
    if (other_group) online.chat.clear();
    // `last` is read only when the group is the same one, and with `next` present that means it
    // holds a value.
    if (next && (other_group || last->members.size() != next->members.size()))
        logger.info("online: group {} with {} players{}", next->code, next->members.size(), group_suffix(*next));
    // Being in the group settles the invitations to it.
    if (next) std::erase_if(online.invites, [&](const Invitation& invite) { return invite.code == next->code; });
    // The exchange clears the flag, so later group messages don't repeat the notice.
    if (std::exchange(online.back_notice, false))
        online.notify(translate(next ? "online-back-in-group" : "online-back-place-gone"));
    if (!next) online.away.clear();
    online.group = std::move(next);
}

/// The players of an away list: only non-negative whole numbers count.
std::vector<PlayerId> away_players(const Value& data) {
    std::vector<PlayerId> players;
    if (const Value::Array* listed = data["players"].as_array()) {
        for (const Value& entry : *listed) {
            if (entry.kind() == Value::Kind::Unsigned) players.push_back(*entry.as_u64());
        }
    }
    return players;
}

// An away list replaces the previous one and stays here, since `RaceMsg` has no such kind. Other
// data is passed on unread, with its sender, for the race to interpret.
void take_game(Online& online, from_server::Game& game, ServerEffects& effects) {
    if (game.data.as_object() && game.data["k"].as_text() == "Away") {
        online.away = away_players(game.data);
        return;
    }
    effects.messages.push_back({.data = std::move(game.data), .from = game.from});
}

// Keeps the lobbies whose mode ends in the tag from version_tag, so one with a different tag never
// reaches the cache.
void take_lobbies(Online& online, from_server::Lobbies& message) {
    const std::string own = version_tag("");
    std::vector<LobbyInfo> kept;
    for (LobbyInfo& lobby : message.lobbies) {
        if (lobby.listing.mode.ends_with(own)) kept.push_back(std::move(lobby));
    }
    // Logged when the number changes; a different set of the same size passes without a line.
    if (kept.size() != online.lobbies.size()) logger.info("online: {} open lobbies", kept.size());
    online.lobbies = std::move(kept);
}

// None means that the search has ended. Repeated messages with the same waiting count are stored
// but not logged.
void take_search(Online& online, std::optional<Search> next) {
    if (next && (!online.search || online.search->waiting != next->waiting))
        logger.info("online: searching {} {} ({} waiting)", next->mode, debug_text(next->brackets), next->waiting);
    if (!next && online.search) logger.info("online: search over");
    online.search = std::move(next);
}

void take_chat(Online& online, from_server::Chat& line) {
    // Comes before the counter, so a muted player's line leaves no trace at all.
    if (online.muted.contains(line.from)) return;
    // Neither the trimming below nor take_group's clearing lowers this, so it still shows a new
    // line when the list stays at its full length.
    ++online.chat_count;
    online.chat.push_back({.name = std::string(short_name(line.name)),
                           .text = std::move(line.text),
                           .from = line.from,
                           .mine = online.me && online.me->id == line.from});
    // The oldest lines go first: with 41 lines and a limit of 40, one is erased from the front.
    if (online.chat.size() > most_chat_lines)
        online.chat.erase(online.chat.begin(), online.chat.end() - most_chat_lines);
}

// The closing colon of the prefix keeps boards apart: "b:tower:" matches the requests for tower
// but not those for tower2.
void take_time_saved(Online& online, from_server::TimeSaved& saved) {
    // The board has changed: the next request for it goes out at once.
    const std::string prefix = fmt::format("b:{}:", saved.board);
    std::erase_if(online.sent_at, [&](const auto& entry) { return entry.first.starts_with(prefix); });
    logger.info("online: time on {}: place {}, best {}, refused {}", saved.board, debug_text(saved.place),
                debug_text(saved.best), quoted_text(saved.refused));
    online.time_saved = std::move(saved);
}

void take_ghost(Online& online, from_server::Ghost& ghost) {
    // Exactly 196,608 is still kept. A larger ghost is stored as none, so the cache has an entry
    // for that board and player either way.
    if (ghost.data && ghost.data->size() > longest_ghost) ghost.data.reset();
    online.ghosts.insert_or_assign({std::move(ghost.board), ghost.player}, std::move(ghost.data));
}

// Picks the branch by the message's type at compile time. The message is owned here, so the
// branches move its parts out; what a notice or log needs must be read before that.
void take_message(Online& online, FromServer message, ServerEffects& effects) {
    std::visit(
        [&]<class Message>(Message& m) {
            namespace fs = from_server;
            if constexpr (std::same_as<Message, fs::Rating>) {
                online.rating = m.rating;
                online.brackets = std::move(m.brackets);
                online.season = std::move(m.season);
            } else if constexpr (std::same_as<Message, fs::Ranked>) {
                take_ranked(online, m);
            } else if constexpr (std::same_as<Message, fs::Friends>) {
                take_friends(online, m);
            } else if constexpr (std::same_as<Message, fs::Notice>) {
                online.notify(notice_text(m.code, m.text, m.args));
                // The refusal names no track: the view that asked knows which one is meant.
                if (m.code == track_gone_code) online.track_gone = true;
                effects.sounds.push_back(notice_sound_kit);
            } else if constexpr (std::same_as<Message, fs::Invited>) {
                // A new invitation replaces the earlier one from the same player, so the list
                // holds at most one per inviter.
                std::erase_if(online.invites, [&](const Invitation& invite) { return invite.from.id == m.by.id; });
                online.notify(translate("online-invited", {{"name", m.by.name}}));
                online.invites.push_back({.from = std::move(m.by), .code = std::move(m.code)});
                effects.sounds.push_back(invitation_sound_kit);
            } else if constexpr (std::same_as<Message, fs::Group>) {
                take_group(online, std::move(m.group));
            } else if constexpr (std::same_as<Message, fs::Started>) {
                effects.starts.push_back({.setup = std::move(m.setup), .at = m.at});
            } else if constexpr (std::same_as<Message, fs::Game>) {
                take_game(online, m, effects);
            } else if constexpr (std::same_as<Message, fs::Lobbies>) {
                take_lobbies(online, m);
            } else if constexpr (std::same_as<Message, fs::Searching>) {
                take_search(online, std::move(m.search));
            } else if constexpr (std::same_as<Message, fs::Tracks>) {
                // An answer replaces the cached page; pages are not joined.
                online.tracks = std::move(m.tracks);
                online.tracks_page = m.page;
                online.tracks_more = m.more;
            } else if constexpr (std::same_as<Message, fs::Track>) {
                online.track = std::move(m);
            } else if constexpr (std::same_as<Message, fs::TrackSaved>) {
                online.notify(translate("online-track-shared",
                                        {{"title", m.info.title}, {"version", std::uint64_t{m.info.version}}}));
                online.saved_track = std::move(m.info);
            } else if constexpr (std::same_as<Message, fs::Chat>) {
                take_chat(online, m);
            } else if constexpr (std::same_as<Message, fs::TimeSaved>) {
                take_time_saved(online, m);
            } else if constexpr (std::same_as<Message, fs::Board>) {
                // Shared with the rankings and raised even when an entry is merely replaced, which
                // the size of the map wouldn't show.
                ++online.board_count;
                // Copied out first, because the board that contains the name is itself moved into
                // the map.
                std::string key = m.board;
                online.boards.insert_or_assign(std::move(key), std::move(m));
            } else if constexpr (std::same_as<Message, fs::Ghost>) {
                take_ghost(online, m);
            } else if constexpr (std::same_as<Message, fs::Ranking>) {
                ++online.board_count;
                online.rankings.insert_or_assign(m.bracket, std::move(m));
            }
            // The client keeps Welcome, Refused, TryAgain and Pong to itself.
        },
        message);
}

} // namespace

// Also gives up the seat in the group once the connection has been lost for too long: after more
// than 60 seconds in the lobby, or 300 while the group is playing.
void age_online_state(Online& online, double now, float delta) {
    online.now = now;
    for (Notice& notice : online.notices)
        notice.age += delta;
    std::erase_if(online.notices, [](const Notice& notice) { return notice.age >= notice_life; });

    // The timer runs only with both a lost connection and a group. Resetting the group below
    // therefore also ends the count, and the notice comes once.
    if (online.status != OnlineStatus::Lost || !online.group) return;
    online.lost_timer += delta;
    if (online.lost_timer <= (online.group->playing ? seat_hold_racing : seat_hold)) return;
    online.group.reset();
    online.away.clear();
    // The loss of the place is announced right here, so a later reconnect must not announce it
    // again.
    online.back_notice = false;
    online.notify(translate("online-place-lost"));
}

// The three connection events are handled by name; what remains is a server message. Its effects
// are appended, so one `ServerEffects` can collect a whole drain.
void apply_event(Online& online, ClientEvent event, ServerEffects& effects) {
    std::visit(
        [&]<class Event>(Event& e) {
            if constexpr (std::same_as<Event, client_event::Welcome>) {
                welcome(online, std::move(e.me));
            } else if constexpr (std::same_as<Event, client_event::Lost>) {
                lose(online, std::move(e.reason));
            } else if constexpr (std::same_as<Event, client_event::Refused>) {
                refuse(online, std::move(e.reason));
            } else {
                take_message(online, std::move(e), effects);
            }
        },
        event);
}

void apply_server_events(Online& online, const RealClock& clock, MessageWriter<NetMessage> messages,
                         MessageWriter<NetStart> starts, Commands commands) {
    // Runs before the client check, so notices also expire while there is no client. It sets this
    // frame's time before the events are applied, and a notice raised by them starts ageing in the
    // next frame.
    age_online_state(online, clock.elapsed_exact(), clock.delta());
    if (!online.client) return;
    ServerEffects effects;
    for (ClientEvent& event : online.client->drain())
        apply_event(online, std::move(event), effects);
    // Order of arrival is kept within each kind, not between kinds: the messages go out before the
    // starts, whichever came first.
    for (NetMessage& message : effects.messages)
        messages.send(std::move(message));
    for (NetStart& start : effects.starts)
        starts.send(std::move(start));
    // Each sound gets an entity of its own that goes away when it has played, so nothing has to
    // keep track of it.
    for (const std::uint32_t kit : effects.sounds)
        commands.spawn(render::PlaySound{.kit = kit, .despawn_when_done = true});
}

} // namespace halvoria::online
