// The play service's state and the pieces that its files share; the service alone includes it.
#pragma once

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
namespace play {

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

inline double unix_now() {
    return std::chrono::duration<double>(wall_now().time_since_epoch()).count();
}

/// The greeting as it may be logged: without the token and the guest's key.
inline std::string masked_hello(ts::Hello hello) {
    std::visit(
        [](auto& auth) {
            using Kind = std::remove_cvref_t<decltype(auth)>;
            if constexpr (std::same_as<Kind, auth::BattleNet>) auth.token = "***";
            if constexpr (std::same_as<Kind, auth::Guest>) auth.key = "***";
        },
        hello.auth);
    return encode_to_server(hello);
}

inline std::string new_group_code() {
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

} // namespace play

using namespace play;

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

    // Sending, identities and connections (play_service.cpp).

    static void send_to(const PeerHandle& peer, const FromServer& message);

    void send(PlayerId id, const FromServer& message);

    void notice(PlayerId id, std::string_view code, NamedTexts args = {});

    Person* person(PlayerId id);

    GroupState* group_of(const Person& who);

    Presence presence(const Person& who);

    std::expected<Person*, fs::Refused> identify(const Auth& auth);

    void hello(const PeerHandle& peer, const ts::Hello& greeting);

    void handle(Person&, const ts::Hello&);

    void handle(Person&, const ts::Ping&);

    void received(const PeerHandle& peer, const std::string& text);

    [[nodiscard]] bool welcomed(const WebPeer* peer) const;

    /// A greeting swallowed by a stall is never answered, so the connection is remembered until `behave`.
    void swallow(const PeerHandle& peer);

    /// Breaks each connection whose greeting a stall swallowed, so that its game starts afresh.
    void answer_again();

    void closed(const PeerHandle& peer);

    void tick();

    // Friends (play_friends.cpp).

    fs::Friends friends_of(const Person& who);

    void send_friends(PlayerId id);

    /// A player's presence changed: the friends see it.
    void tell_friends(const Person& who);

    void handle(Person& me, const ts::AddFriend& request);

    void befriend(Person& a, Person& b);

    void handle(Person& me, const ts::AnswerFriend& request);

    void handle(Person& me, const ts::RemoveFriend& request);

    // Groups and lobbies (play_groups.cpp).

    std::vector<PlayerId> away_members(const GroupState& group);

    void send_away(PlayerId to, const std::vector<PlayerId>& away);

    /// The whole record to every member, and who of them is away when that changed.
    void send_group(GroupState& group);

    GroupState& new_group(Person& leader);

    void join(Person& who, GroupState& group);

    void leave_group(Person& who);

    GroupState* led_by(Person& who);

    void set_playing(GroupState& group, bool playing);

    /// The go time of a new race: some seconds ahead, and never that of an earlier race.
    double next_start();

    std::uint32_t free_seats(const GroupState& group) const;

    LobbyInfo lobby_of(const GroupState& group);

    void handle(Person& me, const ts::CreateGroup&);

    void handle(Person& me, const ts::JoinGroup& request);

    void handle(Person& me, const ts::JoinLobby& request);

    void join_by_code(Person& me, const std::string& typed, bool lobby);

    void handle(Person& me, const ts::LeaveGroup&);

    void handle(Person& me, const ts::Invite& request);

    void handle(Person& me, const ts::Kick& request);

    void handle(Person& me, const ts::SetMember& request);

    void handle(Person& me, const ts::SetGroup& request);

    void handle(Person& me, const ts::SetPublic& request);

    void handle(Person& me, const ts::ListLobbies& request);

    // Searches (play_matchmaking.cpp).

    void end_search(Person& who);

    void tell_searchers(const std::string& mode);

    static std::optional<std::uint32_t> common_bracket(const std::vector<std::uint32_t>& mine,
                                                       const std::vector<std::uint32_t>& theirs);

    void found_game(Person& who, GroupState& group);

    void search(Person& me, const ts::Search& wanted);

    void handle(Person& me, const ts::Search& request);

    void handle(Person& me, const ts::CancelSearch&);

    // Races, ratings and boards (play_races.cpp).

    fs::Rating rating_of(const Person& who) const;

    void start(Person& me, const ts::Start& request);

    void finish(Person& me);

    Rating& rating_in(Person& who, std::uint32_t bracket);

    /// Places the runners by their scores once, so that every report gets the same answer.
    void rank(Race& race, const ts::Report& report, PlayerId reporter);

    void rate(Race& race, std::size_t i, const std::vector<std::int32_t>& before, std::uint32_t bracket);

    void report(Person& me, const ts::Report& request);

    void handle(Person& me, const ts::Start& request);

    void handle(Person& me, const ts::Finish&);

    void handle(Person& me, const ts::Game& request);

    void handle(Person& me, const ts::Report& request);

    void handle(Person& me, const ts::SubmitTime& request);

    void handle(Person& me, const ts::GetBoard& request);

    void handle(Person& me, const ts::GetGhost& request);

    void handle(Person& me, const ts::GetRanking& request);

    void handle(Person& me, const ts::SetListed& request);

    // Shared tracks (play_tracks.cpp).

    void handle(Person& me, const ts::UploadTrack& request);

    void handle(Person& me, const ts::ListTracks& request);

    void handle(Person& me, const ts::GetTrack& request);

    void send_track(Person& me, std::uint64_t id);

    void handle(Person& me, const ts::LikeTrack& request);

    void handle(Person& me, const ts::ReportTrack& request);

    void handle(Person& me, const ts::DeleteTrack& request);

    void handle(Person&, const ts::TrackPlayed& request);

    void handle(Person& me, const ts::TrackTime& request);

    // Chat and reports (play_chat.cpp).

    void handle(Person& me, const ts::Chat& request);

    void handle(Person& me, const ts::ReportPlayer& request);
};

} // namespace standin
