/*
 * Runs online_dev_switches as the only system added to a small app and checks what its environment
 * switches cause. The tests set switches with ScopedEnv, update the app, and write into the Online
 * resource by hand what a server would have answered in between. Requests are then read back from
 * the PlayService and counted, while the test of the group start counts UI actions instead.
 */
#include "online/dev_switches.hpp"

#include "online/net_version.hpp"
#include "online/tests/play_service.hpp"
#include "veldra-base/testing/log_capture.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-base/testing/temp_folder.hpp"

#include <gtest/gtest.h>

namespace halvoria::online {
namespace {

using testing::of_kind;
using testing::PlayService;

/// One game, online on a loopback service, whose switches run frame by frame.
struct DevSwitches : ::testing::Test {
    DevSwitches() {
        app.init_state(Phase::Title);
        app.init_resource<UiActions>();
        Online online;
        online.status = OnlineStatus::Online;
        online.me = Player{.id = 7, .name = "Ann#1234"};
        online.client =
            connect_client(std::string(testing::play_url), "halvoria", auth::Dev{.name = "ann"}, testing::quick_timing);
        app.insert_resource(std::move(online));
        app.add(Update, online_dev_switches);
    }

    Online& online() { return app.world().edit_resource<Online>(); }

    std::vector<ToServer> sent() {
        auto requests = service.requests_until_mark(*online().client);
        // Hello is left out, so that the counts in the tests hold only what the switches sent.
        std::erase_if(requests, [](const ToServer& r) { return std::holds_alternative<to_server::Hello>(r); });
        return requests;
    }

    // Declared before app, so it exists when the constructor connects and is destroyed only after
    // the app that holds the client.
    PlayService service;
    App app;
};

TEST_F(DevSwitches, InviteAsksOnceThenInvitesTheFirstFriendWhoseNameBeginsSo) {
    const ScopedEnv invite("HALVORIA_DEV_INVITE", "bo");
    const ScopedEnv publish("HALVORIA_DEV_PUBLIC", "3");
    const ScopedEnv search("HALVORIA_DEV_SEARCH", "3");
    // "Abolt#1" has the letters but not at its start, "BOLT#2" matches in spite of its capitals,
    // and "Bob#3" would match too but comes later.
    online().friends = {Friend{.player = {.id = 20, .name = "Abolt#1"}}, Friend{.player = {.id = 21, .name = "BOLT#2"}},
                        Friend{.player = {.id = 22, .name = "Bob#3"}}};
    app.update(3);
    const auto requests = sent();
    ASSERT_EQ(of_kind<to_server::AddFriend>(requests).size(), 1u);
    EXPECT_EQ(of_kind<to_server::AddFriend>(requests)[0].name, "bo");
    const auto invited = of_kind<to_server::Invite>(requests);
    ASSERT_EQ(invited.size(), 1u);
    EXPECT_EQ(invited[0].id, 21u);
    // The shared flag is set by the friend request, so neither a lobby nor a search goes out.
    EXPECT_EQ(requests.size(), 2u);
    // The invitation also sets up a group on this side, led by the player's own id, 7.
    ASSERT_TRUE(online().group);
    EXPECT_EQ(online().group->leader, 7u);
}

TEST_F(DevSwitches, PublishTakesOnlyAnUnsignedNumberAndSearchDropsWhatIsNone) {
    struct Case {
        const char* publish;
        std::optional<std::uint32_t> bracket;
    };
    // A plus sign is taken as part of the number, while a minus sign or a trailing letter spoils
    // it. In those two cases nothing is published, and the search gets its turn.
    for (const Case& c : {Case{"+3", 3}, Case{"-3", std::nullopt}, Case{"3a", std::nullopt}}) {
        // Each case has an App and a client of its own, so a request sent in one case cannot keep
        // the next one quiet.
        App game;
        game.init_state(Phase::Title).init_resource<UiActions>();
        Online online;
        online.status = OnlineStatus::Online;
        online.client =
            connect_client(std::string(testing::play_url), "halvoria", auth::Dev{.name = "a"}, testing::quick_timing);
        game.insert_resource(std::move(online));
        game.add(Update, online_dev_switches);
        const ScopedEnv publish("HALVORIA_DEV_PUBLIC", c.publish);
        const ScopedEnv search("HALVORIA_DEV_SEARCH", " 2, x ,4 ");
        game.update(2);
        service.forget();
        const auto requests = service.requests_until_mark(*game.world().resource<Online>().client);
        const auto published = of_kind<to_server::SetPublic>(requests);
        const auto searches = of_kind<to_server::Search>(requests);
        if (c.bracket) {
            ASSERT_EQ(published.size(), 1u) << c.publish;
            EXPECT_EQ(published[0].listing->bracket, *c.bracket);
            EXPECT_EQ(published[0].listing->mode, version_tag("Wettkampf"));
            // The search switch is set here as well, but the publish has used up the turn that the
            // two share.
            EXPECT_TRUE(searches.empty());
        } else {
            EXPECT_TRUE(published.empty()) << c.publish;
            ASSERT_EQ(searches.size(), 1u) << c.publish;
            EXPECT_EQ(searches[0].brackets, (std::vector<std::uint32_t>{2, 4}));
            EXPECT_EQ(searches[0].mode, version_tag("Wettkampf"));
        }
    }
}

TEST_F(DevSwitches, AcceptTakesEveryRequestAndTheNewestInvitation) {
    const ScopedEnv accept("HALVORIA_DEV_ACCEPT", "");
    online().incoming = {Player{.id = 30}, Player{.id = 31}};
    // The newest invitation is the last entry. Joining takes it off the list, which leaves one.
    online().invites = {{.from = Player{.id = 30}, .code = "OLD"}, {.from = Player{.id = 31}, .code = "NEW"}};
    app.update();
    const auto requests = sent();
    ASSERT_EQ(of_kind<to_server::AnswerFriend>(requests).size(), 2u);
    const auto joined = of_kind<to_server::JoinGroup>(requests);
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined[0].code, "NEW");
    EXPECT_TRUE(online().incoming.empty());
    EXPECT_EQ(online().invites.size(), 1u);
}

TEST_F(DevSwitches, JoinAnyAsksForLobbiesUntilAnOpenOneIsListed) {
    const ScopedEnv join("HALVORIA_DEV_JOIN_ANY", "1");
    app.update(2);
    // FULL has no free place and RACE is already being played, so OPEN is the first lobby that can
    // be joined.
    online().lobbies = {LobbyInfo{.code = "FULL", .free = 0}, LobbyInfo{.code = "RACE", .free = 2, .playing = true},
                        LobbyInfo{.code = "OPEN", .free = 1}};
    app.update(2);
    const auto requests = sent();
    // Four frames but three requests: the asking stops once a lobby has been joined.
    EXPECT_EQ(of_kind<to_server::ListLobbies>(requests).size(), 3u);
    const auto joined = of_kind<to_server::JoinLobby>(requests);
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined[0].code, "OPEN");
}

TEST_F(DevSwitches, ShareUploadsOnceAndTracksReadsTheListBack) {
    const TempFolder folder;
    const ScopedEnv share("HALVORIA_DEV_SHARE", path_text(folder.write("track.toml", "[course]\n")));
    const ScopedEnv tracks("HALVORIA_DEV_TRACKS", "");
    const LogCapture log;
    app.update();
    // Plays the server's answer to ListTracks; GetTrack then asks for the id of this entry.
    online().tracks = {TrackInfo{.id = 44, .title = "Erste", .author = {.name = "Bo#42"}}};
    app.update(2);
    // The level text is 12 bytes long and is no track, so the log line reports that size and
    // "readable: false".
    online().track = TrackDetail{.info = {.id = 44, .title = "Erste"}, .level = "nicht lesbar"};
    app.update(2);
    const auto requests = sent();
    ASSERT_EQ(of_kind<to_server::UploadTrack>(requests).size(), 1u);
    EXPECT_EQ(of_kind<to_server::UploadTrack>(requests)[0].level, "[course]\n");
    EXPECT_EQ(of_kind<to_server::ListTracks>(requests).size(), 1u);
    ASSERT_EQ(of_kind<to_server::GetTrack>(requests).size(), 1u);
    EXPECT_EQ(of_kind<to_server::GetTrack>(requests)[0].id, 44u);
    EXPECT_TRUE(log.contains(R"(dev: 1 shared tracks, first "Erste" by Bo#42)"));
    EXPECT_TRUE(log.contains(R"(dev: opened "Erste" (12 bytes, readable: false))"));
}

TEST_F(DevSwitches, PlayersStartsTheGroupRaceOnceWhenTheLeadersGroupIsFull) {
    const ScopedEnv players("HALVORIA_DEV_PLAYERS", "2");
    // Counts every Start still in the list, so one that was added in an earlier frame shows up as
    // well.
    const auto starts = [&] {
        return std::ranges::count(app.world().resource<UiActions>().list, Action(Action::Start));
    };
    // One member of the two wanted, and the leader is player 8, while this player is 7.
    online().group = Group{.code = "ABC", .leader = 8, .members = {Member{.player = {.id = 7}}}};
    app.update();
    online().group->members.push_back(Member{.player = {.id = 8}});
    app.update();
    // A member who does not lead never starts.
    EXPECT_EQ(starts(), 0);
    // Leadership is the last condition to be met, since the group already has its 2 members. Three
    // frames then give one start, not three.
    online().group->leader = 7;
    app.update(3);
    EXPECT_EQ(starts(), 1);
}

} // namespace
} // namespace halvoria::online
