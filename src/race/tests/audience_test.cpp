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
    EXPECT_EQ(names, (std::vector<std::string>{"Ann", "Di", "Cy", "Du"}));
    EXPECT_TRUE(app.world().resource<Streamer>().joined.empty());
    EXPECT_EQ(app.world().resource<Streamer>().next_vote, 20.0f);
    EXPECT_EQ(app.world().resource<TrapRush>().seconds, 0.0f);
    EXPECT_EQ(app.world().resource<ChatBoost>(), ChatBoost{});
}

} // namespace
} // namespace halvoria::race
