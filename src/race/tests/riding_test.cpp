/*
 * Checks where racers ride and how their mounts follow. The first test runs mount_zones alone,
 * which sets what a racer rides; the second chains follow_mounts behind it, which turns that into
 * a mount and a sound.
 */
#include "race/race_systems.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-render/audio/play_sound.hpp"

#include <gtest/gtest.h>

namespace halvoria::race {
namespace {

constexpr std::uint32_t horse = 2402;

// A course with nothing but mount stretches, each given by its first node and its reach.
course::Course stretches(std::initializer_list<std::pair<std::size_t, float>> traps) {
    course::Course course;
    for (const auto& [node, reach] : traps)
        course.traps.push_back({.kind = course::TrapKind::Mount, .node = node, .reach = reach});
    return course;
}

TEST(Riding, AStretchCoversTheWholeStepsOfItsReach) {
    struct Case {
        std::optional<std::size_t> node;
        float reach;
        bool rides;
    };
    // A reach of 6.9 counts as six whole steps, so from node 40 it covers 40 to 45 and 46 is out.
    // Zero, negative and NaN reaches cover nothing, and a racer without a node counts as standing
    // on node 0.
    for (const Case c : {Case{40, 6.9f, true}, Case{45, 6.9f, true}, Case{46, 6.9f, false}, Case{39, 6.9f, false},
                         Case{40, 0.0f, false}, Case{40, -3.0f, false}, Case{40, std::nanf(""), false},
                         Case{std::nullopt, 1.0f, true}}) {
        App app;
        app.world().insert_resource(stretches({{c.node ? 40 : 0, c.reach}}));
        const Entity racer = app.world().spawn(Racer{.node = c.node, .mount = horse});
        app.world().run(mount_zones);
        EXPECT_EQ(app.world().get<Racer>(racer)->riding, c.rides ? horse : 0) << c.node.value_or(99) << " " << c.reach;
    }
}

TEST(Riding, MountsOnceDismountsAtTheSummitAndLeavesOthersRacersToTheirGame) {
    App app;
    // Node 14 lies past the first stretch, which ends at 12, but inside the second.
    app.world().insert_resource(stretches({{10, 3.0f}, {12, 5.0f}}));
    app.add(Update, chain(mount_zones, follow_mounts));
    const Entity racer = app.world().spawn(Racer{.node = 14, .mount = horse}, Transform{});
    const Entity remote =
        app.world().spawn(Racer{.node = 14, .mount = horse, .riding = 17}, Transform{}, online::RemoteRacer{});
    app.update(3);
    const render::Mount* mount = app.world().get<render::Mount>(racer);
    ASSERT_TRUE(mount);
    EXPECT_EQ(std::get<render::ModelRequest::Creature>(mount->request.form).display, horse);
    EXPECT_EQ(app.world().query<const render::PlaySound>().count(), 2u) << "one sound for each mounting";
    // The remote racer keeps 17 although its own mount is the horse.
    EXPECT_EQ(app.world().get<Racer>(remote)->riding, 17u);

    app.world().edit<Racer>(racer)->summit = 50.0f;
    app.update();
    EXPECT_FALSE(app.world().get<render::Mount>(racer));

    const ScopedEnv always("HALVORIA_DEV_MOUNT", "");
    // With the variable set, the player's racer rides again although it still has its summit time.
    app.world().edit<Racer>(racer)->is_player = true;
    app.update();
    EXPECT_TRUE(app.world().get<render::Mount>(racer));
}

} // namespace
} // namespace halvoria::race
