#include "standin/install/install.hpp"
#include "standin/serve/served_files.hpp"
#include "standin/serve/services.hpp"
#include "standin/testing/installation.hpp"
#include "veldra-base/base64.hpp"
#include "veldra-base/crypto.hpp"
#include "veldra-base/files.hpp"
#include "veldra-base/os/credentials.hpp"
#include "veldra-base/os/process.hpp"
#include "veldra-base/records/json.hpp"
#include "veldra-base/testing/log_capture.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-base/testing/temp_folder.hpp"
#include "veldra-base/text.hpp"
#include "veldra-cdn/manifest.hpp"
#include "veldra-cdn/remote_config.hpp"
#include "veldra-cdn/source.hpp"
#include "veldra-cdn/versions.hpp"
#include "veldra-community/community.hpp"
#include "veldra-net/http.hpp"
#include "veldra-online/client.hpp"
#include "veldra-online/codec.hpp"
#include "veldra-online/login.hpp"
#include "veldra-online/twitch.hpp"

#include <thread>

#include <gmock/gmock.h>

namespace standin {
namespace {

using namespace std::chrono_literals;
using namespace veldra;
using namespace veldra::online;
using ::testing::AnyOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
namespace fs = veldra::online::from_server;
namespace ts = veldra::online::to_server;

// The longest wait for anything expected. A passing test goes on as soon as the event is there, so
// a generous limit costs time only on failure.
constexpr Duration patience = 20s;

// Retries come at most 80 ms apart, far below the 600 ms and 3 s for which Together holds a seat,
// so a game that is allowed back returns in time.
const ClientTiming quick{.connect_limit = 10s,
                         .ping_period = 50ms,
                         .silence_before_welcome = 5s,
                         .silence_after_welcome = 5s,
                         .first_retry = 20ms,
                         .longest_retry = 80ms};

// Seconds since the epoch, the unit of the server's time and of the go time of a race.
double unix_now() {
    return std::chrono::duration<double>(wall_now().time_since_epoch()).count();
}

/// The services, and every address of this process led to them.
struct Served {
    explicit Served(PlayTiming timing = {}) : services(testing::installation_dir(), timing) {}

    // Declared first because the two variables below are read from the running services. On
    // destruction the environment is restored before the services end.
    Services services;
    // The order of the pairs matters: the connect rule comes first, the certificate file second.
    ScopedEnv route{"VELDRA_CONNECT_TO", services.environment().at(0).second};
    ScopedEnv trust{"SSL_CERT_FILE", services.environment().at(1).second};
};

/// One game's connection, and what it has heard but not yet looked at.
class Game {
public:
    // The address leads nowhere by itself. A Served has to exist before the game connects, and it
    // should outlive the game.
    explicit Game(Auth auth)
        : client_(connect_client("wss://play.halvoria.invalid/ws", "halvoria", std::move(auth), quick)) {}

    void send(ToServer request) const { client_.send(std::move(request)); }

    /// The first unread event of that kind that `wanted` accepts; it counts as read.
    template <class Event>
    Event take(const std::function<bool(const Event&)>& wanted = [](const Event&) { return true; }) {
        // Looks through the list before checking the time, so that whatever the last drain brought
        // is still examined before giving up.
        for (const Instant until = steady_now() + patience;;) {
            for (auto event = heard_.begin(); event != heard_.end(); ++event) {
                if (const Event* found = pick<Event>(*event); found && wanted(*found)) {
                    // Copied before the erase, since the pointer leads into the list. Only this
                    // event is removed: other kinds, and earlier ones that the filter refused,
                    // stay unread. Kinds can thus be taken in any order, while events of one kind
                    // come in the order of arrival.
                    Event taken = *found;
                    heard_.erase(event);
                    return taken;
                }
            }
            // An exception rather than an assertion, because the function has to return an event;
            // the test framework reports it as a failure.
            if (steady_now() > until) throw std::runtime_error("waited in vain");
            std::ranges::move(client_.drain(), std::back_inserter(heard_));
            std::this_thread::sleep_for(2ms);
        }
    }

    /// Whether an unread event of that kind has arrived by now.
    template <class Event>
    bool heard() {
        // Does not wait, so "not heard" proves something only after the test has taken an event
        // that the server sent later.
        std::ranges::move(client_.drain(), std::back_inserter(heard_));
        return std::ranges::any_of(heard_, [](const ClientEvent& event) { return pick<Event>(event) != nullptr; });
    }

    Player me() {
        // The welcome is read once and remembered, so later calls neither wait nor use up the
        // welcome of a reconnection.
        if (!me_) me_ = take<client_event::Welcome>().me;
        return *me_;
    }

    /// The group as the server last sent it, after reading every group message that has arrived.
    std::optional<Group> group_with(std::size_t members) {
        // The filter accepts only messages with a group in them, so callers may dereference the
        // result.
        return take<fs::Group>(
                   [&](const fs::Group& message) { return message.group && message.group->members.size() == members; })
            .group;
    }

    [[nodiscard]] const ClientHandle& client() const { return client_; }

private:
    template <class Event>
    static const Event* pick(const ClientEvent& event) {
        // Events come in two layers: those of the connection lie directly in the client event, the
        // server's messages one level deeper inside FromServer. Asking for a kind in the wrong
        // layer would not compile or would find nothing, so a further connection event has to be
        // added to this list.
        if constexpr (std::same_as<Event, client_event::Welcome> || std::same_as<Event, client_event::Lost> ||
                      std::same_as<Event, client_event::Refused>) {
            return std::get_if<Event>(&event);
        } else {
            const auto* message = std::get_if<FromServer>(&event);
            return message ? std::get_if<Event>(message) : nullptr;
        }
    }

    ClientHandle client_;
    std::vector<ClientEvent> heard_;
    std::optional<Player> me_;
};

auto notice_of(std::string code) {
    // Takes the code into the closure, because the filter is used after this function has
    // returned.
    return [code = std::move(code)](const fs::Notice& notice) { return notice.code == code; };
}

std::string guest_key(char digit) {
    // Thirty-two times the same character, a length that the service accepts; "short" below is
    // refused.
    return std::string(32, digit);
}

TEST(PlayService, WelcomesEachIdentityWithItsRecordsAndAnswersPings) {
    Served served;
    // Starts before the first connection, so that the check for the guest's key covers the whole
    // exchange.
    const LogCapture log;
    Game ann(auth::Dev{.name = "Ann"});
    const Player me = ann.me();
    EXPECT_THAT(me.name, ::testing::MatchesRegex("Ann#[0-9]{4}"));
    EXPECT_FALSE(me.guest);
    // A welcome is followed by the player's records. A new player has no friends, a rating of 1500
    // and no group.
    EXPECT_TRUE(ann.take<fs::Friends>().friends.empty());
    EXPECT_EQ(ann.take<fs::Rating>().rating.rating, 1500);
    EXPECT_FALSE(ann.take<fs::Group>().group);
    // The server's time is not known at once after the welcome, so the test waits until the client
    // has it.
    for (const Instant until = steady_now() + patience; !ann.client().server_time() && steady_now() < until;)
        std::this_thread::sleep_for(5ms);
    ASSERT_TRUE(ann.client().server_time());
    EXPECT_NEAR(*ann.client().server_time(), unix_now(), 1.0);

    // The same identity is the same player on another connection, which replaces the first.
    Game again(auth::Dev{.name = "Ann"});
    EXPECT_EQ(again.me(), me);
    // The older connection is refused for good rather than merely lost, otherwise the two games
    // would keep replacing each other.
    EXPECT_EQ(ann.take<client_event::Refused>().reason.code, "signed-in-elsewhere");

    Game guest(auth::Guest{.key = guest_key('a'), .name = "  Gast   Eins "});
    // Spaces at the ends are dropped and runs of them shrink to one. Unlike Ann, a guest gets no
    // number after the name.
    EXPECT_EQ(guest.me().name, "Gast Eins");
    EXPECT_TRUE(guest.me().guest);
    EXPECT_NE(guest.me().id, me.id);
    // The key is what identifies a guest, so the log shows stars in its place.
    EXPECT_FALSE(log.contains(guest_key('a')));
    EXPECT_TRUE(log.contains(R"("key":"***")"));
}

TEST(PlayService, RefusesIdentitiesItCannotTake) {
    Served served;
    // Each case fails at a different point. The second has an acceptable key, so that only its
    // name can be the cause; the third has a token that the sign-in service never issued.
    const std::pair<Auth, std::string> cases[] = {
        {auth::Guest{.key = "short", .name = "Gast"}, "guest-key"},
        {auth::Guest{.key = guest_key('b'), .name = "!"}, "guest-name-bad"},
        {auth::BattleNet{.token = "never-handed-out"}, "login-invalid"},
    };
    for (const auto& [auth, code] : cases) {
        Game game(auth);
        EXPECT_EQ(game.take<client_event::Refused>().reason.code, code);
    }
}

TEST(PlayService, MakesFriendsByNameWithoutNumberAndKeepsGuestsOut) {
    Served served;
    Game ann(auth::Dev{.name = "Ann"});
    Game bob(auth::Dev{.name = "Bob"});
    Game guest(auth::Guest{.key = guest_key('c'), .name = "Gast"});
    const Player a = ann.me();
    const Player b = bob.me();
    // Waits until the guest is welcomed, so that "Gast" below is unknown although a player of that
    // name is connected.
    guest.me();

    ann.send(ts::AddFriend{.name = "nobody"});
    ann.take<fs::Notice>(notice_of("friend-unknown"));
    // Found without the number and in lower case.
    ann.send(ts::AddFriend{.name = "bob"});
    ann.take<fs::Notice>(notice_of("friend-asked"));
    // The filter passes over the empty list that came with Bob's welcome.
    EXPECT_THAT(bob.take<fs::Friends>([](const auto& f) { return !f.incoming.empty(); }).incoming, ElementsAre(a));

    bob.send(ts::AnswerFriend{.id = a.id, .accept = true});
    const auto friends = ann.take<fs::Friends>([](const auto& f) { return !f.friends.empty(); });
    ASSERT_EQ(friends.friends.size(), 1u);
    EXPECT_EQ(friends.friends[0].player, b);
    EXPECT_EQ(friends.friends[0].presence, Presence::Online);
    // The answered request has moved from the outgoing ones to the friends.
    EXPECT_TRUE(friends.outgoing.empty());
    ann.take<fs::Notice>(notice_of("friend-now"));

    guest.send(ts::AddFriend{.name = "Ann"});
    guest.take<fs::Notice>(notice_of("guest-no-friends"));
    // Guests can neither ask nor be asked, and the one who asks learns no more than for a name
    // that nobody has.
    ann.send(ts::AddFriend{.name = "Gast"});
    ann.take<fs::Notice>(notice_of("friend-unknown"));
}

/// Ann and Bob are friends and in Ann's group.
struct Together : ::testing::Test {
    Together() {
        a = ann.me();
        b = bob.me();
        ann.send(ts::AddFriend{.name = "Bob"});
        ann.take<fs::Notice>(notice_of("friend-asked"));
        // Bob asks in return instead of answering. Two requests that meet make a friendship, as
        // the notice confirms.
        bob.send(ts::AddFriend{.name = "Ann"});
        bob.take<fs::Notice>(notice_of("friend-now"));
        ann.send(ts::Invite{.id = b.id});
        // Neither has a group yet, so the invitation creates Ann's and brings its code. Several
        // tests need that code later.
        code = bob.take<fs::Invited>().code;
        bob.send(ts::JoinGroup{.code = code});
        // Both have seen the group of two before the test's body begins.
        ann.group_with(2);
        bob.group_with(2);
    }

    // The first member, so it is there before the games connect and ends after them. Outside a
    // race a seat is held for 600 ms, within one for 3 s; a race starts 5 s after the leader's
    // request.
    Served served{{.seat_hold = 600ms, .race_seat_hold = 3s, .start_lead_seconds = 5.0}};
    Game ann{auth::Dev{.name = "Ann"}};
    Game bob{auth::Dev{.name = "Bob"}};
    Player a;
    Player b;
    std::string code;
};

TEST_F(Together, AnInviteMakesAGroupWhoseRecordFollowsEveryChange) {
    // 15 and 15.0 are sent on purpose: the kinds checked below show that a whole number and a
    // float remain distinct on the way through the server.
    bob.send(ts::SetMember{.state = Value::Object{{"hero", 15}, {"fame", 15.0}, {"ready", true}}});
    // Group messages from before Bob's change carry no state for him and are passed over.
    const Group group = *ann.take<fs::Group>([&](const fs::Group& g) {
                                return g.group && g.group->member(b.id) && !g.group->member(b.id)->state.is_null();
                            })
                             .group;
    EXPECT_EQ(group.code, code);
    EXPECT_EQ(group.leader, a.id);
    const Value& state = group.member(b.id)->state;
    EXPECT_EQ(state["hero"].kind(), Value::Kind::Unsigned);
    EXPECT_EQ(state["fame"].kind(), Value::Kind::Float);

    // Only the leader sets the rules.
    bob.send(ts::SetGroup{.settings = Value::Object{{"bots", 9}}});
    ann.send(ts::SetGroup{.settings = Value::Object{{"bots", 2}}});
    // The first settings that Bob sees have to be Ann's. Had his own been accepted, a group with 9
    // bots could have come first.
    EXPECT_EQ(bob.take<fs::Group>([](const fs::Group& g) { return g.group && !g.group->settings.is_null(); })
                  .group->settings["bots"]
                  .as_u64(),
              2u);
}

TEST_F(Together, RelaysRaceDataFromItsTrueSenderAndChatToEveryone) {
    const LogCapture log;
    ann.send(ts::Game{.data = Value::Object{{"k", "s"}, {"r", Value::Array{}}}});
    // Leaves out messages with sender 0, so that the id compared below comes from a relayed one.
    const auto relayed = bob.take<fs::Game>([](const fs::Game& g) { return g.from != 0; });
    EXPECT_EQ(relayed.from, a.id);
    EXPECT_EQ(relayed.data["k"].as_text(), "s");

    ann.send(ts::Chat{.text = "hallo"});
    // Chat goes back to its sender as well, unlike race data.
    for (Game* game : {&ann, &bob}) {
        const auto line = game->take<fs::Chat>();
        EXPECT_EQ(line.from, a.id);
        EXPECT_EQ(line.text, "hallo");
    }
    // The chat was answered after the race data, which therefore never came back to its sender.
    EXPECT_FALSE(ann.heard<fs::Game>());
    // Race data arrives twenty times a second from every racer, and stays out of the everyday log.
    EXPECT_TRUE(log.contains(R"(sends {"t":"Chat")"));
    EXPECT_FALSE(log.contains(R"(sends {"t":"Game")"));
}

TEST_F(Together, StartsEveryoneAtOneGoTimeAndGivesItAgainToWhoReturns) {
    // Bob is not the leader, so his request has no effect. The setup checked below has "rated",
    // which only Ann sent, and Bob hears of one start only.
    bob.send(ts::Start{.setup = Value::Object{{"v", 1}}});
    ann.send(ts::Start{.setup = Value::Object{{"v", 1}, {"rated", true}}});
    const auto started = ann.take<fs::Started>();
    EXPECT_EQ(bob.take<fs::Started>().at, started.at);
    EXPECT_FALSE(bob.heard<fs::Started>());
    // The lead is 5 s, so more than 2 s should be left even when delivery is slow.
    EXPECT_GT(started.at, unix_now() + 2.0);
    EXPECT_EQ(started.setup["rated"].as_bool(), true);
    ann.take<fs::Group>([](const fs::Group& g) { return g.group && g.group->playing; });

    // A dropped member is announced as away, and keeps the seat longer than outside a race.
    served.services.play().try_again("server-full", "voll");
    served.services.play().cut("Bob");
    // The server tells who is away as race data with a list of player ids.
    ann.take<fs::Game>([&](const fs::Game& g) {
        const auto* away = g.data["players"].as_array();
        return away && away->size() == 1 && (*away)[0].as_u64() == b.id;
    });
    // Longer than the 600 ms outside a race and shorter than the 3 s within one, so a seat that is
    // still there proves that the longer time applied.
    std::this_thread::sleep_for(1s);
    served.services.play().behave();
    // The same go time as before: the returning game joins the running race and does not start a
    // new one.
    EXPECT_EQ(bob.take<fs::Started>().at, started.at);
    EXPECT_EQ(bob.group_with(2)->code, code);

    // So does a game that starts again before its old connection is known to be gone.
    Game bob_again(auth::Dev{.name = "Bob"});
    EXPECT_EQ(bob_again.take<fs::Started>().at, started.at);

    // Another start by the leader is a new race with a later go time.
    ann.send(ts::Start{.setup = Value::Object{{"v", 1}}});
    EXPECT_GT(ann.take<fs::Started>().at, started.at);
}

TEST_F(Together, TellsAGameThatStartsAgainWhoIsStillAway) {
    PlayerId cid_id = 0;
    {
        Game cid(auth::Dev{.name = "Cid"});
        cid_id = cid.me().id;
        cid.send(ts::JoinGroup{.code = code});
        ann.group_with(3);
        ann.send(ts::Start{.setup = Value::Object{{"v", 1}}});
        // Cid leaves at the end of this block, when his game is destroyed. He has heard the start
        // by then, so his seat is held as one within a race.
        cid.take<fs::Started>();
    }
    // Accepts only a list that holds Cid and nobody else.
    const auto only_cid = [&](const fs::Game& g) {
        const auto* away = g.data["players"].as_array();
        return away && away->size() == 1 && (*away)[0].as_u64() == cid_id;
    };
    ann.take<fs::Game>(only_cid);

    // Ann's game starts again before its old connection is known to be gone: nobody's absence changed meanwhile,
    // yet the new game has never heard of it.
    Game ann_again(auth::Dev{.name = "Ann"});
    ann_again.take<fs::Game>(only_cid);
}

TEST_F(Together, GivesUpTheSeatOfWhoDoesNotComeBack) {
    Game cid(auth::Dev{.name = "Cid"});
    cid.me();
    cid.send(ts::JoinGroup{.code = code});
    ann.group_with(3);
    // Unlike try_again, this refusal is final: the client reports it and stops. It is set before
    // the cut so that Cid's first retry already meets it.
    served.services.play().refuse("banned", "gesperrt");
    served.services.play().cut("Cid");
    EXPECT_EQ(cid.take<client_event::Refused>().reason.code, "banned");
    // No race is running, so the seat is given up after 600 ms and the group shrinks to two.
    EXPECT_EQ(ann.group_with(2)->code, code);
}

TEST_F(Together, RanksARaceOnceHoweverOftenItIsReported) {
    ann.send(ts::Start{.setup = Value::Object{{"rated", true}}});
    ann.take<fs::Started>();
    // A report holds the player's own score and the scores seen of the others. Bob's report below
    // agrees with it.
    const ts::Report report{.score = 999'900.0, .seen = {{b.id, 50.0}}};
    ann.send(report);
    ann.send(report);
    bob.send(ts::Report{.score = 50.0, .seen = {{a.id, 999'900.0}}});
    const fs::Ranked ranked = ann.take<fs::Ranked>();
    const auto& first = ranked.results;
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].player.id, a.id);
    // Both begin at 1500. The winner gains 12 and the loser loses the same 12, which gives the
    // 1512 and 1488 found below.
    EXPECT_EQ(first[0].after - first[0].before, 12);
    EXPECT_EQ(first[1].after - first[1].before, -12);
    // The repeated report is answered with the same result and not with a second change of the
    // ratings. Comparing the encoded messages covers all that is sent.
    EXPECT_EQ(encode_from_server(ann.take<fs::Ranked>()), encode_from_server(ranked));
    EXPECT_EQ(encode_from_server(bob.take<fs::Ranked>()), encode_from_server(ranked));
    // The first rating came with the welcome; the next one is the result of the race.
    bob.take<fs::Rating>();
    EXPECT_EQ(bob.take<fs::Rating>().rating.rating, 1488);
    bob.send(ts::GetRanking{.bracket = 2});
    const auto ranking = bob.take<fs::Ranking>();
    ASSERT_EQ(ranking.entries.size(), 2u);
    EXPECT_EQ(ranking.entries[0].player, a);
    EXPECT_EQ(ranking.entries[0].rating, 1512);
    EXPECT_EQ(ranking.mine->place, 2u);
}

TEST_F(Together, RanksAnExactTieInTheGroupsOrderWhoeverReportsFirst) {
    ann.send(ts::Start{.setup = Value::Object{{"rated", true}}});
    ann.take<fs::Started>();
    bob.take<fs::Started>();
    // Both scores are 0 and Ann never reports, so neither the score nor the order of reports can
    // put her first.
    bob.send(ts::Report{.score = 0.0, .seen = {{a.id, 0.0}}});
    // The reference to a member keeps the whole returned message alive until the end of the test.
    const auto& results = bob.take<fs::Ranked>().results;
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].player.id, a.id) << "the leader comes first in the group";
    EXPECT_EQ(results[1].player.id, b.id);
}

TEST_F(Together, KeepsThePlaceOfAGroupThatIsPrivateOutOfTheLobbies) {
    Game cid(auth::Dev{.name = "Cid"});
    cid.me();
    cid.send(ts::ListLobbies{});
    // The group exists already but has no listing, so it does not show up here.
    EXPECT_TRUE(cid.take<fs::Lobbies>().lobbies.empty());
    ann.send(ts::SetPublic{.listing = Listing{.title = "Gipfel", .mode = "Wettkampf@0000abcd", .bracket = 3}});
    ann.group_with(2);
    cid.send(ts::ListLobbies{.mode = "Wettkampf@0000abcd"});
    const auto lobbies = cid.take<fs::Lobbies>().lobbies;
    ASSERT_EQ(lobbies.size(), 1u);
    EXPECT_EQ(lobbies[0].leader, a);
    // Bracket 3 with two members leaves one seat, which Cid takes. Dan then finds the lobby full,
    // although he knows the code.
    EXPECT_EQ(lobbies[0].free, 1u);
    cid.send(ts::JoinLobby{.code = lobbies[0].code});
    EXPECT_EQ(cid.group_with(3)->code, code);
    Game dan(auth::Dev{.name = "Dan"});
    dan.send(ts::JoinLobby{.code = code});
    dan.take<fs::Notice>(notice_of("lobby-full"));
}

TEST(PlayService, MatchesSearchersIntoAPublicGameSearchGroup) {
    // A search that finds nobody ends after 2 s, which the last search of this test waits for.
    Served served{{.search_limit = 2s}};
    Game ann(auth::Dev{.name = "Ann"});
    Game bob(auth::Dev{.name = "Bob"});
    ann.me();
    bob.me();
    ann.send(ts::Search{.mode = "Wettkampf@0000abcd", .brackets = {2, 3}});
    // The count includes the searcher.
    EXPECT_EQ(ann.take<fs::Searching>().search->waiting, 1u);
    // Ann takes brackets 2 and 3, Bob 3 and 4, so 3 is the only one that suits both.
    bob.send(ts::Search{.mode = "Wettkampf@0000abcd", .brackets = {3, 4}});
    const Group group = *bob.group_with(2);
    ASSERT_TRUE(group.listing);
    EXPECT_TRUE(group.listing->title.starts_with("Spielsuche"));
    EXPECT_EQ(group.listing->mode, "Wettkampf@0000abcd");
    EXPECT_EQ(group.listing->bracket, 3u);
    ann.take<fs::Notice>(notice_of("game-found-lobby"));

    // The leader's own listing does not rename the game search.
    ann.send(ts::SetPublic{.listing = Listing{.title = "Meins", .mode = "Wettkampf@0000abcd", .bracket = 3}});
    // Serves as a marker: the server gets it after the listing on the same connection, so a group
    // that has settings already reflects what became of the new title.
    ann.send(ts::SetGroup{.settings = Value::Object{{"bots", 1}}});
    const auto renamed =
        ann.take<fs::Group>([](const fs::Group& g) { return g.group && !g.group->settings.is_null(); });
    EXPECT_EQ(renamed.group->listing->title, group.listing->title);

    Game cid(auth::Dev{.name = "Cid"});
    // No one else searches in this mode, so the time limit is what ends it.
    cid.send(ts::Search{.mode = "Solo@0000abcd", .brackets = {2}});
    cid.take<fs::Notice>(notice_of("search-none"));
}

TEST(PlayService, KeepsBoardsAndSharedTracksAndRefusesGuestsTheirPlaceInThem) {
    Served served;
    Game ann(auth::Dev{.name = "Ann"});
    Game guest(auth::Guest{.key = guest_key('d'), .name = "Gast"});
    const Player a = ann.me();
    ann.send(ts::SubmitTime{.board = "solo-kueste", .course = "c", .seconds = 61.0, .ghost = "run"});
    const auto saved = ann.take<fs::TimeSaved>();
    EXPECT_EQ(saved.place, 1u);
    EXPECT_TRUE(saved.best);
    // A slower run is answered too, but does not count as the best.
    ann.send(ts::SubmitTime{.board = "solo-kueste", .course = "c", .seconds = 70.0});
    EXPECT_FALSE(ann.take<fs::TimeSaved>().best);
    guest.send(ts::SubmitTime{.board = "solo-kueste", .course = "c", .seconds = 50.0});
    EXPECT_EQ(guest.take<fs::TimeSaved>().refused, "guest");

    guest.send(ts::GetBoard{.board = "solo-kueste", .course = "c"});
    const auto board = guest.take<fs::Board>();
    // A single entry of 61.0 shows both that the slower 70.0 did not replace it and that the
    // guest's 50.0 was not entered.
    ASSERT_EQ(board.entries.size(), 1u);
    EXPECT_EQ(board.entries[0].seconds, 61.0);
    EXPECT_TRUE(board.entries[0].ghost);
    // The board only tells that a ghost exists; its data is fetched on its own.
    guest.send(ts::GetGhost{.board = "solo-kueste", .course = "c", .player = a.id});
    EXPECT_EQ(guest.take<fs::Ghost>().data, "run");

    guest.send(ts::UploadTrack{.title = "Mein Weg", .site = "Kueste", .level = "x"});
    guest.take<fs::Notice>(notice_of("guest-no-tracks"));
    // One more than fits on a page of 20, so that a second page is needed.
    for (int number = 0; number < 21; ++number)
        ann.send(ts::UploadTrack{.title = fmt::format("Weg {}", number), .site = "Kueste", .level = "level"});
    const auto saved_track = ann.take<fs::TrackSaved>();
    // Starts at 1 because the first answer was taken above. The guest asks on another connection,
    // so all 21 tracks have to be confirmed before the list is requested.
    for (int number = 1; number < 21; ++number)
        ann.take<fs::TrackSaved>();
    guest.send(ts::ListTracks{.sort = Sort::New});
    const auto page = guest.take<fs::Tracks>();
    EXPECT_EQ(page.tracks.size(), 20u);
    EXPECT_TRUE(page.more);
    guest.send(ts::ListTracks{.sort = Sort::New, .page = 1});
    EXPECT_FALSE(guest.take<fs::Tracks>().more);
    guest.send(ts::GetTrack{.id = saved_track.info.id});
    EXPECT_EQ(guest.take<fs::Track>().level, "level");
    guest.send(ts::DeleteTrack{.id = saved_track.info.id});
    guest.take<fs::Notice>(notice_of("track-not-yours"));
}

TEST(SignInService, SignsInWhoOpensTheStartPageAndKnowsTheTokenOnThePlayService) {
    // Keeps the account that signing in stores away from the credential store of the machine.
    os::keep_credentials_in_memory();
    Served served;
    const LogCapture log;
    const PendingLogin login = PendingLogin::begin("https://halvoria.invalid");
    // As long as nobody has signed in, a poll succeeds without an account; that is no error.
    EXPECT_EQ(poll_login(login), LoginPoll(std::nullopt));
    // Plays the part of the browser. The added parameter names the account that signs in.
    const auto page = net::http_request({.url = login.start_address() + "&as=Kim"});
    ASSERT_TRUE(page);
    EXPECT_THAT(std::string(text_of(page->body)), HasSubstr("Kim#"));
    const auto account = poll_login(login);
    ASSERT_TRUE(account && *account);
    EXPECT_TRUE((*account)->battletag.starts_with("Kim#"));
    // The account is handed out once, so a second poll comes back empty.
    EXPECT_EQ(poll_login(login), LoginPoll(std::nullopt));
    // Whoever knows the state could collect the account, so it must not appear in the log; the
    // same goes for the token below.
    EXPECT_FALSE(log.contains(login.state));

    Game kim(auth::BattleNet{.token = (*account)->access_token});
    EXPECT_EQ(kim.me().name, (*account)->battletag);
    EXPECT_FALSE(log.contains((*account)->access_token));
    served.services.sign_in().expire_tokens();
    Game late(auth::BattleNet{.token = (*account)->access_token});
    // An expired token is told apart from an unknown one, which gets "login-invalid".
    EXPECT_EQ(late.take<client_event::Refused>().reason.code, "login-expired");
    forget_stored_account();
}

/// A chat reader, and what it has heard but not yet looked at.
struct ChatReader {
    template <class Event>
    Event next() {
        for (const Instant until = steady_now() + patience; steady_now() < until;) {
            std::ranges::move(chat.drain(), std::back_inserter(heard));
            for (auto event = heard.begin(); event != heard.end(); ++event) {
                if (auto* found = std::get_if<Event>(&*event)) {
                    Event taken = std::move(*found);
                    // Unlike Game::take, this also drops everything heard before the event, so
                    // events have to be asked for in the order in which they arrive.
                    heard.erase(heard.begin(), event + 1);
                    return taken;
                }
            }
            std::this_thread::sleep_for(2ms);
        }
        throw std::runtime_error("waited in vain");
    }

    TwitchChat chat;
    std::vector<TwitchEvent> heard;
};

TEST(TwitchChatService, LetsAReaderJoinAndHearWhatViewersWrite) {
    Served served;
    const LogCapture log;
    // The space, the hash and the capital letter are deliberate: the channel is still found as
    // "kanal" and "#KANAL" below.
    ChatReader reader{start_twitch_chat(" #Kanal")};
    // The reader has to be in the channel before the viewers write.
    reader.next<TwitchJoined>();
    ASSERT_TRUE(served.services.command("twitch kanal Zu_Schauer !join  bitte"));
    // A line in another channel. Were it delivered, it would turn up between the two lines
    // expected below.
    ASSERT_TRUE(served.services.command("twitch other Niemand !1"));
    ASSERT_TRUE(served.services.command("twitch #KANAL Jo !2"));
    // The name is kept as written, with its lower-case form beside it, and the double space in the
    // text survives.
    EXPECT_EQ(reader.next<TwitchLine>(), (TwitchLine{"Zu_Schauer", "zu_schauer", "!join  bitte"}));
    EXPECT_EQ(reader.next<TwitchLine>(), (TwitchLine{"Jo", "jo", "!2"}));
    EXPECT_TRUE(log.contains("twitch: PASS ***"));
    ASSERT_TRUE(served.services.command("twitch-ping"));
    for (const Instant until = steady_now() + patience; !log.contains("twitch: PONG") && steady_now() < until;)
        std::this_thread::sleep_for(2ms);
    EXPECT_TRUE(log.contains("twitch: PONG :tmi.twitch.tv"));
}

TEST(ServeControl, TakesFaultsByCommandAndRefusesWhatItDoesNotKnow) {
    Served served;
    // Unknown words, missing or surplus arguments and numbers that are none: each has to be
    // refused, not half carried out.
    for (const std::string_view line : {"nonsense", "http /x", "http /x many", "twitch kanal niemand", "stall now",
                                        "cut a b", "refuse", "oversize ann 10", "oversize @ann many"})
        EXPECT_FALSE(served.services.command(line)) << line;
    EXPECT_TRUE(served.services.command("  "));

    os::keep_credentials_in_memory();
    const PendingLogin login = PendingLogin::begin("https://halvoria.invalid");
    // The fault applies to one path and stays until "behave" clears it, which the successful poll
    // below depends on.
    ASSERT_TRUE(served.services.command("http /auth/poll 403"));
    EXPECT_EQ(poll_login(login).error(), login_other_network_text);
    ASSERT_TRUE(served.services.command("behave"));
    // Completes the waiting sign-in without a visit to the start page.
    ASSERT_TRUE(served.services.command("sign-in-all Lou"));
    EXPECT_TRUE(poll_login(login).value()->battletag.starts_with("Lou#"));
    forget_stored_account();

    Game ann(auth::Dev{.name = "Ann"});
    ann.me();
    ASSERT_TRUE(served.services.command(R"(raw @ann {"t":"Notice","text":"roh 1"})"));
    // Without a name in front, the text goes to everyone. The game has to survive what it cannot
    // parse: the notice after it still arrives.
    ASSERT_TRUE(served.services.command("raw not json"));
    ASSERT_TRUE(served.services.command("oversize @Ann 5000"));
    EXPECT_EQ(ann.take<fs::Notice>().text, "roh 1");
    // The 5000 bytes are those of the whole message. The wrapping takes 24 of them, which leaves
    // 4976 for the text.
    EXPECT_EQ(ann.take<fs::Notice>().text.size(), 5000u - std::string_view(R"({"t":"Notice","text":""})").size());
    // A game that connects while the service is stalled is let go when it behaves again, and then welcomed.
    ASSERT_TRUE(served.services.command("stall"));
    {
        const LogCapture log;
        Game bea(auth::Dev{.name = "Bea"});
        // Waits until the log shows the connection held up, otherwise "behave" could come before
        // Bea's game has met the stall.
        for (const Instant until = steady_now() + patience; !log.contains("waits unanswered") && steady_now() < until;)
            std::this_thread::sleep_for(2ms);
        ASSERT_TRUE(served.services.command("behave"));
        // Let go by breaking the connection: a close, or a reset where the game's own bytes were still unread.
        EXPECT_THAT(bea.take<client_event::Lost>().reason.code, AnyOf("closed", "network"));
        EXPECT_EQ(bea.me().name.substr(0, 4), "Bea#");
    }
    // The reason is set before the cut, so that the very next greeting is turned away with it.
    // Without a name, "cut" ends all connections.
    ASSERT_TRUE(served.services.command("try-again server-full Der Server ist voll"));
    ASSERT_TRUE(served.services.command("cut"));
    // The cut itself ends the connection with a close or, on a busy machine, a reset; the next greeting is told why.
    const Reason lost = ann.take<client_event::Lost>(
                               [](const auto& l) { return l.reason.code != "closed" && l.reason.code != "network"; })
                            .reason;
    EXPECT_EQ(lost, (Reason{.code = "server-full", .text = "Der Server ist voll"}));
}

std::string fetched(const std::string& url, std::optional<net::ByteRange> range = {}) {
    const auto answer = net::http_request({.url = url, .range = range});
    // A failure becomes text as well, so that a test can compare an expected status like any other
    // answer.
    return answer ? std::string(text_of(answer->body)) : fmt::format("HTTP {}", answer.error().status);
}

TEST(ServedFiles, StayInsideTheirFolder) {
    const TempFolder root;
    root.write("tpr/wow/a", "a");
    root.write("b", "b");
    EXPECT_EQ(file_below(root.path(), "/tpr/wow/a"), root / "tpr" / "wow" / "a");
    EXPECT_EQ(file_below(root.path(), "b"), root / "b");
    // Covers steps upwards, a dot segment, an empty segment, a folder instead of a file,
    // backslashes, a drive letter and no name at all. The file "b" exists, so the first path would
    // find something if ".." were followed.
    for (const std::string_view path :
         {"/tpr/wow/../../b", "/tpr/./wow/a", "/..", "//b", "/tpr/wow", "/tpr\\wow\\a", "/c:b", "", "/"})
        EXPECT_FALSE(file_below(root.path(), path)) << path;
}

TEST(StandinServe, ServesTheInstallationsFilesToTheContentClient) {
    Served served;
    const InstallPaths paths(testing::installation_dir());
    const auto manifest = cdn::Manifest::parse(fetched("https://halvoria.invalid/cdn-manifest.toml")).value();
    const cdn::Cdn cdn = cdn::Cdn::for_region("eu", "wow").value();
    EXPECT_EQ(cdn.path, "tpr/wow");
    EXPECT_THAT(cdn.fetch_config(manifest.build_config).value(), HasSubstr("encoding = "));

    // Starts empty, so that everything has to come from the server.
    const TempFolder cache;
    const cdn::CdnSource source(manifest, cdn, cache.path());
    std::atomic<std::uint64_t> progress = 0;
    const std::atomic<bool> cancel = false;
    source.prefetch(progress, cancel);
    // Files outside the archives are fetched one by one; the count of missing bytes below covers
    // the whole manifest.
    for (const cdn::ManifestFile& file : manifest.files) {
        if (file.archive.empty()) {
            EXPECT_TRUE(source.fetch(*cdn::parse_key(file.ekey))) << file.ekey;
        }
    }
    EXPECT_EQ(source.missing_bytes(), 0u);

    // Relies on the installation having at least one file in an archive.
    const cdn::ManifestFile& archived =
        *std::ranges::find_if(manifest.files, [](const auto& f) { return !f.archive.empty(); });
    // The first two pairs of characters of an archive's name are its folders: "abcdef" would lie
    // under ab/cd/abcdef.
    const std::string archive_url =
        fmt::format("https://level3.blizzard.com/tpr/wow/data/{}/{}/{}", archived.archive.substr(0, 2),
                    archived.archive.substr(2, 2), archived.archive);
    EXPECT_EQ(fetched(archive_url, net::ByteRange{archived.offset, archived.encoded_size}).size(),
              archived.encoded_size);
    // An offset of 2^40 lies far behind the end of the archive, so the range cannot be satisfied.
    EXPECT_EQ(fetched(archive_url, net::ByteRange{1ull << 40, 1}), "HTTP 416");
    EXPECT_EQ(fetched("https://us.cdn.blizzard.com/tpr/wow/../../home/keys.txt"), "HTTP 404");
    // The repair of an installation asks without TLS.
    EXPECT_EQ(
        fetched(fmt::format("http://level3.blizzard.com/tpr/wow/config/{}/{}/{}", manifest.build_config.substr(0, 2),
                            manifest.build_config.substr(2, 2), manifest.build_config)),
        cdn.fetch_config(manifest.build_config).value());
}

TEST(StandinServe, ServesTheCommunityFilesAndTheWebHost) {
    Served served;
    const InstallPaths paths(testing::installation_dir());
    const TempFolder home;
    casc::StorageSettings settings{.listfile = home / "listfile.csv", .dbd_dir = home / "definitions"};
    community::DownloadProgress progress;
    ASSERT_TRUE(community::download_community_data(settings, progress));
    // The listfile is compared byte by byte, the definitions only by their number.
    EXPECT_EQ(read_file(settings.listfile).value(), read_file(paths.listfile).value());
    EXPECT_EQ(list_folder(settings.dbd_dir).value().size(), list_folder(paths.definitions).value().size());

    EXPECT_EQ(fetched("https://halvoria.invalid/shots/kristallsee.jpg"),
              text_of(read_file(paths.web / "shots" / "kristallsee.jpg").value()));
    EXPECT_TRUE(cdn::RemoteConfig::fetch("https://halvoria.invalid/").cdn_enabled);

    const std::string report = R"({"game":"halvor","text":"crash"})";
    const auto sent = net::http_request({.url = "https://halvoria.invalid/api/feedback",
                                         .headers = {"Content-Type: application/json"},
                                         .body = to_bytes(report)});
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->status, 200);
    // An unfinished JSON text is turned away, and the list below shows that it was not kept.
    EXPECT_EQ(net::http_request({.url = "https://halvoria.invalid/api/feedback", .body = to_bytes("{")}).error().status,
              400);
    EXPECT_THAT(served.services.web().reports(), ElementsAre(report));
}

TEST(StandinServe, PublishesASignedReleaseOnTheUpdateChannel) {
    Served served;
    const std::string channel = "https://halvoria.invalid/vavo-5b2e7a0d41f3/";
    EXPECT_EQ(fetched(channel + "update.json"), "HTTP 404");
    const TempFolder folder;
    const Path program = folder.write("halvoria", "the new program");
    // Lies in a subfolder, to show that only the file name counts for the place beside the
    // program.
    const Path library = folder.write("sound/OpenAL32.dll", "its sound");
    ASSERT_TRUE(
        served.services.command(fmt::format("release {} 1.0.1 1900000000 {}", path_text(program), path_text(library))));

    const Value note = parse_json(fetched(channel + "update.json")).value();
    const std::string payload(note["payload"].as_text().value());
    // The signature covers the exact bytes of the payload text. It is therefore checked against
    // that text and not against a parsed and rewritten form.
    const auto signature = from_base64(note["signature"].as_text().value()).value();
    EXPECT_TRUE(ed25519_verify(served.services.web().release_key(), bytes_of(payload), signature));
    const Value release = parse_json(payload).value();
    EXPECT_EQ(release["app"].as_text(), "halvoria-beta");
    EXPECT_EQ(release["release"].as_u64(), 1'900'000'000u);
    EXPECT_EQ(release["version"].as_text(), "1.0.1");
    // The note names the file relative to the channel's address. Size and digest below are
    // compared with what was really downloaded.
    const std::string file = fetched(channel + std::string(release["file"].as_text().value()));
    EXPECT_EQ(file, "the new program");
    EXPECT_EQ(release["size"].as_u64(), file.size());
    EXPECT_EQ(release["sha256"].as_text(), to_hex(sha256(bytes_of(file))));

    // The library goes beside the program under its own name, from a path of the release's own.
    const auto* libraries = release["libraries"].as_array();
    ASSERT_TRUE(libraries && libraries->size() == 1);
    const Value& listed = libraries->front();
    const std::string library_path(listed["file"].as_text().value());
    EXPECT_TRUE(library_path.ends_with("/OpenAL32.dll")) << library_path;
    EXPECT_EQ(fetched(channel + library_path), "its sound");
    EXPECT_EQ(listed["size"].as_u64(), 9u);
    EXPECT_EQ(listed["sha256"].as_text(), to_hex(sha256(bytes_of("its sound"))));
    // A library that cannot be read makes the whole command fail.
    EXPECT_FALSE(served.services.command(
        fmt::format("release {} 1.0.2 1900000001 {}", path_text(program), path_text(folder / "absent.dll"))));
}

TEST(StandinServeProgram, PrintsWhereItServesThenReadyAndEndsWhenInterrupted) {
    // The interrupt comes after 2 s, so the program has to be ready by then.
    const auto run =
        os::run_process({.program = "timeout",
                         .arguments = {"-s", "INT", "2", path_text(testing::program_dir() / "halvoria-standin"),
                                       "serve", path_text(testing::installation_dir())}})
            .value();
    const auto lines = split(run.output, '\n');
    // Three lines, and the empty rest after the last line break.
    ASSERT_EQ(lines.size(), 4u) << run.output;
    EXPECT_THAT(std::string(lines[0]),
                ::testing::MatchesRegex("VELDRA_CONNECT_TO=443=127\\.0\\.0\\.1:[0-9]+ 80=127\\.0\\.0\\.1:[0-9]+"));
    const auto trust = strip_prefix(lines[1], "SSL_CERT_FILE=");
    ASSERT_TRUE(trust);
    // The certificate file is gone after the interrupt, which shows that the program cleaned up on
    // its way out.
    EXPECT_FALSE(std::filesystem::exists(path_from_text(*trust)));
    EXPECT_EQ(lines[2], "ready");
}

} // namespace
} // namespace standin
