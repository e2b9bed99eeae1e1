/*
 * Checks the start button, the line of a running search and the timing of requests for the lobby
 * list. Each function gets its state and times as arguments, so no clock or server is needed.
 */
#include "menu/lobby/ready_line.hpp"
#include "shell/tests/language_scope.hpp"

#include <gmock/gmock.h>

namespace halvoria::menu::lobby {
namespace {

// The player is member 1: leader 1 makes him lead, any other id makes him follow.
online::Online in_group(std::size_t members, online::PlayerId leader) {
    online::Online online;
    online.me = online::Player{.id = 1, .name = "Ann#1"};
    online.group = online::Group{.leader = leader};
    for (std::size_t index = 0; index < members; ++index)
        online.group->members.push_back({.player = {.id = index + 1}});
    return online;
}

TEST(StartButton, AMemberWhoDoesNotLeadSaysHeIsReady) {
    EXPECT_EQ(start_face(nullptr, false).action, Action(Action::Start));
    // Leader 2 is not even among the members here, yet with one member there is nobody to wait
    // for.
    const online::Online single = in_group(1, 2);
    const online::Online leader = in_group(3, 1);
    EXPECT_EQ(start_face(&single, false).label, "setup-start") << "a group of one starts";
    EXPECT_EQ(start_face(&leader, true).label, "setup-start") << "the leader starts";
    const online::Online member = in_group(3, 2);
    EXPECT_EQ(start_face(&member, false).action, Action(SocialAction::Ready));
    EXPECT_EQ(start_face(&member, false).label, "lobby-ready");
    EXPECT_EQ(start_face(&member, true).label, "lobby-ready-waiting");
    online::Online nobody = in_group(3, 1);
    nobody.me.reset();
    EXPECT_EQ(start_face(&nobody, false).label, "lobby-ready") << "without an identity the player leads nothing";
}

TEST(SearchLine, ShowsTheWaitAndTheOthersSearching) {
    const LanguageScope german(Language::German);
    const online::Search search{.since = 1000.0, .waiting = 3};
    // 65.7 s are cut to 65 and shown as 1:05.
    EXPECT_EQ(search_line_text(search, 1065.7), "Suche läuft · 1:05 · 3 suchen gerade");
    // With one waiting there are no others to tell of, so the last part is left out.
    EXPECT_EQ(search_line_text(online::Search{.since = 1000.0, .waiting = 1}, 1600.0), "Suche läuft · 10:00");
    EXPECT_EQ(search_line_text(search, std::nullopt), "Suche läuft · 0:00 · 3 suchen gerade");
    // A time before the start counts as no wait, not as a negative one.
    EXPECT_EQ(search_line_text(search, 900.0), "Suche läuft · 0:00 · 3 suchen gerade") << "a clock behind";
    EXPECT_EQ(search_line_text(std::nullopt, 1065.0), "");
}

TEST(LobbyList, IsAskedForEveryThreeSecondsWhileTheBrowserIsOpen) {
    const online::Online online;
    // The wait has to be longer than three seconds; exactly 3.0 is not due yet.
    EXPECT_TRUE(lobby_list_due(3.1f, 0.0f, MenuPicker::Lobbies, &online));
    EXPECT_FALSE(lobby_list_due(3.0f, 0.0f, MenuPicker::Lobbies, &online));
    EXPECT_FALSE(lobby_list_due(30.0f, 0.0f, MenuPicker::Profile, &online));
    EXPECT_FALSE(lobby_list_due(30.0f, 0.0f, MenuPicker::Lobbies, nullptr));
    EXPECT_EQ(lobby_list_request(LobbyBrowse{.bracket = 4}).bracket, 4u);
    EXPECT_EQ(lobby_list_request(LobbyBrowse{}).bracket, std::nullopt);
    EXPECT_EQ(lobby_list_request(LobbyBrowse{}).mode, std::nullopt);
}

} // namespace
} // namespace halvoria::menu::lobby
