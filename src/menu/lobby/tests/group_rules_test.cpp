/*
 * Checks how a leader's choices become the group's rules and its public listing, and when they are
 * sent. group_settings and default_lobby_title are called directly with made-up groups. sync_rules
 * runs frame by frame through the Sync fixture, whose RulesSync lives on between calls; a test
 * plays the server by writing the sent rules back into the group, or by leaving the old ones
 * there.
 */
#include "menu/lobby/group_rules.hpp"
#include "online/net_version.hpp"
#include "online/tests/json_text.hpp"
#include "veldra-base/testing/scoped_env.hpp"

#include <gmock/gmock.h>

namespace halvoria::menu::lobby {
namespace {

using online::json;

using online::Listing;
using online::Member;
using online::Player;

/// A group of `members` led by the first, who is the player "Player#1234".
online::Online leading(std::size_t members, Value settings = Value()) {
    online::Online online;
    online.status = online::OnlineStatus::Online;
    online.me = Player{.id = 1, .name = "Player#1234"};
    online::Group group{.code = "K7M4QX", .leader = 1, .settings = std::move(settings)};
    // Ids start at 1 and names at "P0#0", so member 2 is "P1#1".
    for (std::size_t index = 0; index < members; ++index)
        group.members.push_back(Member{.player = {.id = index + 1, .name = fmt::format("P{}#{}", index, index)}});
    // The first member becomes the player himself, so at least one member has to be asked for.
    group.members[0].player = *online.me;
    online.group = std::move(group);
    return online;
}

// A choice with an own track, which the solo mode writes into the rules as "course".
RaceChoice solo_own() {
    return {.own_course = course::OwnTrack{.name = "Steile Wand", .path = "levels/steile-wand.toml"},
            .mode = Mode::Solo,
            .site = course::SiteId::Kueste};
}

TEST(GroupSettings, WriteTheLeadersChoicesOverWhatTheGroupHolds) {
    Settings settings;
    settings.rivals = 1;
    // One strength for three bots: the two missing entries are filled from rivals, which gives [2,
    // 1, 1].
    settings.bot_strengths = {2};
    const Value rules =
        group_settings(json(R"({"bots": 3, "extra": "kept"})"), solo_own(), settings, 15.0f, 3, "Player#1234");
    EXPECT_EQ(rules["bots"], Value(3));
    EXPECT_EQ(rules["extra"], Value("kept"));
    EXPECT_EQ(rules["mode"], Value("Solo"));
    EXPECT_EQ(rules["site"], Value("Kueste"));
    // The kind is checked apart from the number, as a whole number of minutes has to stay a float.
    EXPECT_EQ(rules["minutes"].kind(), Value::Kind::Float) << "15 is written 15.0";
    EXPECT_EQ(rules["strengths"], json("[2, 1, 1]"));
    // The author loses the digits after the "#", and the track's path is not sent along.
    EXPECT_EQ(rules["course"], json(R"({"name": "Steile Wand", "author": "Player"})"));

    settings.rivals = 5;
    settings.bot_strengths = {5};
    RaceChoice endless = solo_own();
    endless.mode = Mode::Endlos;
    // Settings that are no object are replaced by a fresh one, NAN minutes become null and 0 bots
    // give an empty list.
    const Value other = group_settings(Value("not an object"), endless, settings, NAN, 0, "Solo");
    EXPECT_EQ(other["strength"], Value(5)) << "as stored";
    EXPECT_EQ(other["strengths"], json("[]"));
    EXPECT_TRUE(other["course"].is_null()) << "the towers have no own course";
    EXPECT_TRUE(other["minutes"].is_null());
    // The list caps the stored 5 at 2, while "strength" above keeps the 5.
    EXPECT_EQ(group_settings(Value(), solo_own(), settings, 15.0f, 1, "Solo")["strengths"], json("[2]"));
}

// The bracket is members plus bots, held between 2 and 6: one member alone gives 2, 4 + 5 gives 6
// and 2 + 1 gives 3. The site is listed by its title, not by its id "Kueste".
TEST(LobbyListing, NamesTheLeaderAndCountsTheRunners) {
    const veldra::ScopedEnv no_dev_bots("HALVORIA_DEV_BOTS", std::nullopt);
    const Settings settings;
    const RaceChoice choice{.mode = Mode::Wettkampf, .site = course::SiteId::Kueste};
    const auto alone = default_lobby_title(leading(1), choice, settings, 15.0f);
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->title, "Lobby von Player");
    EXPECT_EQ(alone->bracket, 2u);
    EXPECT_EQ(alone->info["site"], Value("Verheerte Küste"));
    EXPECT_EQ(default_lobby_title(leading(4, json(R"({"bots": 5})")), choice, settings, 15.0f)->bracket, 6u);
    EXPECT_EQ(default_lobby_title(leading(2, json(R"({"bots": 1})")), choice, settings, 15.0f)->bracket, 3u);

    online::Online lost = leading(2);
    // No member has the id 99, so the title has no name to show.
    lost.group->leader = 99;
    EXPECT_EQ(default_lobby_title(lost, choice, settings, 15.0f)->title, "Lobby von ?");
    EXPECT_EQ(default_lobby_title(online::Online{}, choice, settings, 15.0f), std::nullopt);
}

// One leader's game over several frames. Tests change the choice, the settings or the group
// between calls of frame, and the state remembers what was sent.
struct Sync : testing::Test {
    RaceChoice choice{.mode = Mode::Wettkampf, .site = course::SiteId::Dirazud};
    Settings settings;
    RulesSync state;

    RulesUpdate frame(const online::Online& online, float seconds = 0.1f) {
        return sync_rules(state, seconds, &online, choice, settings, 15.0f);
    }
};

TEST_F(Sync, SendsOnceAndNotAgainWhenTheServerEchoesTheRules) {
    online::Online online = leading(2);
    const RulesUpdate first = frame(online);
    ASSERT_TRUE(first.settings);
    EXPECT_FALSE(first.listing) << "a private group is not listed";
    // The server echoes with its members in another order.
    Value echoed = *first.settings;
    // The rules have to compare equal whatever the order of their keys, or each echo would be
    // answered with another send.
    std::ranges::reverse(*echoed.as_object());
    online.group->settings = echoed;
    // Twenty frames of 0.1 s last 2 s, longer than three retry waits, so the silence does not come
    // from the timer.
    for (int frames = 0; frames < 20; ++frames)
        EXPECT_EQ(frame(online), RulesUpdate{});

    settings.attacks = !settings.attacks;
    const RulesUpdate changed = frame(online);
    ASSERT_TRUE(changed.settings);
    EXPECT_EQ((*changed.settings)["attacks"], Value(settings.attacks));
}

TEST_F(Sync, RetriesEverySixTenthsWhileTheServerHoldsOtherRules) {
    online::Online online = leading(2, json(R"({"mode": "Solo"})"));
    // The first send does not wait: no time has passed yet.
    EXPECT_TRUE(frame(online, 0.0f).settings);
    int sent = 0;
    // 0.125 is exact in binary, so the sum does not drift. The fifth frame, at 0.625 s, is the
    // first past 0.6 s.
    for (int frame_index = 0; frame_index < 30; ++frame_index)
        sent += frame(online, 0.125f).settings ? 1 : 0;
    EXPECT_EQ(sent, 6) << "3.75 s of frames, one retry per 0.6 s";
}

TEST_F(Sync, APublicLobbyKeepsItsModeItsTitleFromASearchAndNeverShrinks) {
    const veldra::ScopedEnv no_dev_bots("HALVORIA_DEV_BOTS", std::nullopt);
    online::Online online = leading(3);
    // The listing asks for 5 runners in a competitive race, while the group has three members and
    // the leader now chooses solo. Mode, bracket and title stay, and just the details such as the
    // site follow the choice.
    online.group->listing = Listing{
        .title = "Spielsuche 4er", .mode = online::version_tag("Wettkampf"), .bracket = 5, .info = Value::Object{}};
    choice.mode = Mode::Solo;
    const RulesUpdate update = frame(online);
    ASSERT_TRUE(update.listing);
    EXPECT_EQ(update.listing->mode, online::version_tag("Wettkampf"));
    EXPECT_EQ(update.listing->bracket, 5u);
    EXPECT_EQ(update.listing->title, "Spielsuche 4er");
    EXPECT_EQ(update.listing->info["site"], Value("Dirazud"));

    // Both halves are echoed, and a whole second passes, so a retry would be due if either still
    // differed.
    online.group->listing = update.listing;
    online.group->settings = *update.settings;
    EXPECT_EQ(frame(online, 1.0f), RulesUpdate{});
}

// The player has id 1. Ten seconds as a mere member send nothing, and once he leads, a frame of no
// length is enough.
TEST_F(Sync, AMemberNeverWritesAndANewLeaderWritesAtOnce) {
    online::Online online = leading(2);
    online.group->leader = 2;
    for (int frames = 0; frames < 10; ++frames)
        EXPECT_EQ(frame(online, 1.0f), RulesUpdate{});
    online.group->leader = 1;
    EXPECT_TRUE(frame(online, 0.0f).settings);
}

} // namespace
} // namespace halvoria::menu::lobby
