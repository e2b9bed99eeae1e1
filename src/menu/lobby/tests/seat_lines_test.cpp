/*
 * Checks the seat plan and the lobby panel's facts on one made-up group of six. The Seats fixture
 * holds settings, profile, streamer and group; a test changes them and calls plan, without an
 * argument for a player alone or with the group. Panel builds on the same fixture for the number
 * of runners, the fame and the track. Texts are compared as shown, so the fixture fixes the
 * language.
 */
#include "base/profile.hpp"
#include "base/settings.hpp"
#include "base/streamer.hpp"
#include "menu/lobby/lobby_panel.hpp"
#include "menu/lobby/seat_lines.hpp"
#include "online/net_version.hpp"
#include "online/tests/json_text.hpp"
#include "shell/tests/language_scope.hpp"
#include "veldra-base/testing/scoped_env.hpp"

#include <gmock/gmock.h>

namespace halvoria::menu::lobby {
namespace {

using online::json;

using online::Player;
using testing::ElementsAre;

// Gives a published state the current version unless the fields bring their own "v". Without it
// the member would be tagged as running another version, which would hide the other tags.
Value state(std::string_view fields) {
    Value made = json(fields);
    if (made.as_object() && !made.find("v")) made.set("v", online::net_version());
    return made;
}

// In the order of the buttons, so the tests check their order too.
std::vector<std::string> labels(const SeatLine& line) {
    std::vector<std::string> found;
    found.reserve(line.buttons.size());
    for (const SeatButton& button : line.buttons)
        found.push_back(button.label);
    return found;
}

std::vector<std::string> tags(const SeatLine& line) {
    std::vector<std::string> found;
    found.reserve(line.tags.size());
    for (const SeatTag& tag : line.tags)
        found.push_back(tag.text);
    return found;
}

// Ann is the player, but Bea leads, so the plan starts from the view of an ordinary member. The
// members differ on purpose: Cid's fame is a fraction, Dan has published nothing, Eve's state is
// built without a version and Fay is a guest.
struct Seats : testing::Test {
    Seats() {
        online.status = online::OnlineStatus::Online;
        online.me = Player{.id = 1, .name = "Ann#1111"};
        // The six members fill the seats, so there are no bots until a test shortens the list.
        online.group = online::Group{.code = "K7M4QX", .leader = 2, .settings = Value::Object{{"bots", 0}}};
        online.group->members = {
            {.player = *online.me, .state = state(R"({"fame": 1800, "hero": 3})")},
            {.player = {.id = 2, .name = "Bea#2222"}, .state = state(R"({"fame": 2000, "ready": true})")},
            {.player = {.id = 3, .name = "Cid#3333"}, .state = state(R"({"fame": 1.5})")},
            {.player = {.id = 4, .name = "Dan"}, .state = Value()},
            {.player = {.id = 5, .name = "Eve#5555"}, .state = Value::Object{{"fame", 1600}}},
            {.player = {.id = 6, .name = "Fay", .guest = true}, .state = state("{}")},
        };
    }

    SeatPlan plan(const online::Online* with = nullptr) {
        return seat_lines({.settings = settings,
                           .profile = career,
                           .online = with,
                           .streamer = &streamer,
                           .stored_name = stored_name});
    }

    const LanguageScope english{Language::English};
    const veldra::ScopedEnv no_dev_bots{"HALVORIA_DEV_BOTS", std::nullopt};
    Settings settings;
    halvoria::profile::Profile career;
    Streamer streamer;
    online::Online online;
    std::optional<std::string> stored_name;
};

TEST_F(Seats, AlonePlayerBotsAndFreeSeats) {
    // The smallest lobby: the player, one bot and four free seats.
    settings.rival_count = 1;
    SeatPlan alone = plan();
    ASSERT_EQ(alone.lines.size(), 6u);
    EXPECT_EQ(alone.people, 1u);
    EXPECT_EQ(alone.lines[0].name, "You");
    EXPECT_EQ(alone.lines[0].letter, std::nullopt);
    EXPECT_THAT(alone.lines[0].tags, ElementsAre(SeatTag{"YOU", true}));
    EXPECT_THAT(labels(alone.lines[1]), ElementsAre("Normal")) << "the last bot cannot go";
    EXPECT_THAT(labels(alone.lines[2]), ElementsAre("+ Bot", "Invite"));
    EXPECT_TRUE(alone.lines[5].free);

    settings.rival_count = 2;
    // One strength for each bot: seat 0 is easy and seat 1 hard.
    settings.bot_strengths = {0, 2};
    stored_name = "Ann#1111";
    alone = plan();
    EXPECT_EQ(alone.lines[0].name, "Ann#1111");
    EXPECT_THAT(labels(alone.lines[1]), ElementsAre("Easy", "\u00d7"));
    EXPECT_EQ(alone.lines[2].buttons[0].action, Action(Action::BotStrength, 1));
    EXPECT_EQ(alone.lines[2].sub, "Computer · strength Hard");
}

TEST_F(Seats, ChatViewersTakeTheFirstBotSeatsOfAStreamerAlone) {
    streamer.test_viewers = true;
    // Three viewers for two bot seats: carl is left out and the line after bert is free.
    streamer.joined = {"anna", "bert", "carl"};
    settings.rival_count = 2;
    const SeatPlan seats = plan();
    EXPECT_EQ(seats.lines[1].name, "anna");
    EXPECT_EQ(seats.lines[1].letter, "A");
    EXPECT_THAT(labels(seats.lines[2]), ElementsAre("Block", "\u00d7"));
    EXPECT_EQ(seats.lines[2].buttons[1].action, Action(Action::DropViewer, 1));
    EXPECT_TRUE(seats.lines[3].free);
    EXPECT_TRUE(plan(&online).lines[1].letter != std::nullopt) << "in a group nobody from the chat is seated";
}

TEST_F(Seats, MembersShowTheirStateFameAndTheButtonsThatActOnThem) {
    online.away = {5};
    // Opens Cid's menu with a report waiting to be confirmed, so his line shows "Mute" and "Sure?"
    // while Dan's keeps the closed mark.
    online.seat_menu = 3;
    online.pending_report = 3;
    const SeatPlan seats = plan(&online);
    ASSERT_EQ(seats.people, 6u);
    EXPECT_EQ(seats.lines[0].letter, std::nullopt) << "the player's own picture";
    EXPECT_THAT(labels(seats.lines[0]), testing::IsEmpty());
    EXPECT_THAT(tags(seats.lines[0]), ElementsAre("WAITING"));
    EXPECT_EQ(seats.lines[1].name, "Bea");
    EXPECT_THAT(tags(seats.lines[1]), ElementsAre("LEADER")) << "even when ready";
    EXPECT_EQ(seats.lines[2].rank, nullptr) << "a fraction is no fame";
    // Cid publishes no hero, so he gets hero 0, the dwarf.
    EXPECT_EQ(seats.lines[2].sub, "Dwarf · no rating yet");
    EXPECT_THAT(labels(seats.lines[2]), ElementsAre("Mute", "Sure?"));
    EXPECT_THAT(labels(seats.lines[3]), ElementsAre("\u2026"));
    EXPECT_THAT(tags(seats.lines[3]), ElementsAre("WAITING")) << "a null state is no other version";
    EXPECT_THAT(tags(seats.lines[4]), ElementsAre("DISCONNECTED"));
    // Eve is both away and on another version. Being away wins, and the version shows once she is
    // back. The earlier plan is a snapshot and keeps its old tags.
    online.away.clear();
    EXPECT_THAT(tags(plan(&online).lines[4]), ElementsAre("OTHER VERSION"));
    EXPECT_THAT(tags(seats.lines[5]), ElementsAre("GUEST", "WAITING"));
    EXPECT_EQ(seats.lines[5].sub, "Dwarf · unrated");

    // Here the player himself becomes the guest, which takes the report button from the lines of
    // others.
    online.me->guest = true;
    EXPECT_THAT(labels(plan(&online).lines[2]), ElementsAre("Mute")) << "a guest reports nobody";
}

TEST_F(Seats, TheGroupsBotsFollowItsRulesAndOnlyTheLeaderEditsThem) {
    online.group->members.resize(2);
    online.group->settings = json(R"({"bots": 3, "strength": 2, "strengths": [0, 1]})");
    SeatPlan member = plan(&online);
    EXPECT_EQ(member.bots, 3u);
    EXPECT_THAT(tags(member.lines[4]), ElementsAre("HARD"));
    EXPECT_THAT(labels(member.lines[4]), testing::IsEmpty());
    EXPECT_THAT(labels(member.lines[5]), ElementsAre("Invite"));
    EXPECT_EQ(member.lines[5].sub, "Share the code or invite");

    // The same group seen by its leader: strengths turn from tags into buttons, Bea can be removed
    // and the free seat offers a bot.
    online.group->leader = 1;
    const SeatPlan leader = plan(&online);
    EXPECT_THAT(labels(leader.lines[2]), ElementsAre("Easy", "\u00d7"));
    EXPECT_THAT(labels(leader.lines[1]), ElementsAre("\u2026", "\u00d7"));
    EXPECT_THAT(labels(leader.lines[5]), ElementsAre("+ Bot", "Invite"));
}

TEST(SeatButtons, AreWideEnoughForTheirLabels) {
    // One character gets the narrow width. "Ok" would come to 32 and is raised to 76.
    EXPECT_EQ(seat_button_width("\u00d7"), 30);
    EXPECT_EQ(seat_button_width("Ok"), 76);
    // Thirteen characters give 8 * 13 + 16 = 120; counted in bytes, the umlaut would add another
    // 8.
    EXPECT_EQ(seat_button_width("Zwölf Zeichen"), 120);
    EXPECT_EQ(seat_button_width("Twelve chars"), 112);
}

// Adds a race choice to the seats, as the panel's facts depend on both.
struct Panel : Seats {
    LobbyFacts facts(const online::Online* with) {
        return lobby_facts({.choice = choice, .profile = career, .settings = settings, .online = with});
    }

    RaceChoice choice{.mode = Mode::Wettkampf, .site = course::SiteId::Sulfuronspitze};
};

TEST_F(Panel, RunnersAndFameFollowTheSeats) {
    // The rating for two runners is set apart from the one shown for six, so a mix-up would be
    // seen.
    career.ratings[2] = 1620;
    career.rating = 2750;
    // A stored 0 still means one bot, hence two runners.
    settings.rival_count = 0;
    EXPECT_EQ(facts(nullptr).runners, 2);
    EXPECT_EQ(facts(nullptr).fame, 1620);
    settings.rival_count = 5;
    const LobbyFacts full = facts(nullptr);
    EXPECT_EQ(full.runners, 6);
    EXPECT_EQ(full.fame, 2750);
    EXPECT_EQ(rated_line(full, settings), "Rating in 6-way") << "nothing above the top rank";

    online.group->members.resize(2);
    online.group->settings = Value::Object{{"bots", 1}};
    // Two members and one bot make three, but the listing's bracket of 5 decides the number of
    // runners.
    online.group->listing = online::Listing{.bracket = 5};
    const LobbyFacts together = facts(&online);
    EXPECT_EQ(together.runners, 5);
    // The group has no rating for 5 runners yet, so the starting value stands in, not the player's
    // own 2750. The entry added below replaces it.
    EXPECT_EQ(together.fame, 1500);
    EXPECT_EQ(rated_line(together, settings), "Online in 5-way: no race yet, starting value");
    online.brackets = {{.bracket = 5, .rating = {.rating = 1990}}};
    EXPECT_EQ(facts(&online).fame, 1990);
}

TEST_F(Panel, AMemberSeesTheGroupsTrackAndTheLeaderHisOwn) {
    // Takes over from the fixture's English for this test, as the track titles are compared in
    // German.
    const LanguageScope german(Language::German);
    online.group->settings = json(R"({"course": {"name": "Steile Wand", "author": "Bea"}})");
    EXPECT_EQ(course_line(choice, &online),
              (CourseLine{"Steile Wand", "Eigene Strecke von Bea · nicht gewertet, Bestzeit zählt", true}));
    // An unknown site falls back to the player's own choice.
    online.group->settings = json(R"({"site": "Atlantis"})");
    EXPECT_EQ(course_line(choice, &online).title, "Sulfuronspitze");
    online.group->settings = json(R"({"site": "Kueste", "course": null})");
    EXPECT_EQ(course_line(choice, &online).title, "Verheerte Küste");
    // The group's rules still name the other site, but a leader sees what he has chosen himself.
    online.group->leader = 1;
    EXPECT_EQ(course_line(choice, &online).title, "Sulfuronspitze");
}

} // namespace
} // namespace halvoria::menu::lobby
