/*
 * Runs the streamer plugin in headless apps and checks the whole course of a chat vote: opening,
 * ballots, decision, effect and end, along with its panel, the developer's viewers and the join
 * hint. Most tests put a Streamer into the world by hand and count frames of a quarter second to
 * reach a given moment. The last one connects to a chat service on loopback, so it waits by wall
 * clock and lets the chat's thread run between frames.
 */
#include "base/i18n.hpp"
#include "combat/combat.hpp"
#include "online/streamer_chat.hpp"
#include "online/streamer_plugin.hpp"
#include "race/testing/headless_race.hpp"
#include "standin/serve/twitch_chat.hpp"
#include "standin/testing/tls_host.hpp"
#include "veldra-base/clock.hpp"
#include "veldra-base/testing/scoped_env.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <thread>

namespace halvoria {
namespace {

using namespace std::chrono_literals;

/// A race of the player against two rivals, with viewers made up as by the developer switch.
struct ChatRace {
    // The app starts in the racing phase with the streamer's clock at 0 and the first vote due at
    // 20 s. The tests count their frames from there.
    ChatRace() {
        app.init_state(Phase::Racing).add_plugin<StreamerPlugin>();
        world.insert_resource(Settings{});
        world.insert_resource(race::Feed{});
        world.insert_resource(Streamer{.next_vote = 20.0f, .connected = true, .test_viewers = true});
        player = world.spawn(race::Racer{.name = "Du"}, race::PlayerRacer{}, combat::Buffs{});
        rival = world.spawn(race::Racer{.name = "Bo"}, combat::Buffs{});
    }

    Streamer& streamer() { return world.edit_resource<Streamer>(); }
    std::vector<std::string> feed() {
        std::vector<std::string> lines;
        for (const race::FeedLine& line : world.resource<race::Feed>().lines)
            lines.push_back(line.text);
        return lines;
    }

    // Each frame lasts 0.25 s, so 80 frames make 20 s. Quarters are exact in a float, which lets
    // the tests compare clock values with ==.
    App app{RunMode::headless(0.25)};
    // Refers into app and therefore has to be declared after it.
    World& world = app.world();
    Entity player;
    Entity rival;
};

TEST(ChatVote, OpensAfterTwentySecondsAndTheWinnerActsForTwelve) {
    ChatRace race;
    race.app.update(80);
    ASSERT_TRUE(race.world.resource<Streamer>().vote) << "open from 20 s on";
    EXPECT_EQ(race.feed(), (std::vector<std::string>{translate("stream-vote-open")}));
    const std::array<ChatEffect, 3> options = race.world.resource<Streamer>().vote->options;
    // Bo's second line replaces the first, so option 1 ends with two votes, the "(2)" looked for
    // in the panel's text.
    handle_chat_line(race.streamer(), "Ann", "!2");
    handle_chat_line(race.streamer(), "Bo", "!3");
    handle_chat_line(race.streamer(), "Bo", "!2");
    EXPECT_NE(vote_panel_text(race.world.resource<Streamer>()).find("(2)"), std::string::npos);

    // Another 20 s bring the clock to 40, when the vote closes. The effect then runs 12 s, to 52,
    // and the next vote is due 20 s after the decision, at 60.
    race.app.update(80);
    EXPECT_FALSE(race.world.resource<Streamer>().vote) << "decided at 40 s";
    EXPECT_EQ(race.world.resource<Streamer>().effect, options[1]);
    EXPECT_EQ(race.feed().back(),
              translate("stream-decided", {{"effect", translate(effect_key(options[1]))}, {"n", 2}}));
    EXPECT_EQ(race.world.resource<Streamer>().effect_until, 52.0f);

    // 48 frames are the 12 s of the effect. After them the boost is back to its default value.
    race.app.update(48);
    EXPECT_FALSE(race.world.resource<Streamer>().effect) << "over at 52 s";
    EXPECT_EQ(race.world.resource<ChatBoost>(), ChatBoost{});
    EXPECT_EQ(race.world.resource<Streamer>().next_vote, 60.0f);
}

TEST(ChatVote, SheepTurnOnlyTheRivalsAndBoostsLastAsLongAsTheEffect) {
    ChatRace race;
    // The clock reads 0.25 after one frame, so this vote closes at once. With no ballots the first
    // option wins, which makes the order of the options decide the effect under test.
    race.streamer().vote =
        Vote{.closes = 0.25f, .options = {ChatEffect::Sheep, ChatEffect::Turbo, ChatEffect::Feather}};
    race.app.update();
    EXPECT_TRUE(race.world.get<combat::Polymorphed>(race.rival));
    EXPECT_FALSE(race.world.get<combat::Polymorphed>(race.player));

    // The closing time has already passed, so the next frame decides for Turbo. The running sheep
    // effect is cleared first so that it does not overlap the new one.
    race.streamer().vote = Vote{.closes = 0.0f, .options = {ChatEffect::Turbo, ChatEffect::Sheep, ChatEffect::Feather}};
    race.streamer().effect.reset();
    race.app.update();
    EXPECT_EQ(race.world.resource<ChatBoost>().speed, 1.35f);
}

TEST(ChatVote, NoVoteRunsInAGroupRaceOrWithoutAChat) {
    ChatRace grouped;
    grouped.world.insert_resource(online::NetRace{.active = true});
    // 120 frames are 30 s, well past the 20 s at which a vote would otherwise open.
    grouped.app.update(120);
    EXPECT_FALSE(grouped.world.resource<Streamer>().vote);
    EXPECT_EQ(grouped.world.resource<Streamer>().clock, 0.0f) << "the streamer's clock stands still";
    EXPECT_EQ(grouped.world.query<const VotePanel>().count(), 0u);

    ChatRace alone;
    // Without made-up viewers and without a chat reader, the connected flag alone opens no vote.
    alone.streamer().test_viewers = false;
    alone.app.update(120);
    EXPECT_FALSE(alone.world.resource<Streamer>().vote);
}

TEST(ChatVote, ThePanelShowsTheVoteAndGoesWithTheRace) {
    ChatRace race;
    // 84 frames are 21 s, one second after the vote opened, so the panel is up.
    race.app.update(84);
    ASSERT_EQ(race.world.query<const VotePanel>().count(), 1u);
    std::string shown;
    for (auto [text] : race.world.query<const Text, With<VoteText>>())
        shown = text.value;
    EXPECT_EQ(shown, vote_panel_text(race.world.resource<Streamer>()));
    // This only asks for the new phase. The frames that follow carry out the change and remove the
    // panel.
    race.world.edit_resource<NextState<Phase>>().set(Phase::Results);
    race.app.update(2);
    EXPECT_EQ(race.world.query<const VotePanel>().count(), 0u);
}

TEST(DevViewers, JoinAtTheFirstFrameOnlyWhenTheyAreText) {
    // The byte 0xff never occurs in UTF-8, so the second value is not text. It is dropped as a
    // whole: even "Ann" does not join, and the viewers stay switched off.
    for (const auto& [value, joined] :
         {std::pair<std::string, std::vector<std::string>>{"Ann,Bo", {"Ann", "Bo"}}, {"Ann,\xff", {}}}) {
        const veldra::ScopedEnv viewers{"HALVORIA_DEV_VIEWERS", value};
        App app{RunMode::headless(0.25)};
        app.init_state(Phase::Title).add_plugin<StreamerPlugin>();
        app.world().insert_resource(Settings{});
        app.world().insert_resource(Streamer{});
        app.update();
        const Streamer& streamer = app.world().resource<Streamer>();
        EXPECT_EQ(streamer.joined, joined) << value;
        EXPECT_EQ(streamer.test_viewers, !joined.empty()) << value;
    }
}

TEST(JoinHint, CountsTheViewersBeyondTheSeats) {
    App app;
    app.init_state(Phase::Title).add_plugin<StreamerPlugin>();
    app.world().insert_resource(Settings{.rival_count = 0});
    const Entity hint = app.world().spawn(Text{}, online::JoinHint{});
    app.update();
    EXPECT_EQ(app.world().get<Text>(hint)->value, translate("stream-join-connecting"));
    // Three have joined and two are waiting, so one seat is counted even with a rival count of 0.
    // With 7 rivals nobody is left over, and the plain hint returns.
    app.world().insert_resource(Streamer{.joined = {"a", "b", "c"}, .connected = true});
    app.update();
    EXPECT_EQ(app.world().get<Text>(hint)->value, translate("stream-join-waiting", {{"n", 2}}));
    app.world().insert_resource(Settings{.rival_count = 7});
    app.update();
    EXPECT_EQ(app.world().get<Text>(hint)->value, translate("stream-join-hint"));
}

/// Twitch's chat on loopback, which a test makes viewers write into.
struct ChatHost {
    // The callbacks name chat, which is declared further down. That works because they use it only
    // when a peer connects or writes, after both members exist.
    standin::testing::TlsHost host{
        {.opened = [](const standin::PeerHandle&, const standin::WebRequest&) {},
         .received = [this](const standin::PeerHandle& peer, const std::string& text) { chat.received(peer, text); },
         .closed = [this](const standin::PeerHandle& peer) { chat.closed(peer); }}};
    /// After the host, so that the connections it keeps go before the server that serves them.
    standin::TwitchChatService chat;

    // Runs before either member is destroyed. The server has to stop here, as a callback arriving
    // after chat is gone would reach a dead object.
    ~ChatHost() { host.server.stop(); }
};

/// Runs frames until `done` holds, giving the chat's thread time between them.
bool frames_until(App& app, const std::function<bool()>& done) {
    for (const Instant until = steady_now() + 20s; steady_now() < until;) {
        app.update();
        if (done()) return true;
        std::this_thread::sleep_for(2ms);
    }
    return false;
}

TEST(LoopbackChat, ViewersTakeTheBotsPlacesAndTheirVoteDecides) {
    ChatHost twitch;
    std::unique_ptr<App> app = race::testing::headless_race(course::SiteId::Kristallsee, Mode::Wettkampf);
    World& world = app->world();
    // The blanks, the "#" and the capital are there to be cleaned away: the reader's channel is
    // expected to be "kanal".
    world.edit_resource<Settings>().twitch = " #Kanal ";
    world.edit_resource<Settings>().rival_count = 2;
    world.insert_resource(race::Feed{});
    app->add_plugin<StreamerPlugin>();
    world.insert_resource(Streamer{});
    // The systems are run by hand instead of through app.update(), so the race does not move on
    // before the viewers have written. Their names have to be known when the bots get theirs.
    world.run(follow_channel);
    for (const Instant until = steady_now() + 20s; !world.resource<Streamer>().connected && steady_now() < until;) {
        world.run(read_chat);
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_TRUE(world.resource<Streamer>().connected);
    ASSERT_EQ(world.resource<Streamer>().reader->channel(), "kanal");
    twitch.chat.say("kanal", "Zu_Schauer", "!join bitte");
    twitch.chat.say("kanal", "Mia", "hallo");
    // Both writers count as talkers, the one with the join command included, so two talkers mean
    // that both lines have arrived.
    for (const Instant until = steady_now() + 20s;
         world.resource<Streamer>().talkers.size() < 2 && steady_now() < until;) {
        world.run(read_chat);
        std::this_thread::sleep_for(2ms);
    }

    ASSERT_TRUE(frames_until(*app, [&] { return world.resource<State<Phase>>() == Phase::Racing; }));
    std::set<std::string> bots;
    for (auto [racer] : world.query<const race::Racer, Without<race::PlayerRacer>>())
        bots.insert(racer.name);
    EXPECT_EQ(bots, (std::set<std::string>{"Zu_Schauer", "Mia"})) << "the one who joined, then the latest writer";

    // Makes the vote due now, which saves waiting for the streamer's clock.
    world.edit_resource<Streamer>().next_vote = world.resource<Streamer>().clock;
    ASSERT_TRUE(frames_until(*app, [&] { return world.resource<Streamer>().vote.has_value(); }));
    twitch.chat.say("kanal", "Mia", "!2");
    ASSERT_TRUE(frames_until(*app, [&] { return !world.resource<Streamer>().vote->ballots.empty(); }));
    const ChatEffect chosen = world.resource<Streamer>().vote->options[1];
    // Closes the vote at the current clock, so the single update below decides it. Mia's "!2" is
    // the only ballot and stands for option index 1.
    world.edit_resource<Streamer>().vote->closes = world.resource<Streamer>().clock;
    app->update();
    EXPECT_EQ(world.resource<Streamer>().effect, chosen);
}

} // namespace
} // namespace halvoria
