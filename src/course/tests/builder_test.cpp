/*
 * Tests the parts of the layout one at a time on tiny hand-made courses. The fit and step tests
 * start from `one_jump_in`, a builder with two crates and a fixed random seed, and try a further
 * piece or step on it. The trap and clearance tests need no builder: they write the route nodes by
 * hand. The last test replaces terrain and ray cast with stubs.
 */
#include "course/layout/course_traps.hpp"
#include "course/layout/fit.hpp"
#include "course/layout/route_clearance.hpp"
#include "course/layout/steps.hpp"
#include "course/testing/box_world.hpp"

#include <gtest/gtest.h>

namespace halvoria::course {
namespace {

// The block's top is at model height 0, so `top` is the middle of its upper face and the rest
// hangs `thickness` below.
PlacedPiece crate(Vec3 top, float thickness = 1.0f) {
    return PlacedPiece::make(1, box_shape(2.0f, 2.0f, thickness), 1.0f, 0.0f, top, 0);
}

/// Ten yards above the water, with one level jump along +x behind it. A bank rises from z = 50 on.
CourseBuilder one_jump_in() {
    CourseBuilder builder{.shapes = box_shapes(),
                          .ground = [](Vec3 point) { return point.z > 50.0f ? 1.0f : -20.0f; },
                          .rng = {12345},
                          .heading = axis_x};
    builder.add_piece(crate({0, 10, 0}));
    builder.route.push_back({.position = {0, 10, 0}});
    // The crates are two yards wide, so the gap runs from x = 1 to 5.3. The jump itself is longer,
    // from 0.5 to 6.33.
    builder.jump_to({0.5f, 10, 0}, builder.add_piece(crate({6.3f, 10, 0})), {6.33f, 10, 0});
    return builder;
}

TEST(Fit, NamesTheFirstObstacle) {
    // Pairs on either side of a limit. Above the second crate, a bottom at 12.3 is too close to
    // its top at 10, and one at 13.7 is not. Beside the first crate, a gap of 4.5 yards is a
    // shortcut and one of 5 is not, while the first case may stand 3.7 yards from the last piece,
    // where the route goes on.
    const std::pair<Vec3, std::optional<Misfit>> cases[] = {
        {{12, 10, 0}, std::nullopt},          {{0, 2.05f, 60}, Misfit::Ground},   {{0, 5, 48}, Misfit::Shore},
        {{0, 7.1f, 48}, std::nullopt},        {{6.3f, 13.3f, 0}, Misfit::Pieces}, {{6.3f, 14.7f, 0}, std::nullopt},
        {{3.2f, 14.2f, 0}, Misfit::Corridor}, {{0, 10, 6.5f}, Misfit::Shortcut},  {{0, 10, 7.0f}, std::nullopt},
    };
    for (const auto& [top, misfit] : cases) {
        CourseBuilder builder = one_jump_in();
        EXPECT_EQ(find_misfit(builder, crate(top), {}), misfit) << top.x << ", " << top.y << ", " << top.z;
        EXPECT_EQ(builder.pieces.size(), 2u);
    }

    CourseBuilder builder = one_jump_in();
    // The same crate as in the corridor case: leaving out the last segment lifts that check, but
    // the crate still blocks the jump.
    EXPECT_EQ(find_misfit(builder, crate({3.2f, 14.2f, 0}), {.skip_last_segment = true}), Misfit::Jumps);
    // The ride leaves the second crate along z for 10 yards. A crate centred at z = 11 begins at
    // 10, where the carried crate reaches to 11.
    builder.set_pieces.rides.push_back({1, axis_z, 10.0f});
    EXPECT_EQ(find_misfit(builder, crate({6.3f, 10, 11}), {}), Misfit::Pieces) << "in the way of a ride";
}

TEST(Steps, EveryKindCanBeLaidAndAFailedOneLeavesNoTrace) {
    for (auto kind = StepKind::Hop; kind <= StepKind::Gallop; kind = StepKind(std::to_underlying(kind) + 1)) {
        CourseBuilder builder = one_jump_in();
        EXPECT_TRUE(retry(5, [&] { return route_walk(builder, kind, layout_tiers[0].params); }))
            << step_kind_name(kind);

        // A cliff leaves room for no more than the first piece of a step.
        CourseBuilder hemmed_in = one_jump_in();
        hemmed_in.ground = [](Vec3 point) { return point.x > 14.5f ? 50.0f : -20.0f; };
        const CourseBuilder before = hemmed_in;
        if (route_walk(hemmed_in, kind, layout_tiers[0].params)) continue;
        // The random state is left out on purpose, since failed attempts spend their draws, as the
        // next test shows.
        EXPECT_TRUE(hemmed_in.pieces == before.pieces && hemmed_in.route == before.route) << step_kind_name(kind);
        EXPECT_EQ(hemmed_in.heading, before.heading);
    }
}

TEST(Steps, FailedAttemptsSpendTheirDraws) {
    CourseBuilder builder = one_jump_in();
    builder.shapes = [](std::uint32_t) { return nullptr; };
    CourseRng expected = builder.rng;
    // One for the list, then a model and a scale for each of ten attempts.
    for (int draw = 0; draw < 21; ++draw)
        expected.next();
    EXPECT_FALSE(route_walk(builder, StepKind::Hop, layout_tiers[0].params));
    EXPECT_EQ(builder.rng, expected);
    EXPECT_EQ(builder.rejections.notes.at("hop: no shape"), 10u);
}

TEST(CourseTraps, SetPiecesGetTheirsUnlessTheyLieOutsideTheRoute) {
    Course course{.pieces = {crate(Vec3(0.0f))}};
    for (const float x : {0.0f, 5.0f, 10.0f, 15.0f})
        course.route.push_back({.position = {x, 0, 0}, .walk = true});
    // The route has nodes 0 to 3. Pad 3 has no next node to throw to, and rides 0 and 4 lack a
    // node before them or lie past the end. Ride 3 becomes a trap on node 2, the one before it. Of
    // the gallops only {0, 2} fits, giving a mount and a roll on steps 0 and 1.
    const SetPieces set_pieces{.launch_pads = {2, 3},
                               .rides = {{3, axis_x, 10.0f}, {0, axis_x, 9.0f}, {4, axis_x, 9.0f}},
                               .gallops = {{0, 2}, {2, 4}, {9, 1}}};
    const Site& site = site_row(SiteId::Kueste);
    const auto traps = lay_course_traps(course, set_pieces, 5, open_water(site), site, 1);

    using enum TrapKind;
    std::vector<std::pair<std::size_t, TrapKind>> laid;
    laid.reserve(traps.size());
    for (const CourseTrap& trap : traps)
        laid.emplace_back(trap.node, trap.kind);
    // Stops the test on a mismatch, because the lines below index up to the fifth trap.
    ASSERT_EQ(laid, (decltype(laid){{0, Mount}, {0, Roll}, {1, Roll}, {2, Pad}, {2, Ride}}));
    EXPECT_EQ(traps[0].reach, 2.0f);
    EXPECT_EQ(traps[1].length, 2.5f);
    EXPECT_EQ(traps[4].period, 8.5f);
}

TEST(RouteClearance, ATrapMayThreatenOnlyItsOwnStep) {
    std::vector<RouteNode> route;
    for (const Vec3& point : {Vec3(0, 0, 0), Vec3(10, 0, 0), Vec3(10, 0, 6), Vec3(0, 0, 6)})
        route.push_back({.position = point, .walk = true});
    EXPECT_TRUE(check_route_clearance({.kind = TrapKind::Fire, .position = {5, 1.1f, 0}}, route));
    EXPECT_FALSE(check_route_clearance({.kind = TrapKind::Saw, .position = {5, 0, 0}}, route));
    // Raises the way back. It is still six yards away from the fire, so height counts as well as
    // horizontal distance.
    route[2].position.y = route[3].position.y = 2.0f;
    EXPECT_FALSE(check_route_clearance({.kind = TrapKind::Fire, .position = {5, 1.1f, 0}}, route));
}

TEST(Ground, CountsCollidersOnlyWhereTheSiteHasThem) {
    // Terrain exists only at x > 0, and the ray reports 0.5 wherever it is cast. With colliders
    // the hit at 900 beats the terrain's 750, and the ray alone gives 800. Kueste ignores the ray,
    // so without terrain its ground is minus infinity.
    const WorldGround world{
        .terrain_height = [](float x, float) { return x > 0.0f ? std::optional(750.0f) : std::nullopt; },
        .raycast = [](Vec3, Vec3) { return 0.5f; },
    };
    EXPECT_EQ(ground_query(site_row(SiteId::Dirazud), world)({1, 0, 0}), 900.0f);
    EXPECT_EQ(ground_query(site_row(SiteId::Dirazud), world)({-1, 0, 0}), 800.0f);
    EXPECT_EQ(ground_query(site_row(SiteId::Kueste), world)({-1, 0, 0}), -infinity);
}

} // namespace
} // namespace halvoria::course
