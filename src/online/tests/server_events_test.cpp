/*
 * Feeds server messages and connection events into `Online` and checks the changed state, the
 * notices for the player and the effects handed on to the game. The tests of single events call
 * `apply_event` directly, without a network, and let time pass through `age_online_state`. The
 * system tests at the end run the whole plugin against a loopback service. There the connection
 * works at its own pace, so they keep updating the app until a condition holds.
 */
#include "online/server_events.hpp"

#include "base/i18n.hpp"
#include "online/net_version.hpp"
#include "online/plugin.hpp"
#include "online/tests/play_service.hpp"
#include "veldra-base/os/credentials.hpp"
#include "veldra-base/records/json.hpp"
#include "veldra-base/testing/scoped_env.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

namespace halvoria::online {
namespace {

using testing::eventually;
using testing::of_kind;
using testing::PlayService;

// The player whom `welcomed` signs in, so results and chat lines with id 7 count as the own ones
// and those of `bo` as another's.
const Player ann{.id = 7, .name = "Ann#1234"};
const Player bo{.id = 8, .name = "Bo#42"};

/// Applies server messages in order, as one frame does.
ServerEffects apply(Online& online, std::initializer_list<FromServer> messages) {
    // One collector serves the whole batch, so the effects of several messages add up in their
    // order.
    ServerEffects effects;
    for (const FromServer& message : messages)
        apply_event(online, message, effects);
    return effects;
}

Online welcomed() {
    Online online;
    ServerEffects effects;
    apply_event(online, client_event::Welcome{ann}, effects);
    // Drops whatever the welcome itself had to say, so that tests compare only the notices of
    // their own messages.
    online.notices.clear();
    return online;
}

std::vector<std::string> notice_texts(const Online& online) {
    std::vector<std::string> texts;
    texts.reserve(online.notices.size());
    for (const Notice& notice : online.notices)
        texts.push_back(notice.text);
    return texts;
}

TEST(ServerEvents, ARankedRaceTellsTheOwnChangeAndEndsTheReport) {
    struct Case {
        std::int32_t after;
        std::string change;
    };
    // All three start from 1000, so 990 gives "-10" and 1012 gives "+12". The sign is written even
    // for no change.
    for (const Case& c : {Case{1000, "+0"}, Case{990, "-10"}, Case{1012, "+12"}}) {
        Online online = welcomed();
        online.report = RaceReport{.score = 3.0};
        (void)apply(online, {from_server::Ranked{{{.player = bo, .place = 0, .before = 900, .after = 920},
                                                  {.player = ann, .place = 1, .before = 1000, .after = c.after}}}});
        EXPECT_FALSE(online.report);
        // Places count from 0 on the wire and from 1 for the player: place 1 among two results is
        // told as 2 of 2.
        EXPECT_EQ(notice_texts(online),
                  std::vector{
                      translate("online-ranked", {{"fame", c.after}, {"change", c.change}, {"place", 2}, {"of", 2}})});
    }
    Online online = welcomed();
    // A ranking without the own player gives no notice but still ends the report, or it would be
    // sent again after the next welcome. The results are put in order of place, so player 9 leads
    // although listed second.
    online.report = RaceReport{};
    (void)apply(online, {from_server::Ranked{{{.player = bo, .place = 1}, {.player = Player{.id = 9}, .place = 0}}}});
    ASSERT_TRUE(online.results);
    EXPECT_EQ(online.results->front().player.id, 9u);
    EXPECT_FALSE(online.report);
    EXPECT_TRUE(online.notices.empty());
}

// The server sends the whole list of friends each time, so only a request that was not there
// before is told. The same list twice gives one notice.
TEST(ServerEvents, FriendRequestsInvitationsAndNoticesAreToldOnce) {
    Online online = welcomed();
    const auto effects =
        apply(online, {from_server::Friends{.incoming = {bo}}, from_server::Friends{.incoming = {bo}},
                       from_server::Invited{.by = bo, .code = "AAA"}, from_server::Invited{.by = bo, .code = "BBB"},
                       from_server::Notice{.text = "Eigener Text", .code = "no-such-code", .args = {}}});
    EXPECT_EQ(notice_texts(online),
              (std::vector{translate("online-friend-request", {{"name", "Bo#42"}}),
                           translate("online-invited", {{"name", "Bo#42"}}),
                           translate("online-invited", {{"name", "Bo#42"}}), std::string("Eigener Text")}));
    // Both invitations by the same player are told, but the later one replaces the earlier, so
    // only the code "BBB" can still be used.
    ASSERT_EQ(online.invites.size(), 1u);
    EXPECT_EQ(online.invites[0].code, "BBB");
    EXPECT_EQ(effects.sounds, (std::vector{invitation_sound_kit, invitation_sound_kit, notice_sound_kit}));
}

// Of the lines "0" to "40" the first one drops out, which leaves "1" to "40".
TEST(ServerEvents, ChatKeepsTheNewestFortyLinesAndNothingOfTheMuted) {
    Online online = welcomed();
    online.muted = {8};
    for (int line = 0; line < 41; ++line)
        (void)apply(online, {from_server::Chat{.from = 7, .name = "Ann#1234", .text = std::to_string(line)}});
    (void)apply(online, {from_server::Chat{.from = 8, .name = "Bo#42", .text = "muted"}});
    ASSERT_EQ(online.chat.size(), 40u);
    EXPECT_EQ(online.chat.front().text, "1");
    EXPECT_EQ(online.chat.back().text, "40");
    // The number after "#" is cut from the name shown.
    EXPECT_EQ(online.chat.back().name, "Ann");
    EXPECT_TRUE(online.chat.back().mine);
    // Counts accepted lines, including the one that has dropped out since, but not the muted one.
    // It goes on rising when the list is full and its size no longer changes.
    EXPECT_EQ(online.chat_count, 41u);
}

TEST(ServerEvents, CachesBoardsGhostsAndLobbiesOfThisBuild) {
    Online online = welcomed();
    // Times of earlier requests, which hold back new ones. Those for "endlos" must go, so that its
    // board can be asked for again at once, while "endlos-2" keeps its own: matching on "b:endlos"
    // without the colon would remove both.
    online.sent_at = {{"b:endlos:c1", 1.0}, {"b:endlos-2:c1", 1.0}, {"r:3", 1.0}};
    const std::string tag = version_tag("");
    (void)apply(online,
                {from_server::Board{.board = "endlos", .course = "c1"},
                 from_server::Board{.board = "endlos", .course = "c2"}, from_server::Ranking{.bracket = 3},
                 from_server::TimeSaved{.board = "endlos", .place = 3, .best = true},
                 from_server::Ghost{.board = "endlos", .player = 1, .data = std::string(longest_ghost, 'g')},
                 from_server::Ghost{.board = "endlos", .player = 2, .data = std::string(longest_ghost + 1, 'g')},
                 from_server::Lobbies{{{.code = "OLD", .listing = {.mode = "Wettkampf@0badf00d"}},
                                       {.code = "OWN", .listing = {.mode = "Wettkampf" + tag}},
                                       {.code = "BARE", .listing = {.mode = "Wettkampf"}}}}});
    // Two boards and one ranking make three answers, yet one board is cached, because the course
    // "c2" took the place of "c1" under the same name.
    EXPECT_EQ(online.board_count, 3u);
    EXPECT_EQ(online.boards.size(), 1u);
    EXPECT_NE(online.board("endlos", "c2"), nullptr);
    EXPECT_EQ((std::map<std::string, double>{{"b:endlos-2:c1", 1.0}, {"r:3", 1.0}}), online.sent_at);
    ASSERT_TRUE(online.time_saved);
    EXPECT_EQ(online.time_saved->place, 3u);
    // A ghost of exactly the longest length is kept. One byte more and the entry stays empty,
    // which marks the ghost as missing and stops further requests for it.
    EXPECT_TRUE(online.ghosts.at({"endlos", 1}));
    EXPECT_FALSE(online.ghosts.at({"endlos", 2}));
    // A lobby with another version's tag is left out, and so is one with no tag at all.
    ASSERT_EQ(online.lobbies.size(), 1u);
    EXPECT_EQ(online.lobbies[0].code, "OWN");
}

TEST(ServerEvents, RaceDataGoesToTheGroupRaceAndAwayListsStayHere) {
    Online online = welcomed();
    const auto data = [](std::string_view json) { return parse_json(json).value(); };
    const auto effects =
        apply(online, {from_server::Game{.from = 8, .data = data(R"({"k":"Away","players":[3,-1,"x",5,2.0]})")},
                       from_server::Game{.from = 8, .data = data(R"({"k":"s","r":[]})")},
                       from_server::Game{.from = 9, .data = data(R"(["Away"])")},
                       from_server::Started{.setup = data(R"({"rated":true})"), .at = 1.8e9}});
    // Bad entries are skipped one by one: -1, "x" and 2.0 are no player ids, while 3 and 5 stay.
    // Race messages, by contrast, are refused whole.
    EXPECT_EQ(online.away, (std::vector<PlayerId>{3, 5}));
    // Only the object form of "Away" is kept here. The array ["Away"] is passed on like any other
    // race data, which makes two messages.
    ASSERT_EQ(effects.messages.size(), 2u);
    EXPECT_EQ(effects.messages[0].from, 8u);
    EXPECT_EQ(effects.messages[0].data, data(R"({"k":"s","r":[]})"));
    ASSERT_EQ(effects.starts.size(), 1u);
    EXPECT_EQ(effects.starts[0].at, 1.8e9);
}

TEST(ServerEvents, ALostConnectionHoldsTheSeatForAMinuteOrFiveInARace) {
    for (const bool racing : {false, true}) {
        Online online = welcomed();
        (void)apply(online, {from_server::Group{Group{.code = "ABC", .playing = racing}}});
        ServerEffects effects;
        apply_event(online, client_event::Lost{{.code = "closed", .text = "weg", .args = {}}}, effects);
        const float limit = racing ? 300.0f : 60.0f;
        // After exactly 60 or 300 seconds the seat is still held; the half second that follows
        // gives it up.
        for (float waited = 0.0f; waited < limit; waited += 1.0f)
            age_online_state(online, 0.0, 1.0f);
        EXPECT_TRUE(online.group);
        age_online_state(online, 0.0, 0.5f);
        EXPECT_FALSE(online.group);
        // Notices last 8 seconds, so the last one is the only one left.
        EXPECT_EQ(notice_texts(online), std::vector{translate("online-place-lost")});
        // The loss has been told already, so coming back to an empty group must not add a second
        // notice.
        apply_event(online, client_event::Welcome{ann}, effects);
        (void)apply(online, {from_server::Group{std::nullopt}});
        EXPECT_EQ(online.notices.size(), 1u);
    }
}

TEST(ServerEvents, BackWithinTheLimitTellsWhetherTheSeatWasKept) {
    for (const bool kept : {true, false}) {
        Online online = welcomed();
        (void)apply(online, {from_server::Group{Group{.code = "ABC"}}});
        online.chat = {{.text = "hallo"}};
        ServerEffects effects;
        apply_event(online, client_event::Lost{{.code = "closed", .text = "weg", .args = {}}}, effects);
        EXPECT_EQ(online.status, OnlineStatus::Lost);
        // The welcome restores the status but does not settle the seat. Only the group message
        // after it tells whether the seat was kept, and the notice waits for that.
        apply_event(online, client_event::Welcome{ann}, effects);
        EXPECT_EQ(online.status, OnlineStatus::Online);
        (void)apply(online, {from_server::Group{kept ? std::optional(Group{.code = "ABC"}) : std::nullopt}});
        EXPECT_EQ(notice_texts(online),
                  std::vector{translate(kept ? "online-back-in-group" : "online-back-place-gone")});
        // The chat belongs to the group: it survives the gap with the seat and goes when the seat
        // is gone.
        EXPECT_EQ(online.chat.empty(), !kept);
    }
}

TEST(ServerEvents, NoticesFadeAfterEightSeconds) {
    Online online;
    online.notify("a");
    age_online_state(online, 1.0, 7.9f);
    online.notify("b");
    // "a" reaches 7.9 + 0.1 = 8 seconds and goes, while "b" has aged only 0.1. The second argument
    // becomes `now` as it is, and only the third ages the notices.
    age_online_state(online, 2.0, 0.1f);
    EXPECT_EQ(notice_texts(online), std::vector<std::string>{"b"});
    EXPECT_EQ(online.now, 2.0);
}

/// A refusal, with a stored sign-in kept in memory.
struct Refusal : ::testing::Test {
    Refusal() {
        // Comes before the write, so that the user's own credentials are not touched.
        os::keep_credentials_in_memory();
        const std::string account = fmt::format(
            R"({{"account_id":5,"battletag":"Ann#1234","access_token":"t","expires_at":{}}})", unix_seconds() + 3600);
        // Expected, not asserted, since GoogleTest allows no fatal assertion in a constructor.
        EXPECT_TRUE(os::write_credential({.service = "Veldra", .user = "battlenet"}, account));
    }
    ~Refusal() override { forget_stored_account(); }

    // Refuses a player who has a group and an away list, and checks what holds for every code used
    // here: both are gone afterwards and no client is left.
    Online refused(std::string code, bool developer = false) {
        Online online = welcomed();
        online.dev_identity = developer;
        online.kept_battletag = "Ann#1234";
        online.group = Group{.code = "ABC"};
        online.away = {3};
        ServerEffects effects;
        apply_event(online, client_event::Refused{{.code = std::move(code), .text = "Nein", .args = {}}}, effects);
        EXPECT_FALSE(online.group || online.client);
        EXPECT_TRUE(online.away.empty());
        return online;
    }
};

TEST_F(Refusal, AnInvalidSignInIsForgottenAndOtherCodesShowInTheStatus) {
    // A developer's refusal says nothing about the stored account, so the account and the kept
    // name stay. This case must run before the next one, which deletes the account that both
    // share.
    Online developer = refused("login-invalid", true);
    EXPECT_TRUE(load_stored_account());
    EXPECT_EQ(developer.status, OnlineStatus::LoggedOut);
    EXPECT_EQ(developer.kept_battletag, "Ann#1234");

    Online invalid = refused("login-invalid");
    EXPECT_FALSE(load_stored_account());
    EXPECT_FALSE(invalid.kept_battletag) << "nobody is welcomed by the forgotten sign-in's name";
    EXPECT_EQ(invalid.status, OnlineStatus::LoggedOut);
    EXPECT_EQ(notice_texts(invalid), std::vector{server_text("login-invalid", "Nein")});

    // A ban shows in the status and as a notice; "update-needed" shows in the status alone.
    Online banned = refused("banned");
    EXPECT_EQ(banned.status, OnlineStatus::Refused);
    EXPECT_EQ(banned.status.reason.code, "banned");
    EXPECT_EQ(banned.notices.size(), 1u);

    Online other = refused("update-needed");
    EXPECT_EQ(other.status, OnlineStatus::Refused);
    EXPECT_TRUE(other.notices.empty());
}

// The report stays in `Online` and goes out again after each welcome, since a lost connection
// leaves open whether the server ever got it. Only a ranking ends that.
TEST(ServerEventsSystem, AReportGoesOutAfterEveryWelcomeUntilItIsRanked) {
    PlayService service;
    // Set before the app is built, so that the plugin finds the address and the name when it
    // starts.
    const ScopedEnv play("HALVORIA_ONLINE", std::string(testing::play_url));
    const ScopedEnv name("HALVORIA_DEV_NAME", "ann");
    App app;
    app.add_plugin<OnlinePlugin>();
    app.world().edit_resource<Online>().report = RaceReport{.score = 4.0, .seen = {{.id = 8, .score = 2.0}}};
    // Counts over all connections, because the service keeps what it heard. A value of 2 means one
    // report on each of the first two connections.
    const auto reports = [&] { return of_kind<to_server::Report>(service.requests()).size(); };
    // Updates the app before each look, since what arrives from the service reaches the resource
    // only through the app's systems.
    const auto run_until = [&](const std::function<bool()>& done) {
        return eventually([&] {
            app.update();
            return done();
        });
    };
    const auto status_is = [&](OnlineStatus::Kind kind) {
        // `kind` is captured by value because the lambda outlives this call, whose parameter would
        // be gone by then.
        return [&app, kind] { return app.world().resource<Online>().status == kind; };
    };
    ASSERT_TRUE(run_until([&] { return reports() == 1; }));
    EXPECT_EQ(app.world().resource<Online>().status, OnlineStatus::Online);
    service.hang_up();
    ASSERT_TRUE(run_until(status_is(OnlineStatus::Lost)));
    ASSERT_TRUE(run_until([&] { return reports() == 2; }));
    // Even a ranking without results ends the report.
    service.tell(R"({"t":"Ranked","results":[]})");
    ASSERT_TRUE(run_until([&] { return !app.world().resource<Online>().report; }));
    service.hang_up();
    // The loss has to be seen first. Otherwise the wait for Online below would succeed at once on
    // the status of the old connection.
    ASSERT_TRUE(run_until(status_is(OnlineStatus::Lost)));
    ASSERT_TRUE(run_until(status_is(OnlineStatus::Online)));
    (void)service.requests_until_mark(*app.world().resource<Online>().client);
    // The mark sent just before shows that everything the client sent earlier has been heard, so a
    // third report would be counted here.
    EXPECT_EQ(reports(), 2u);
}

/// What an update system of the group race would have read.
struct SeenStarts {
    std::size_t count = 0;
};

// Runs as an ordinary system in `Update` and shows whether a start taken in by the plugin can
// still be read at that stage.
void count_starts(MessageReader<NetStart> starts, SeenStarts& seen) {
    for (const NetStart& start : starts.read()) {
        (void)start;
        ++seen.count;
    }
}

TEST(ServerEventsSystem, AStartReachesTheUpdateStageAndAnEarlierResourceStays) {
    PlayService service;
    // The service calls this after its own reply to "Hello", so the start follows the welcome on
    // the same connection.
    service.answer = [](const standin::PeerHandle& peer, const std::string& text) {
        if (text.starts_with(R"({"t":"Hello")")) peer->send_text(R"({"t":"Started","setup":{},"at":5.0})");
    };
    const ScopedEnv play("HALVORIA_ONLINE", std::string(testing::play_url));
    const ScopedEnv name("HALVORIA_DEV_NAME", "ann");
    App app;
    // The resource exists before the plugin is added. The plugin must take it over and not put a
    // new one in its place, which the season shows at the end.
    Online early;
    early.season = "kept";
    app.insert_resource(std::move(early));
    app.init_resource<SeenStarts>();
    app.add_plugin<OnlinePlugin>();
    app.add(Update, count_starts);
    ASSERT_TRUE(eventually([&] {
        app.update();
        return app.world().resource<SeenStarts>().count > 0;
    }));
    // Polling stops at the first update that shows a start, so a count of 2 would mean that one
    // start was delivered twice.
    EXPECT_EQ(app.world().resource<SeenStarts>().count, 1u);
    EXPECT_EQ(app.world().resource<Online>().season, "kept");
}

} // namespace
} // namespace halvoria::online
