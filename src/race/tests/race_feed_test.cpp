/*
 * Checks the messages that race_feed_and_finish writes to the feed and the moment at which it ends
 * a race, and also the text of split_delta. A FeedRace runs that one system; tests change Racer
 * components between frames, and the system turns the changes into lines and into the clock's
 * ending time. Frames count as a sixtieth of a second, so frame counts stand for seconds.
 */
#include "base/i18n.hpp"
#include "race/race_systems.hpp"

#include <gtest/gtest.h>

namespace halvoria::race {
namespace {

struct FeedRace {
    // The default of 900 s keeps the time limit out of the tests that are about something else.
    explicit FeedRace(float limit = 900.0f) {
        world.insert_resource(RaceClock{.limit = limit});
        world.insert_resource(Feed{});
        app.init_state(Phase::Racing);
        app.add(Update, race_feed_and_finish);
    }

    // The Unit is needed because a pusher's emotes are written to it.
    Entity racer(Racer racer) { return world.spawn(std::move(racer), render::Unit{}, Transform{}); }

    std::vector<std::string> lines() const {
        std::vector<std::string> texts;
        for (const FeedLine& line : world.resource<Feed>().lines)
            texts.push_back(line.text);
        return texts;
    }

    App app;
    World& world = app.world();
};

TEST(Feed, HoldsSixLinesForSevenSeconds) {
    Feed feed;
    // Seven lines, "0" to "6", go into room for six, so the oldest is dropped and "1" comes first.
    for (int line = 0; line < 7; ++line)
        feed_push(feed, std::to_string(line), false);
    ASSERT_EQ(feed.lines.size(), 6u);
    EXPECT_EQ(feed.lines.front().text, "1");

    FeedRace race;
    feed_push(race.world.edit_resource<Feed>(), "line", true);
    // 418 frames are just short of the 420 that make seven seconds; the two frames after that take
    // the line over its age.
    race.app.update(60 * 7 - 2);
    EXPECT_EQ(race.lines(), std::vector<std::string>{"line"});
    race.app.update(2);
    EXPECT_TRUE(race.lines().empty());
}

TEST(Feed, TellsOfFallsAndPushesOnceAndOfSummitsInOrder) {
    FeedRace race;
    const Entity you = race.racer({.name = "Du", .is_player = true});
    const Entity rival = race.racer({.name = "Brakka"});
    const Entity other = race.racer({.name = "Liora"});
    // Shows the system everyone without a fall first, so that the counts set below are seen as
    // rises.
    race.app.update();

    // Two falls within one frame still give a single line.
    race.world.edit<Racer>(you)->falls = 2;
    race.world.edit<Racer>(you)->pusher = rival;
    race.world.edit<Racer>(other)->falls = 1;
    race.world.edit<Racer>(other)->pusher = you;
    race.app.update();
    EXPECT_EQ(race.lines(), (std::vector{translate("race-pushed-you", {{"by", "Brakka"}}),
                                         translate("race-you-pushed", {{"name", "Liora"}})}));
    // The pusher gloats.
    EXPECT_EQ(race.world.get<render::Unit>(rival)->emote_ids, (std::vector<std::uint16_t>{70, 64, 60, 55}));

    race.world.edit_resource<Feed>().lines.clear();
    // The player's pusher still names this entity, so the next fall has to cope with a racer who
    // no longer exists.
    race.world.despawn(rival);
    race.world.edit<Racer>(you)->falls = 3;
    race.world.edit<Racer>(you)->summit = 1.0f;
    // The same time as the player's, yet the two are told as places 1 and 2.
    race.world.edit<Racer>(other)->summit = 1.0f;
    race.app.update();
    // A pusher who is gone counts as none.
    EXPECT_EQ(race.lines(), (std::vector{translate("race-fell"), translate("race-you-summit", {{"place", 1.0}}),
                                         translate("race-summit", {{"name", "Liora"}, {"place", 2.0}})}));
    EXPECT_TRUE(race.world.resource<RaceClock>().summit);
}

TEST(RaceFinish, WarnsOfTheLastMinuteAndEndsAtTheTimeLimit) {
    FeedRace race(61.0f);
    race.racer({.name = "Du", .is_player = true});
    // 62 frames are about 1.03 s, which leaves just under 60 of the 61 s. Another 3600 frames then
    // take the clock past the limit.
    race.app.update(62);
    EXPECT_EQ(race.lines(), std::vector{translate("race-one-minute")});
    race.app.update(60 * 60);
    const RaceClock& clock = race.world.resource<RaceClock>();
    ASSERT_TRUE(clock.ending);
    EXPECT_EQ(race.lines().back(), translate("race-time-up"));
    // Two seconds pass between the time-up and the results, and one more frame lets the phase
    // change.
    race.app.update(60 * 2 + 1);
    EXPECT_EQ(race.world.resource<State<Phase>>(), Phase::Results);
}

TEST(RaceFinish, ArrivingAsTimeRunsOutIsATimeUp) {
    // The limit is a single frame, so the arrival and the end of time fall together. Time-up wins,
    // with its wait of 2 s instead of the 3 s after everyone has arrived.
    FeedRace race(1.0f / 60.0f);
    race.racer({.name = "Du", .summit = 0.0f, .is_player = true});
    race.app.update();
    EXPECT_NEAR(*race.world.resource<RaceClock>().ending, 2.0f, 1e-5f);
    EXPECT_EQ(race.lines().back(), translate("race-time-up"));

    FeedRace all_up;
    all_up.racer({.name = "Du", .summit = 0.0f, .is_player = true});
    all_up.app.update();
    EXPECT_NEAR(*all_up.world.resource<RaceClock>().ending, 3.0f, 1e-5f);
}

TEST(RaceSplits, DeltaShowsTheSignEvenForATie) {
    set_language(Language::English);
    EXPECT_EQ(split_delta(30.0f, std::nullopt), "");
    // 1.25 lies exactly between two tenths and is shown as 1.2.
    EXPECT_EQ(split_delta(31.25f, 30.0f), "  (+1.2 s)");
    // A difference of zero is not above zero, so it gets the minus sign, which is U+2212 and not a
    // hyphen.
    EXPECT_EQ(split_delta(30.0f, 30.0f), "  (\u22120.0 s)");
    EXPECT_EQ(split_delta(28.0f, 30.0f), "  (\u22122.0 s)");
    set_language(Language::German);
    EXPECT_EQ(split_delta(31.25f, 30.0f), "  (+1,2 s)");
}

} // namespace
} // namespace halvoria::race
