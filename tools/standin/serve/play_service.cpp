#include "standin/serve/play_service.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include <fmt/format.h>

#include "base/ranks.hpp"
#include "standin/serve/boards.hpp"
#include "standin/serve/tracks.hpp"
#include "veldra-base/crypto.hpp"
#include "veldra-base/fnv.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/text.hpp"
#include "veldra-online/codec.hpp"
#include "veldra-online/input_rules.hpp"

namespace standin {
namespace {

using namespace veldra;
using namespace veldra::online;
namespace ts = veldra::online::to_server;
namespace fs = veldra::online::from_server;

constexpr Logger logger{"standin::play"};

constexpr std::size_t seats_per_group = 6;
constexpr std::size_t friend_limit = 100;
constexpr std::int32_t first_rating = 1500;
/// What the lobby browser and the game's automatic start know a search's group by.
constexpr std::string_view match_title = "Spielsuche";
constexpr std::size_t guest_name_limit = 16;
constexpr std::uint64_t tag_numbers = 9000;
constexpr std::uint64_t first_tag_number = 1000;

double unix_now() {
    return std::chrono::duration<double>(wall_now().time_since_epoch()).count();
}

/// The greeting as it may be logged: without the token and the guest's key.
std::string masked_hello(ts::Hello hello) {
    std::visit(
        [](auto& auth) {
            using Kind = std::remove_cvref_t<decltype(auth)>;
            if constexpr (std::same_as<Kind, auth::BattleNet>) auth.token = "***";
            if constexpr (std::same_as<Kind, auth::Guest>) auth.key = "***";
        },
        hello.auth);
    return encode_to_server(hello);
}

std::string new_group_code() {
    std::string code;
    for (std::size_t i = 0; i < group_code_length; ++i)
        code += group_code_alphabet[secure_random_u64() % group_code_alphabet.size()];
    return code;
}

struct Person {
    Player player;
    /// None while the player is away.
    PeerHandle peer;
    std::set<PlayerId> friends;
    /// Requests that others made of this player, and that this player made.
    std::set<PlayerId> incoming;
    std::set<PlayerId> outgoing;
    std::optional<std::string> group;
    /// Since when a member's connection is gone while the seat is held.
    std::optional<Instant> away_since;
    Rating rating{.rating = first_rating};
    std::map<std::uint32_t, Rating> brackets;
    bool listed = true;
    std::optional<Search> search;
    Instant search_started{};
    std::set<PlayerId> reported;
};

/// A group race from its start until the next one.
struct Race {
    fs::Started started;
    std::vector<PlayerId> runners;
    bool rated = false;
    /// Fixed by the first report; later reports add only who was missing.
    std::vector<online::Ranked> results;
    std::set<PlayerId> finished;
};

struct GroupState {
    Group group;
    /// Made by a search; its title stays.
    bool matched = false;
    /// The members away, as the group last heard.
    std::vector<PlayerId> told_away;
    std::optional<Race> race;
};

enum class Fault : std::uint8_t { None, Refuse, TryAgain, Stall };

} // namespace

struct PlayService::State {
    State(const SignIn& sign_in, PlayTiming timing) : sign_in(sign_in), timing(timing) {}

    const SignIn& sign_in;
    const PlayTiming timing;
    std::mutex mutex;

    /// The player of each connection, 0 until it has been welcomed.
    std::map<const WebPeer*, PlayerId> connections;
    std::map<std::string, PlayerId> identities;
    std::map<PlayerId, Person> people;
    std::map<std::string, GroupState> groups;
    Boards boards;
    Tracks tracks;
    PlayerId last_id = 0;
    double last_start = 0.0;

    Fault fault = Fault::None;
    std::string fault_code;
    std::string fault_reason;
    /// Connections that spoke while the service was stalled, before it had welcomed them.
    std::vector<std::weak_ptr<WebPeer>> unanswered;

    // Sending.

    static void send_to(const PeerHandle& peer, const FromServer& message) {
        if (peer) peer->send_text(encode_from_server(message));
    }

    void send(PlayerId id, const FromServer& message) {
        if (const auto found = people.find(id); found != people.end()) send_to(found->second.peer, message);
    }

    void notice(PlayerId id, std::string_view code, NamedTexts args = {}) {
        send(id, fs::Notice{.text = std::string(code), .code = std::string(code), .args = std::move(args)});
    }

    Person* person(PlayerId id) {
        const auto found = people.find(id);
        return found == people.end() ? nullptr : &found->second;
    }

    GroupState* group_of(const Person& who) {
        if (!who.group) return nullptr;
        const auto found = groups.find(*who.group);
        return found == groups.end() ? nullptr : &found->second;
    }

    Presence presence(const Person& who) {
        if (!who.peer) return Presence::Offline;
        const GroupState* group = group_of(who);
        if (!group) return Presence::Online;
        return group->group.playing ? Presence::Playing : Presence::InGroup;
    }

    fs::Friends friends_of(const Person& who) {
        fs::Friends answer;
        for (const PlayerId id : who.friends) {
            if (Person* other = person(id)) answer.friends.push_back({other->player, presence(*other)});
        }
        for (const PlayerId id : who.incoming) {
            if (Person* other = person(id)) answer.incoming.push_back(other->player);
        }
        for (const PlayerId id : who.outgoing) {
            if (Person* other = person(id)) answer.outgoing.push_back(other->player);
        }
        return answer;
    }

    void send_friends(PlayerId id) {
        if (Person* who = person(id)) send_to(who->peer, friends_of(*who));
    }

    /// A player's presence changed: the friends see it.
    void tell_friends(const Person& who) {
        for (const PlayerId id : who.friends)
            send_friends(id);
    }

    fs::Rating rating_of(const Person& who) const {
        fs::Rating answer{.rating = who.rating, .season = std::string(Boards::season_name)};
        for (const auto& [bracket, rating] : who.brackets)
            answer.brackets.push_back({bracket, rating});
        return answer;
    }

    std::vector<PlayerId> away_members(const GroupState& group) {
        std::vector<PlayerId> away;
        for (const Member& member : group.group.members) {
            if (Person* who = person(member.player.id); who && who->away_since) away.push_back(who->player.id);
        }
        return away;
    }

    void send_away(PlayerId to, const std::vector<PlayerId>& away) {
        Value::Array players;
        for (const PlayerId id : away)
            players.emplace_back(id);
        send(to, fs::Game{.from = 0, .data = Value::Object{{"k", "Away"}, {"players", std::move(players)}}});
    }

    /// The whole record to every member, and who of them is away when that changed.
    void send_group(GroupState& group) {
        const std::vector<PlayerId> away = away_members(group);
        for (const Member& member : group.group.members) {
            send(member.player.id, fs::Group{group.group});
            if (away != group.told_away) send_away(member.player.id, away);
        }
        group.told_away = away;
    }

    // Identities.

    std::expected<Person*, fs::Refused> identify(const Auth& auth) {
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
                    const std::string tagged =
                        name.contains('#')
                            ? name
                            : fmt::format("{}#{}", name, first_tag_number + fnv1a_64(name) % tag_numbers);
                    return Claim{"dev:" + name, {.name = tagged}};
                } else {
                    if (!is_guest_key(credentials.key))
                        return std::unexpected(fs::Refused{.reason = "Gastschlüssel ungültig", .code = "guest-key"});
                    const auto name = check_guest_name(credentials.name);
                    if (!name || char_count(*name) > guest_name_limit)
                        return std::unexpected(fs::Refused{.reason = "Gastname ungültig", .code = "guest-name-bad"});
                    return Claim{"guest:" + ascii_lower(credentials.key), {.name = *name, .guest = true}};
                }
            },
            auth);
        if (!claim) return std::unexpected(claim.error());

        auto [known, fresh] = identities.try_emplace(claim->key, last_id + 1);
        if (fresh) ++last_id;
        Person& who = people[known->second];
        claim->player.id = known->second;
        if (who.player != claim->player) {
            who.player = claim->player;
            boards.update({who.player, who.listed});
            tracks.rename(who.player);
        }
        return &who;
    }

    void hello(const PeerHandle& peer, const ts::Hello& greeting) {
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
            const bool away_changed = away_members(*group) != group->told_away;
            send_group(*group);
            // What went to the old connection may never have arrived, so the list is said again when it stayed.
            if (!away_changed) send_away(me.player.id, group->told_away);
            if (group->group.playing && group->race) send_to(peer, group->race->started);
        }
        tell_friends(me);
    }

    // Groups.

    GroupState& new_group(Person& leader) {
        leave_group(leader);
        std::string code = new_group_code();
        while (groups.contains(code))
            code = new_group_code();
        GroupState& made = groups[code];
        made.group = {.code = code, .leader = leader.player.id};
        join(leader, made);
        return made;
    }

    void join(Person& who, GroupState& group) {
        if (who.group == group.group.code) return send_to(who.peer, fs::Group{group.group});
        leave_group(who);
        end_search(who);
        group.group.members.push_back({who.player, Value()});
        who.group = group.group.code;
        logger.info("play: {} joins group {}", who.player.name, group.group.code);
        send_group(group);
        if (!group.told_away.empty()) send_away(who.player.id, group.told_away);
        tell_friends(who);
    }

    void leave_group(Person& who) {
        GroupState* group = group_of(who);
        who.group.reset();
        who.away_since.reset();
        if (!group) return;
        std::erase_if(group->group.members, [&](const Member& member) { return member.player.id == who.player.id; });
        send_to(who.peer, fs::Group{});
        tell_friends(who);
        if (group->group.members.empty()) {
            const std::string code = group->group.code;
            logger.info("play: group {} is gone", code);
            groups.erase(code);
            return;
        }
        if (group->group.leader == who.player.id) group->group.leader = group->group.members.front().player.id;
        if (group->race) group->race->finished.erase(who.player.id);
        send_group(*group);
    }

    GroupState* led_by(Person& who) {
        GroupState* group = group_of(who);
        return group && group->group.leader == who.player.id ? group : nullptr;
    }

    void set_playing(GroupState& group, bool playing) {
        if (group.group.playing == playing) return;
        group.group.playing = playing;
        send_group(group);
        for (const Member& member : group.group.members) {
            if (Person* who = person(member.player.id)) tell_friends(*who);
        }
    }

    /// The go time of a new race: some seconds ahead, and never that of an earlier race.
    double next_start() {
        double at = std::round((unix_now() + timing.start_lead_seconds) * 1000.0) / 1000.0;
        if (at <= last_start) at = last_start + 0.001;
        last_start = at;
        return at;
    }

    std::uint32_t free_seats(const GroupState& group) const {
        const std::size_t taken = group.group.members.size() + (group.group.listing ? group.group.listing->bots : 0);
        const std::size_t seats = std::min<std::size_t>(
            group.group.listing ? group.group.listing->bracket : seats_per_group, seats_per_group);
        return static_cast<std::uint32_t>(seats > taken ? seats - taken : 0);
    }

    LobbyInfo lobby_of(const GroupState& group) {
        LobbyInfo info{.code = group.group.code,
                       .listing = *group.group.listing,
                       .players = static_cast<std::uint32_t>(group.group.members.size()),
                       .free = free_seats(group),
                       .playing = group.group.playing};
        std::int64_t sum = 0;
        for (const Member& member : group.group.members) {
            if (Person* who = person(member.player.id)) sum += who->rating.rating;
            if (member.player.id == group.group.leader) info.leader = member.player;
        }
        if (!group.group.members.empty())
            info.rating = static_cast<std::int32_t>(sum / std::ssize(group.group.members));
        return info;
    }

    // Searches.

    void end_search(Person& who) {
        if (!who.search) return;
        const std::string mode = who.search->mode;
        who.search.reset();
        send_to(who.peer, fs::Searching{});
        tell_searchers(mode);
    }

    void tell_searchers(const std::string& mode) {
        std::vector<Person*> waiting;
        for (auto& [id, who] : people) {
            if (who.search && who.search->mode == mode) waiting.push_back(&who);
        }
        for (Person* who : waiting) {
            who->search->waiting = static_cast<std::uint32_t>(waiting.size());
            send_to(who->peer, fs::Searching{who->search});
        }
    }

    static std::optional<std::uint32_t> common_bracket(const std::vector<std::uint32_t>& mine,
                                                       const std::vector<std::uint32_t>& theirs) {
        for (const std::uint32_t bracket : mine) {
            if (theirs.empty() || std::ranges::find(theirs, bracket) != theirs.end()) return bracket;
        }
        if (mine.empty() && !theirs.empty()) return theirs.front();
        return std::nullopt;
    }

    void found_game(Person& who, GroupState& group) {
        join(who, group);
        notice(who.player.id, "game-found-lobby");
    }

    void search(Person& me, const ts::Search& wanted) {
        if (GroupState* group = group_of(me); group && group->group.members.size() > 1)
            return notice(me.player.id, "search-in-group");
        leave_group(me);
        for (auto& [code, group] : groups) {
            const auto& listing = group.group.listing;
            if (!group.matched || group.group.playing || !listing || listing->mode != wanted.mode) continue;
            if (free_seats(group) == 0 || !common_bracket(wanted.brackets, {listing->bracket})) continue;
            end_search(me);
            return found_game(me, group);
        }
        for (auto& [id, other] : people) {
            if (id == me.player.id || !other.search || other.search->mode != wanted.mode) continue;
            const auto bracket = common_bracket(other.search->brackets, wanted.brackets);
            if (!bracket) continue;
            end_search(me);
            end_search(other);
            GroupState& group = new_group(other);
            group.matched = true;
            group.group.listing = Listing{.title = fmt::format("{} · {} Läufer", match_title, *bracket),
                                          .mode = wanted.mode,
                                          .bracket = *bracket};
            notice(other.player.id, "game-found-lobby");
            return found_game(me, group);
        }
        me.search = Search{.mode = wanted.mode, .brackets = wanted.brackets, .since = unix_now()};
        me.search_started = steady_now();
        tell_searchers(wanted.mode);
    }

    // Races.

    void start(Person& me, const ts::Start& request) {
        GroupState* group = led_by(me);
        if (!group) return;
        Race race{.started = {.setup = request.setup, .at = next_start()},
                  .rated = request.setup["rated"].as_bool().value_or(false)};
        for (const Member& member : group->group.members)
            race.runners.push_back(member.player.id);
        logger.info("play: group {} starts a race at {:.3f}", group->group.code, race.started.at);
        group->race = std::move(race);
        for (const Member& member : group->group.members)
            send(member.player.id, group->race->started);
        set_playing(*group, true);
    }

    void finish(Person& me) {
        GroupState* group = group_of(me);
        if (!group || !group->race) return;
        group->race->finished.insert(me.player.id);
        const bool all = std::ranges::all_of(group->group.members, [&](const Member& member) {
            const Person* who = person(member.player.id);
            return group->race->finished.contains(member.player.id) || !who || !who->peer;
        });
        if (me.player.id == group->group.leader || all) set_playing(*group, false);
    }

    Rating& rating_in(Person& who, std::uint32_t bracket) {
        return who.brackets.try_emplace(bracket, Rating{.rating = first_rating}).first->second;
    }

    /// Places the runners by their scores once, so that every report gets the same answer.
    void rank(Race& race, const ts::Report& report, PlayerId reporter) {
        std::vector<std::pair<PlayerId, double>> scores;
        const auto add = [&](PlayerId id, double score) {
            const bool runner = std::ranges::find(race.runners, id) != race.runners.end();
            const bool ranked = std::ranges::any_of(race.results, [&](const auto& r) { return r.player.id == id; });
            const bool listed = std::ranges::any_of(scores, [&](const auto& s) { return s.first == id; });
            if (runner && !ranked && !listed && person(id))
                scores.emplace_back(id, std::isfinite(score) ? score : -1e18);
        };
        add(reporter, report.score);
        for (const SeenScore& seen : report.seen)
            add(seen.id, seen.score);
        if (scores.empty()) return;
        // Who was not seen by the first report comes after those who were.
        std::ranges::stable_sort(scores, std::greater{}, &std::pair<PlayerId, double>::second);
        const std::size_t first_new = race.results.size();
        for (const auto& [id, score] : scores) {
            race.results.push_back(
                {.player = person(id)->player, .place = static_cast<std::uint32_t>(race.results.size())});
        }
        const auto bracket = static_cast<std::uint32_t>(halvoria::profile::bracket_of(race.runners.size()));
        std::vector<std::int32_t> before;
        for (std::size_t i = 0; i < race.results.size(); ++i) {
            const online::Ranked& result = race.results[i];
            before.push_back(i < first_new ? result.before : rating_in(*person(result.player.id), bracket).rating);
        }
        for (std::size_t i = first_new; i < race.results.size(); ++i)
            rate(race, i, before, bracket);
    }

    void rate(Race& race, std::size_t i, const std::vector<std::int32_t>& before, std::uint32_t bracket) {
        online::Ranked& result = race.results[i];
        Person& who = *person(result.player.id);
        result.before = before[i];
        result.after = before[i];
        if (!race.rated || who.player.guest) return;
        std::vector<std::int32_t> ratings{before[i]};
        std::vector<std::size_t> places;
        for (std::size_t j = 0; j < race.results.size(); ++j) {
            if (j == i) continue;
            ratings.push_back(before[j]);
            places.push_back(j);
        }
        const std::int32_t change = halvoria::profile::rating_change(ratings, i, places);
        result.after = halvoria::profile::changed_rating(before[i], change);
        Rating& in_bracket = rating_in(who, bracket);
        in_bracket.rating = result.after;
        who.rating.rating = halvoria::profile::changed_rating(who.rating.rating, change);
        for (Rating* rating : {&in_bracket, &who.rating}) {
            ++rating->games;
            if (i == 0) ++rating->wins;
        }
    }

    void report(Person& me, const ts::Report& request) {
        GroupState* group = group_of(me);
        Race* race = group && group->race ? &*group->race : nullptr;
        if (!race || std::ranges::find(race->runners, me.player.id) == race->runners.end()) {
            notice(me.player.id, "rating-void");
            return send_to(me.peer, fs::Ranked{});
        }
        rank(*race, request, me.player.id);
        if (!race->rated) notice(me.player.id, "rating-void");
        send_to(me.peer, fs::Ranked{race->results});
        send_to(me.peer, rating_of(me));
    }

    // Requests, one kind at a time.

    void handle(Person& me, const ts::AddFriend& request) {
        if (me.player.guest) return notice(me.player.id, "guest-no-friends");
        const std::string_view wanted = trim(request.name);
        Person* found = nullptr;
        for (auto& [id, other] : people) {
            if (other.player.guest) continue;
            if (equals_ignore_ascii_case(other.player.name, wanted) ||
                (!wanted.contains('#') && equals_ignore_ascii_case(short_name(other.player.name), wanted))) {
                found = &other;
                break;
            }
        }
        if (!found) return notice(me.player.id, "friend-unknown");
        if (found == &me) return notice(me.player.id, "friend-self");
        if (me.friends.contains(found->player.id)) return send_friends(me.player.id);
        if (me.friends.size() >= friend_limit || found->friends.size() >= friend_limit)
            return notice(me.player.id, "friend-too-many");
        if (me.incoming.contains(found->player.id)) {
            befriend(me, *found);
            return notice(me.player.id, "friend-now");
        }
        me.outgoing.insert(found->player.id);
        found->incoming.insert(me.player.id);
        send_friends(me.player.id);
        send_friends(found->player.id);
        notice(me.player.id, "friend-asked");
    }

    void befriend(Person& a, Person& b) {
        for (auto [one, other] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
            one->incoming.erase(other->player.id);
            one->outgoing.erase(other->player.id);
            one->friends.insert(other->player.id);
        }
        send_friends(a.player.id);
        send_friends(b.player.id);
    }

    void handle(Person& me, const ts::AnswerFriend& request) {
        Person* other = person(request.id);
        if (!other || !me.incoming.contains(request.id)) return send_friends(me.player.id);
        if (request.accept) {
            if (me.friends.size() >= friend_limit || other->friends.size() >= friend_limit)
                return notice(me.player.id, "friend-too-many");
            befriend(me, *other);
            return notice(other->player.id, "friend-now");
        }
        me.incoming.erase(request.id);
        other->outgoing.erase(me.player.id);
        send_friends(me.player.id);
        send_friends(other->player.id);
    }

    void handle(Person& me, const ts::RemoveFriend& request) {
        Person* other = person(request.id);
        if (!other) return;
        for (auto [one, id] : {std::pair{&me, request.id}, std::pair{other, me.player.id}}) {
            one->friends.erase(id);
            one->incoming.erase(id);
            one->outgoing.erase(id);
        }
        send_friends(me.player.id);
        send_friends(other->player.id);
    }

    void handle(Person& me, const ts::CreateGroup&) { new_group(me); }

    void handle(Person& me, const ts::JoinGroup& request) { join_by_code(me, request.code, false); }

    void handle(Person& me, const ts::JoinLobby& request) { join_by_code(me, request.code, true); }

    void join_by_code(Person& me, const std::string& typed, bool lobby) {
        const auto code = normalize_group_code(typed);
        const auto found = code ? groups.find(*code) : groups.end();
        if (found == groups.end() || (lobby && !found->second.group.listing))
            return notice(me.player.id, lobby ? "lobby-unknown" : "group-unknown");
        GroupState& group = found->second;
        if (me.group == group.group.code) return send_to(me.peer, fs::Group{group.group});
        if (group.group.playing) return notice(me.player.id, "group-busy");
        if (group.group.members.size() >= seats_per_group || (lobby && free_seats(group) == 0))
            return notice(me.player.id, lobby ? "lobby-full" : "group-full");
        join(me, group);
    }

    void handle(Person& me, const ts::LeaveGroup&) { leave_group(me); }

    void handle(Person& me, const ts::Invite& request) {
        if (me.player.guest) return notice(me.player.id, "guest-no-friends");
        Person* friend_ = person(request.id);
        if (!friend_ || !me.friends.contains(request.id)) return notice(me.player.id, "invite-not-friend");
        if (!friend_->peer) return notice(me.player.id, "invite-not-playing");
        GroupState* group = group_of(me);
        if (!group) group = &new_group(me);
        if (group->group.members.size() >= seats_per_group) return notice(me.player.id, "group-full");
        send(request.id, fs::Invited{.by = me.player, .code = group->group.code});
    }

    void handle(Person& me, const ts::Kick& request) {
        GroupState* group = led_by(me);
        Person* kicked = person(request.id);
        if (!group || !kicked || request.id == me.player.id || kicked->group != group->group.code) return;
        leave_group(*kicked);
        notice(kicked->player.id, "kicked");
    }

    void handle(Person& me, const ts::SetMember& request) {
        GroupState* group = group_of(me);
        if (!group) return;
        for (Member& member : group->group.members) {
            if (member.player.id == me.player.id) member.state = request.state;
        }
        send_group(*group);
    }

    void handle(Person& me, const ts::SetGroup& request) {
        GroupState* group = led_by(me);
        if (!group) return;
        group->group.settings = request.settings;
        send_group(*group);
    }

    void handle(Person& me, const ts::SetPublic& request) {
        GroupState* group = group_of(me);
        if (!group) group = &new_group(me);
        if (group->group.leader != me.player.id) return;
        std::optional<Listing> listing = request.listing;
        if (listing && group->matched && group->group.listing) listing->title = group->group.listing->title;
        group->group.listing = std::move(listing);
        send_group(*group);
    }

    void handle(Person& me, const ts::Start& request) { start(me, request); }

    void handle(Person& me, const ts::Finish&) { finish(me); }

    void handle(Person& me, const ts::Game& request) {
        GroupState* group = group_of(me);
        if (!group) return;
        const fs::Game relayed{.from = me.player.id, .data = request.data};
        for (const Member& member : group->group.members) {
            const PlayerId id = member.player.id;
            if (id != me.player.id && (!request.to || *request.to == id)) send(id, relayed);
        }
    }

    void handle(Person& me, const ts::Report& request) { report(me, request); }

    void handle(Person& me, const ts::ListLobbies& request) {
        fs::Lobbies answer;
        for (const auto& [code, group] : groups) {
            const auto& listing = group.group.listing;
            if (!listing || (request.mode && listing->mode != *request.mode)) continue;
            if (request.bracket && listing->bracket != *request.bracket) continue;
            answer.lobbies.push_back(lobby_of(group));
        }
        send_to(me.peer, answer);
    }

    void handle(Person& me, const ts::Search& request) { search(me, request); }

    void handle(Person& me, const ts::CancelSearch&) {
        end_search(me);
        send_to(me.peer, fs::Searching{});
    }

    void handle(Person& me, const ts::UploadTrack& request) {
        const auto saved = tracks.upload(me.player, request, unix_now());
        if (!saved) return notice(me.player.id, saved.error());
        send_to(me.peer, fs::TrackSaved{*saved});
    }

    void handle(Person& me, const ts::ListTracks& request) { send_to(me.peer, tracks.list(me.player.id, request)); }

    void handle(Person& me, const ts::GetTrack& request) { send_track(me, request.id); }

    void send_track(Person& me, std::uint64_t id) {
        const auto track = tracks.get(me.player.id, id);
        if (!track) return notice(me.player.id, track.error());
        send_to(me.peer, *track);
    }

    void handle(Person& me, const ts::LikeTrack& request) {
        if (const auto liked = tracks.like(me.player.id, request.id, request.like); !liked)
            return notice(me.player.id, liked.error());
        send_track(me, request.id);
    }

    void handle(Person& me, const ts::ReportTrack& request) {
        if (!tracks.get(me.player.id, request.id)) return notice(me.player.id, "track-gone");
        logger.info("play: {} reports track {}: {}", me.player.name, request.id, request.reason);
        notice(me.player.id, "track-reported");
    }

    void handle(Person& me, const ts::DeleteTrack& request) {
        const auto removed = tracks.remove(me.player.id, request.id);
        notice(me.player.id, removed ? "track-deleted" : removed.error());
    }

    void handle(Person&, const ts::TrackPlayed& request) { tracks.played(request.id); }

    void handle(Person& me, const ts::TrackTime& request) { tracks.timed(me.player, request.id, request.seconds); }

    void handle(Person& me, const ts::Chat& request) {
        if (me.player.guest) return notice(me.player.id, "guest-no-chat");
        GroupState* group = group_of(me);
        if (!group || trim(request.text).empty()) return;
        const fs::Chat line{.from = me.player.id, .name = me.player.name, .text = request.text};
        for (const Member& member : group->group.members)
            send(member.player.id, line);
    }

    void handle(Person& me, const ts::ReportPlayer& request) {
        if (me.player.guest) return notice(me.player.id, "guest-no-report");
        const GroupState* group = group_of(me);
        if (!group || !group->group.member(request.id) || request.id == me.player.id)
            return notice(me.player.id, "report-not-in-group");
        if (!me.reported.insert(request.id).second) return notice(me.player.id, "report-twice");
        logger.info("play: {} reports player {}: {}", me.player.name, request.id, request.reason);
        notice(me.player.id, "report-thanks");
    }

    void handle(Person& me, const ts::SubmitTime& request) {
        send_to(me.peer, boards.submit({me.player, me.listed}, request, unix_now()));
    }

    void handle(Person& me, const ts::GetBoard& request) {
        send_to(me.peer, boards.board({me.player, me.listed}, request));
    }

    void handle(Person& me, const ts::GetGhost& request) { send_to(me.peer, boards.ghost(request)); }

    void handle(Person& me, const ts::GetRanking& request) {
        fs::Ranking answer{.bracket = request.bracket,
                           .season = request.season.value_or(Boards::season),
                           .season_name = std::string(Boards::season_name)};
        if (answer.season == Boards::season) {
            std::vector<RankEntry> entries;
            for (auto& [id, who] : people) {
                if (who.player.guest) continue;
                const Rating* rating = &who.rating;
                if (request.bracket != 0) {
                    const auto found = who.brackets.find(request.bracket);
                    rating = found == who.brackets.end() ? nullptr : &found->second;
                }
                if (!rating || rating->games == 0 || (!who.listed && id != me.player.id)) continue;
                entries.push_back(
                    {.player = who.player, .rating = rating->rating, .games = rating->games, .wins = rating->wins});
            }
            std::ranges::stable_sort(entries, std::greater{}, &RankEntry::rating);
            for (std::size_t i = 0; i < entries.size(); ++i) {
                entries[i].place = static_cast<std::uint32_t>(i + 1);
                if (entries[i].player.id == me.player.id) answer.mine = entries[i];
            }
            std::erase_if(entries, [&](const RankEntry& entry) { return !person(entry.player.id)->listed; });
            answer.total = static_cast<std::uint32_t>(entries.size());
            if (entries.size() > Boards::shown_entries) entries.resize(Boards::shown_entries);
            answer.entries = std::move(entries);
        }
        send_to(me.peer, answer);
    }

    void handle(Person& me, const ts::SetListed& request) {
        me.listed = request.shown;
        boards.update({me.player, me.listed});
    }

    void handle(Person&, const ts::Hello&) {}
    void handle(Person&, const ts::Ping&) {}

    // Connections.

    void received(const PeerHandle& peer, const std::string& text) {
        if (fault == Fault::Stall) return swallow(peer);
        auto request = decode_to_server(text);
        if (!request) {
            logger.warn("play: unreadable frame of {} bytes ({})", text.size(), request.error());
            return;
        }
        if (const auto* ping = std::get_if<ts::Ping>(&*request))
            return send_to(peer, fs::Pong{.client = ping->client, .server = unix_now()});
        if (const auto* greeting = std::get_if<ts::Hello>(&*request)) return hello(peer, *greeting);

        const auto connection = connections.find(peer.get());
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

    [[nodiscard]] bool welcomed(const WebPeer* peer) const {
        const auto connection = connections.find(peer);
        return connection != connections.end() && connection->second != 0;
    }

    /// A greeting swallowed by a stall is never answered, so the connection is remembered until `behave`.
    void swallow(const PeerHandle& peer) {
        if (welcomed(peer.get())) return;
        const auto same = [&](const std::weak_ptr<WebPeer>& kept) { return kept.lock() == peer; };
        if (std::ranges::any_of(unanswered, same)) return;
        unanswered.push_back(peer);
        logger.info("play: stalled; a new connection waits unanswered");
    }

    /// Breaks each connection whose greeting a stall swallowed, so that its game starts afresh.
    void answer_again() {
        for (const std::weak_ptr<WebPeer>& kept : unanswered) {
            if (const PeerHandle peer = kept.lock(); peer && !welcomed(peer.get())) peer->cut();
        }
        unanswered.clear();
    }

    void closed(const PeerHandle& peer) {
        const auto connection = connections.find(peer.get());
        if (connection == connections.end()) return;
        Person* me = person(connection->second);
        connections.erase(connection);
        if (!me || me->peer != peer) return;
        me->peer.reset();
        logger.info("play: {} is gone", me->player.name);
        end_search(*me);
        if (GroupState* group = group_of(*me)) {
            me->away_since = steady_now();
            send_group(*group);
        }
        tell_friends(*me);
    }

    void tick() {
        const Instant now = steady_now();
        std::vector<PlayerId> given_up;
        for (auto& [id, who] : people) {
            const GroupState* group = group_of(who);
            if (!who.away_since || !group) continue;
            const Duration hold = group->group.playing ? timing.race_seat_hold : timing.seat_hold;
            if (now - *who.away_since > hold) given_up.push_back(id);
        }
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
};

PlayService::PlayService(const SignIn& sign_in, PlayTiming timing) : state_(std::make_unique<State>(sign_in, timing)) {}

PlayService::~PlayService() = default;

void PlayService::opened(const PeerHandle& peer) {
    const std::scoped_lock lock(state_->mutex);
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

void PlayService::stall() {
    const std::scoped_lock lock(state_->mutex);
    state_->fault = Fault::Stall;
}

void PlayService::behave() {
    const std::scoped_lock lock(state_->mutex);
    state_->fault = Fault::None;
    state_->answer_again();
}

namespace {

bool is_named(const Player& player, const std::optional<std::string>& name) {
    return !name || equals_ignore_ascii_case(player.name, *name) ||
           equals_ignore_ascii_case(short_name(player.name), *name);
}

} // namespace

void PlayService::cut(std::optional<std::string> name) {
    const std::scoped_lock lock(state_->mutex);
    for (auto& [id, who] : state_->people) {
        if (who.peer && is_named(who.player, name)) who.peer->cut();
    }
}

bool PlayService::connected(const std::string& name) const {
    const std::scoped_lock lock(state_->mutex);
    return std::ranges::any_of(
        state_->people, [&](const auto& entry) { return entry.second.peer && is_named(entry.second.player, name); });
}

void PlayService::let_go() {
    const std::scoped_lock lock(state_->mutex);
    state_->connections.clear();
    for (auto& [id, who] : state_->people)
        who.peer.reset();
}

void PlayService::send_raw(std::optional<std::string> name, std::string text) {
    const std::scoped_lock lock(state_->mutex);
    for (auto& [id, who] : state_->people) {
        if (who.peer && is_named(who.player, name)) who.peer->send_text(text);
    }
}

} // namespace standin
