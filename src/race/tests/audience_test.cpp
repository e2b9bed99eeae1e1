/*
 * Checks how viewers are given to the bots before a race and how a group race is scored after it.
 * Each test fills a bare app with resources and racers, runs one system by hand without any
 * frames, and reads back what that system left in the world. The group tests share one setup,
 * whose remote racers each stand for a different case of who is scored.
 */
#include "base/online.hpp"
#include "race/race_systems.hpp"

#include <gtest/gtest.h>

namespace halvoria::race {
namespace {

TEST(Audience, ViewersNameTheBotsJoinersFirstAndNoNameTwice) {
    App app;
    app.world().insert_resource(
        Streamer{.talkers = {"Bo", "Cy", "ANN", "Di"}, .joined = {"Ann"}, .test_viewers = true});
    app.world().insert_resource(TrapRush{5.0f});
    app.world().insert_resource(ChatBoost{1.35f, 1.22f});
    for (int bot = 0; bot < 3; ++bot)
        app.world().spawn(Racer{.name = "bot"});
    app.world().spawn(Racer{.name = "Du"}, PlayerRacer{});
    app.world().run(prepare_audience);
    std::vector<std::string> names;
    for (auto [racer] : app.world().query<const Racer>().in_spawn_order())
        names.push_back(racer.name);
    // Ann has joined and comes first. The talkers follow from the back of their list: Di, then
    // ANN, skipped as the same name in other letters, then Cy. That fills the three bots, so Bo
    // gets none, and the player stays Du.
    EXPECT_EQ(names, (std::vector<std::string>{"Ann", "Di", "Cy", "Du"}));
    EXPECT_TRUE(app.world().resource<Streamer>().joined.empty());
    EXPECT_EQ(app.world().resource<Streamer>().next_vote, 20.0f);
    EXPECT_EQ(app.world().resource<TrapRush>().seconds, 0.0f);
    EXPECT_EQ(app.world().resource<ChatBoost>(), ChatBoost{});
}

/// A group race in which the player finished in 93.5 s, seen beside three other players' racers.
struct GroupEnd {
    App app;

    GroupEnd() {
        app.world().insert_resource(online::NetRace{.attacks = true, .active = true});
        app.world().insert_resource(online::Online{});
        // Filled beforehand so that a test can see the system clear it.
        app.world().edit_resource<online::Online>().results.emplace();
        app.world().insert_resource(
            RaceResult{.rows = {{.name = "Bo", .finished = true, .time = 40.0f},
                                {.name = "Du", .finished = true, .time = 93.5f, .is_player = true}},
                       .finished = true,
                       .time = 93.5f});
        const online::RemoteRacer::Pose seen{};
        app.world().spawn(online::RemoteRacer{.from = 11, .target = seen}, Racer{.height = 41.2f});
        // A summit time makes this racer a finisher, scored by that time and not by a height.
        app.world().spawn(online::RemoteRacer{.from = 12, .target = seen}, Racer{.summit = 80.0f});
        app.world().spawn(online::RemoteRacer{.from = 13, .target = seen}, Racer{.height = 9.0f}, online::Left{});
        // A remote bot is left out of the report, and so is the next racer, which has no target
        // pose.
        app.world().spawn(online::RemoteRacer{.from = 14, .target = seen, .bot = 2}, Racer{.height = 9.0f});
        app.world().spawn(online::RemoteRacer{.from = 15}, Racer{.height = 9.0f});
    }

    const std::optional<online::RaceReport>& report() { return app.world().resource<online::Online>().report; }
};

TEST(GroupReport, ScoresTheFinishersAboveTheClimbersAndLeavesOutWhoLeftOrWasNeverSeen) {
    GroupEnd end;
    end.app.world().run(report_group_result);
    ASSERT_TRUE(end.report());
    // A finisher scores a million less the seconds, here 999,906.5, far above a climber, who
    // scores the height in metres.
    EXPECT_DOUBLE_EQ(end.report()->score, 1'000'000.0 - 93.5);
    std::vector<std::pair<std::uint64_t, double>> seen;
    for (const auto& entry : end.report()->seen)
        seen.emplace_back(entry.id, entry.score);
    EXPECT_EQ(seen, (std::vector<std::pair<std::uint64_t, double>>{{11, static_cast<double>(41.2f)},
                                                                   {12, 1'000'000.0 - 80.0}}));
    EXPECT_FALSE(end.app.world().resource<online::Online>().results) << "the last outcome is forgotten";
}

TEST(GroupReport, AGiveUpScoresLowestAndARaceWithoutAttacksReportsNothing) {
    GroupEnd gave_up;
    gave_up.app.world().edit_resource<RaceResult>().gave_up = true;
    gave_up.app.world().run(report_group_result);
    ASSERT_TRUE(gave_up.report());
    EXPECT_DOUBLE_EQ(gave_up.report()->score, -1'000'000'000.0);

    GroupEnd peaceful;
    peaceful.app.world().edit_resource<online::NetRace>().attacks = false;
    peaceful.app.world().run(report_group_result);
    EXPECT_FALSE(peaceful.report());
    EXPECT_FALSE(peaceful.app.world().resource<online::Online>().results);
}

} // namespace
} // namespace halvoria::race
