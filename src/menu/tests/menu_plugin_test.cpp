#include "menu/menu_plugin.hpp"
#include "menu/tests/menu_app.hpp"

#include <gtest/gtest.h>

namespace halvoria::menu {
namespace {

TEST(MenuPlugin, EnteringTheMenuClearsTheRaceAndFreesTheCamera) {
    App app;
    app.init_state(Phase::Racing).add_plugin<MenuPlugin>();
    app.init_resource<race::Racers>();
    World& world = app.world();
    const Entity camera = world.spawn(render::OrbitCamera{.target = world.spawn(), .keys = true});
    const Entity racer = world.spawn();
    const Entity gone = world.spawn();
    world.despawn(gone);
    world.edit_resource<race::Racers>().list = {racer, gone};

    world.edit_resource<NextState<Phase>>().set(Phase::Title);
    app.update();
    EXPECT_TRUE(world.resource<race::Racers>().list.empty());
    EXPECT_FALSE(world.contains(racer));
    EXPECT_FALSE(world.get<render::OrbitCamera>(camera)->target);
    EXPECT_FALSE(world.get<render::OrbitCamera>(camera)->keys);
}

TEST(MenuPlugin, RankListScrollsByWheelAndStickPastTheDeadZone) {
    struct Case {
        MouseScroll wheel;
        float stick;
        float expected;
    };
    for (const auto& [wheel, stick, expected] : {
             Case{{{0, 1}, ScrollUnit::Line}, 0.0f, 68.0f},
             Case{{{0, -30}, ScrollUnit::Pixel}, 0.0f, -30.0f},
             Case{{}, 0.2f, 0.0f},
             Case{{}, 0.21f, 0.21f * 900 * 0.5f},
             Case{{{0, 1}, ScrollUnit::Line}, -0.5f, 68.0f - 0.5f * 900 * 0.5f},
         }) {
        World world;
        Gamepad pad;
        pad.axes[static_cast<std::size_t>(GamepadAxis::RightStickY)] = stick;
        world.spawn(pad);
        EXPECT_FLOAT_EQ(rank_scroll_amount(wheel, world.query<const Gamepad>(), 0.5f), expected) << stick;
    }
}

} // namespace
} // namespace halvoria::menu
