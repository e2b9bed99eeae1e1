/*
 * Plays the menu of a two-player group from either side, pressing Start and looking at the
 * notices, the ready mark and the requests that reach the service. A member's press only makes it
 * ready, while the leader's press checks connection, readiness and versions before a setup goes
 * out. Once a start is followed, launch brings a Start press back into the action list, from which
 * the menu proceeds as usual.
 */
#include "base/i18n.hpp"
#include "base/profile.hpp"
#include "online/group_race_systems.hpp"
#include "online/net_race_plugin.hpp"
#include "online/net_version.hpp"
#include "online/race_msg.hpp"
#include "online/tests/json_text.hpp"
#include "online/tests/play_service.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

namespace halvoria::online {
namespace {

using testing::of_kind;
using testing::PlayService;

constexpr PlayerId leader = 3;
constexpr PlayerId member = 7;

/// The menu of a game in a group of two, as the one player or the other.
struct Lobby {
    // The member's state is JSON text as the other game would publish it; the default null stands
    // for a member that has published nothing yet.
    explicit Lobby(PlayerId me, std::string_view member_state = "null") {
        app.init_state(Phase::Title).add_plugin<NetRacePlugin>();
        world.insert_resource(RaceChoice{});
        world.insert_resource(course::PendingCourse{});
        world.insert_resource(Settings{});
        world.insert_resource(profile::Profile{});
        world.insert_resource(friends::GroupReady{});
        world.insert_resource(Keyboard{});
        Online online;
        online.status = OnlineStatus::Online;
        online.me = Player{.id = me, .name = "P#" + std::to_string(me)};
        online.group = Group{.code = "ABCDEF", .leader = leader};
        online.group->members = {{.player = {.id = leader, .name = "Lea#3"}, .state = json(leader_state())},
                                 {.player = {.id = member, .name = "Mo#7"}, .state = json(member_state)}};
        world.insert_resource(std::move(online));
    }

    // Holds this build's version but no ready mark, since the leader's own readiness is not asked
    // for.
    static std::string leader_state() { return fmt::format(R"({{"v":{}}})", net_version()); }

    std::vector<std::string> notices() {
        std::vector<std::string> texts;
        for (const Notice& notice : world.resource<Online>().notices)
            texts.push_back(notice.text);
        return texts;
    }

    // The press is handled within the same frame, so notices can be read straight after the call.
    void press_start() {
        world.edit_resource<UiActions>().push(Action::Start);
        app.update();
    }

    App app;
    World& world = app.world();
};

TEST(LobbyReady, AMembersPressMakesItReadyAndTheMenuNeverSeesIt) {
    Lobby lobby(member);
    lobby.press_start();
    // Enter counts as a second press. It does not take back the ready mark but brings the hint
    // that the leader starts, and it is removed from the keyboard so that no menu button reacts to
    // it.
    lobby.world.send(KeyboardInput{.code = KeyCode::Enter, .key = LogicalKey::Enter});
    lobby.app.update();
    EXPECT_TRUE(lobby.world.resource<friends::GroupReady>().ready);
    EXPECT_FALSE(lobby.world.resource<Keyboard>().just_pressed(KeyCode::Enter)) << "the key was taken";
    EXPECT_TRUE(lobby.world.resource<UiActions>().list.empty());
    EXPECT_EQ(lobby.notices(),
              (std::vector<std::string>{translate("net-you-are-ready"), translate("net-leader-starts")}));
}

TEST(LobbyReady, TheLeaderStartsOnlyWhenAllAreReadyAndOfThisBuild) {
    Lobby waiting(leader, fmt::format(R"({{"ready":false,"v":{}}})", net_version()));
    waiting.press_start();
    EXPECT_EQ(waiting.notices().back(), translate("net-not-ready", {{"n", 1}}));

    // The member is ready, but 1.5 can never equal a whole version number. The notice names the
    // player without the "#7".
    Lobby other(leader, R"({"ready":true,"v":1.5})");
    other.press_start();
    EXPECT_EQ(other.notices().back(), translate("net-other-version", {{"name", "Mo"}}));

    // This member is not ready either, yet the notice is about the connection, so that check comes
    // first.
    Lobby offline(leader);
    offline.world.edit_resource<Online>().status = OnlineStatus::Lost;
    offline.press_start();
    EXPECT_EQ(offline.notices().back(), translate("net-no-connection"));
}

TEST(LobbyReady, AFollowedStartIsPressedForTheMenu) {
    Lobby lobby(member);
    lobby.world.edit_resource<NetRace>().launch = true;
    // Clearing launch while pushing Start makes sure that one followed start is pressed only once.
    lobby.world.run(lobby_ready);
    EXPECT_EQ(lobby.world.resource<UiActions>().list, (std::vector<Action>{Action::Start}));
    EXPECT_FALSE(lobby.world.resource<NetRace>().launch);
}

TEST(LobbyReady, TheLeadersSetupGoesToTheServerAndAFullPublicLobbyStartsByItself) {
    // Declared before the lobby, so it is destroyed after the lobby's client.
    PlayService service;
    Lobby lobby(leader, fmt::format(R"({{"ready":true,"v":{}}})", net_version()));
    Online& online = lobby.world.edit_resource<Online>();
    online.client =
        connect_client(std::string(testing::play_url), "halvoria", auth::Dev{.name = "lea"}, testing::quick_timing);
    lobby.world.edit_resource<RaceChoice>().site = course::SiteId::Kueste;
    lobby.press_start();

    // A listing makes the lobby public, and with a bracket of 2 the two members already fill it,
    // which begins the countdown.
    online.group->listing = Listing{.title = "Lea's", .bracket = 2};
    // Ten seconds at 60 frames each, plus five frames for the start to go out. The countdown
    // notice must appear once and not in every frame.
    lobby.app.update(60 * 10 + 5);
    EXPECT_EQ(std::ranges::count(lobby.notices(), translate("net-match-start", {{"s", 10}})), 1);

    // Collects what the client has sent up to a mark, so that both starts have arrived before they
    // are counted.
    const auto starts = of_kind<to_server::Start>(service.requests_until_mark(*online.client));
    ASSERT_EQ(starts.size(), 2u) << "the press, and the lobby's own start ten seconds after it filled";
    EXPECT_TRUE(same_version(starts[0].setup));
    EXPECT_EQ(starts[0].setup["site"].as_text(), "Kueste");
    EXPECT_EQ(starts[0].setup["seats"].as_array()->size(), 2u);
    EXPECT_TRUE(starts[0].setup["course"].is_null());
}

} // namespace
} // namespace halvoria::online
