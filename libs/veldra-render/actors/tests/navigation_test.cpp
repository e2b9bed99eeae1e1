/*
 * Checks the path search, the straight walk test and the debug view against small scenes of boxes.
 * A path is first tried over open ground without the grid; blocks of the grid are filled when a
 * search needs them and stay cached until the world near them changes. The tests look at that
 * cache as well as at the waypoints.
 */
#include "veldra-engine/render/gizmos.hpp"
#include "veldra-render/actors/camera/orbit_camera.hpp"
#include "veldra-render/actors/navigation/nav_debug.hpp"
#include "veldra-render/actors/navigation/path_search.hpp"
#include "veldra-render/actors/testing/playground.hpp"

#include <gtest/gtest.h>

namespace veldra::render {
namespace {

using namespace testing;

TEST(Navigation, AUnitWalksAroundAWallAndUpTheStairs) {
    Playground play;
    play.add_box({-10, 0, -8}, {10, 4, -7});
    play.add_box({-3, 3, -24}, {3, 3.2f, -16});
    // Stairs that climb towards -x: the boxes overlap, each 0.4 higher and 1 shorter than the one
    // before. The last is 2.8 high and ends at x = 4, and one more rise of 0.4 leads to the
    // platform's top at 3.2.
    for (const float step : {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f})
        play.add_box({3, 0, -23}, {11 - step, 0.4f * step, -17});
    const Entity walker = play.add_unit(Vec3(0), {.step_height = Walker::highest_step});
    const Vec3 goal{0, 3.2f, -20};
    play.unit(walker).go_to(goal, run_gait);
    play.app.update(600);
    EXPECT_EQ(play.unit(walker).state, UnitState::Standing);
    EXPECT_LT(distance(play.position(walker), goal), 0.21f);
}

TEST(Navigation, OpenGroundNeedsNoGridAndFewWaypoints) {
    const Playground play;
    const NavGrid grid;
    EXPECT_EQ(find_path(play.ground(), grid, Vec3(0), {10, 0, 0}), (Waypoints{{10, 0, 0}}));
    // The direct walk was enough, so no block was built.
    EXPECT_EQ(grid.block_count(), 0u);
    EXPECT_EQ(find_path(play.ground(), grid, {-50, 0, 0}, {50, 0, 0})->size(), 2u);
    EXPECT_FALSE(find_path(play.ground(), grid, Vec3(0), {200, 0, 0}));
}

TEST(Navigation, AGoalThatIsShutInLeadsAsNearAsPossibleUntilItOpens) {
    Playground play;
    const Entity room = play.add_box({8, -1, -3}, {14, 5, 3});
    const NavGrid grid;
    const Vec3 start{-50.5f, 0, 0.5f};
    const Vec3 goal{9.5f, 0, 0.5f};
    // The box begins at x = 8, so the path ends at 7.5, the middle of the last free cell before
    // it.
    EXPECT_EQ(find_path(play.ground(), grid, start, goal)->back(), Vec3(7.5f, 0, 0.5f));
    EXPECT_FALSE(find_path(play.ground(), grid, goal, with_y(goal, 5)));

    // This block lies away from the box, so removing the box must not cost its cached result.
    const auto untouched = grid.cached({-2, 0});
    play.world.despawn(room);
    play.app.update();
    EXPECT_EQ(find_path(play.ground(), grid, start, goal + axis_x * 30.0f)->size(), 2u);
    EXPECT_EQ(grid.cached({-2, 0}), untouched);
}

TEST(Navigation, TheWalkTestNamesWhatIsInTheWay) {
    const struct {
        Vec3 min, max, goal;
        std::optional<std::string_view> obstacle;
    } walks[] = {{{2, 0, -1}, {3, 0.4f, 2}, {5, 0, 0}, std::nullopt},
                 {{2, 0, -1}, {3, 3, 2}, {5, 0, 0}, "wall"},
                 {{2, 1.7f, -1}, {3, 3, 2}, {5, 0, 0}, "low head room"},
                 {{2, 4, -1}, {9, 5, 2}, {5, 5, 0}, "ends on another level"},
                 {{2, 4, -1}, {9, 5, 2}, {70, 0, 0}, "no ground"}};
    // A rise of 0.4 is stepped over. An underside at 1.7 is too low to pass beneath, while one at
    // 4 is clear, but then a goal at height 5 is on top of the box and the walk ends below it. At
    // x = 70 the ground has already ended.
    for (const auto& walk : walks) {
        Playground play;
        play.add_box(walk.min, walk.max);
        EXPECT_EQ(walk_test(play.ground(), Vec3(0), walk.goal).obstacle, walk.obstacle);
    }
}

TEST(Navigation, TheDebugViewDrawsEachLinkOfCachedBlocksOnce) {
    Playground play;
    play.app.add_plugin<NavDebugPlugin>().insert_resource(NavDebug{.half_width = 1, .enabled = true});
    play.world.spawn(OrbitCamera{.focus = {5, 0, 5}});
    const auto lines_drawn = [&] {
        play.app.run_schedule(Update);
        return play.world.resource<Gizmos>().segments().size();
    };
    // The view draws only what is cached and builds no block itself.
    EXPECT_EQ(lines_drawn(), 0u);
    play.world.resource<NavGrid>().block(play.ground(), {0, 0});
    // A half width of 1 gives 3 x 3 cells, with four lines for each cell.
    EXPECT_EQ(lines_drawn(), 9u * 4);
}

} // namespace
} // namespace veldra::render
