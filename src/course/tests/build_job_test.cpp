/*
 * Lays out whole courses over the block models and formula ground of box_world.hpp and checks the
 * result. The `BuildJob` tests go through `built`, or call `build_course` themselves when they
 * first change the inputs: threads, a pending level, the ground or the cancel check. The last two
 * tests skip the job and hand a site and a seed to `layout_course`. Finished courses are judged by
 * simulating their jumps again, by their plan and by the level file made from them.
 */
#include "course/layout/fit.hpp"
#include "course/layout/generator.hpp"
#include "course/level_conversion.hpp"
#include "course/share_code.hpp"
#include "course/testing/box_world.hpp"
#include "course/testing/course_checks.hpp"
#include "veldra-base/testing/fake_clock.hpp"
#include "veldra-base/testing/log_capture.hpp"
#include "veldra-base/testing/scoped_env.hpp"

#include <atomic>
#include <set>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace halvoria::course {
namespace {

// `value()` throws when nothing was built, so the calling test fails at once.
Course built(const BuiltFrom& request) {
    return build_course(request, box_world(request.site)).value();
}

TEST(BuildJob, EverySiteGetsACourseThatCanBeRacedAndShared) {
    std::set<TrapKind> kinds;
    for (const SiteId site : all_sites) {
        const Course course = built(BuiltFrom::level(site));
        EXPECT_TRUE(meets_plan(course)) << course.name;
        EXPECT_EQ(course.name, site_row(site).title);
        EXPECT_EQ(course.sections.back(), "Gipfel");
        EXPECT_THAT(jumps_that_miss(course), ::testing::IsEmpty()) << course.name;
        EXPECT_TRUE(std::ranges::is_sorted(course.traps, {}, &CourseTrap::node));
        for (const CourseTrap& trap : course.traps)
            kinds.insert(trap.kind);

        // What is read back is compared with the level file and not with the course, so a value
        // that the text or the share code loses or rounds makes the two differ.
        const LevelFile level = level_file_of_course(course);
        EXPECT_TRUE(level_from_text(level_to_text(level)) == level);
        EXPECT_TRUE(level_from_share_code(level_to_share_code(level)) == level);
    }
    EXPECT_EQ(kinds.size(), 11u) << "all but the three kinds that need small stones or short jumps";
}

TEST(BuildJob, NearlyEveryWeekGetsAWholeTower) {
    // Noon UTC. ISO week 1 is the one with the year's first Thursday, here 7 January, so this
    // Sunday still belongs to week 53 of 2020. The name follows the clock and not the seed: all
    // fifty weeks below give KW 53.
    const FakeClock sunday_3_january_2021(1'609'675'200);
    int whole = 0;
    for (std::uint64_t week = 2900; week < 2950; ++week) {
        const Course course = built(weekly_site_seed(week));
        EXPECT_EQ(course.name, "Wochenturm KW 53");
        EXPECT_THAT(jumps_that_miss(course), ::testing::IsEmpty()) << course.name;
        whole += meets_plan(course) ? 1 : 0;
    }
    EXPECT_GE(whole, 45);
}

// Players compare times and race together on a seed, so a change of these keys breaks boards, ghosts and groups.
TEST(BuildJob, ASeedGivesTheSameFileWithEveryCompilerAndThreadCount) {
    const std::pair<SiteId, std::string_view> keys[] = {{SiteId::Fennhalde, "49ea8dfb6bda5145"},
                                                        {SiteId::Kueste, "557e16bb8778e158"}};
    for (const auto& [site, key] : keys) {
        for (const unsigned threads : {1u, 5u}) {
            BuildInputs inputs = box_world(site);
            inputs.threads = threads;
            const Course course = build_course(BuiltFrom::level(site), inputs).value();
            EXPECT_EQ(level_key(level_to_text(level_file_of_course(course))), key) << threads << " threads";
        }
    }
}

TEST(BuildJob, APendingLevelIsUsedAndItsTrapsCanBeLaidAnew) {
    const BuiltFrom request = BuiltFrom::custom(SiteId::Dirazud, 3);
    const LogCapture log;
    const Course laid_out = built(request);
    EXPECT_EQ(laid_out.name, "Dirazud");
    EXPECT_FALSE(log.contains("level file empty"));

    LevelFile level = level_file_of_course(laid_out);
    level.name = "Eigene";
    // Only rides stay, so that a count tells the file's traps from newly laid ones: the plain
    // builds must return just these, the one under `HALVORIA_RETRAP` more.
    std::erase_if(level.traps, [](const TrapFile& trap) { return trap.kind != TrapKind::Ride; });
    BuildInputs inputs = box_world(request.site);
    inputs.pending_level = level_to_text(level);
    EXPECT_EQ(build_course(request, inputs)->name, "Eigene");
    EXPECT_EQ(build_course(request, inputs)->traps.size(), level.traps.size());

    const ScopedEnv retrap("HALVORIA_RETRAP", "");
    const auto traps = build_course(request, inputs)->traps;
    EXPECT_GT(traps.size(), level.traps.size());
    EXPECT_EQ(std::ranges::count(traps, TrapKind::Ride, &CourseTrap::kind), std::ssize(level.traps));
}

TEST(BuildJob, StopsSoonAfterItIsCancelled) {
    std::atomic<int> probes = 0;
    BuildInputs inputs = box_world(SiteId::Himmelsleiter);
    // The wrapper captures a copy of the old query, because this assignment replaces
    // `inputs.ground`; through a reference it would call itself without end.
    inputs.ground = [&, ground = inputs.ground](Vec3 point) {
        ++probes;
        return ground(point);
    };
    // Turns true at probe 2001, so the bound of 10,000 leaves just under 8,000 probes until the
    // build must have noticed.
    inputs.cancelled = [&] { return probes > 2000; };
    EXPECT_FALSE(build_course(BuiltFrom::level(SiteId::Himmelsleiter), inputs));
    EXPECT_LT(probes, 10'000);
}

TEST(Layout, WithoutAnyModelTheCourseIsItsDock) {
    const Site& site = site_row(SiteId::Himmelsleiter);
    const Course course = layout_course([](std::uint32_t) { return nullptr; }, open_water(site), site, 0).value();
    EXPECT_EQ(course.pieces.size(), 1u);
    EXPECT_FLOAT_EQ(course.climb(), 0.5f);
    EXPECT_EQ(course.sections, (std::vector<std::string>{"Seeufer", "Bootssteg", "Gipfel"}))
        << "two short climbs end it";
}

TEST(Layout, TheStartDockStandsClearOfTheRock) {
    const Site& site = site_row(SiteId::Fennhalde);
    ASSERT_TRUE(site.rock);
    const Vec3 axis = wow_to_engine(Vec3(site.rock->point, site.water_level));
    const Vec3 outwards = normalize(wow_to_engine(Vec3(site.rock->direction, 0.0f)));
    const Vec3 across = cross(outwards, Vec3(0.0f, 1.0f, 0.0f));
    // The rock ends 30 yards out along its direction but is twice as wide across it, so that a dock laid along the
    // shore five yards out would stand on its flanks.
    const auto in_rock = [=](Vec3 point) {
        // Both directions are horizontal, so the height of `point` drops out and the corner check
        // below can pass 0. A point 50 yards across gives 0.69 and lies in the rock; one 35 yards
        // out gives 1.36 and is clear.
        const Vec3 offset = point - axis;
        return square(dot(offset, outwards) / 30.0f) + square(dot(offset, across) / 60.0f) < 1.0f;
    };
    const GroundQuery ground = [&](Vec3 point) {
        return in_rock(point) ? site.water_level + 40.0f : site.water_level - 20.0f;
    };
    const Course course = layout_course(box_shapes(), ground, site, site.seed).value();

    const PlacedPiece& dock = course.pieces.front();
    const Footprint deck = world_bounds(dock);
    for (const Vec2& corner : {Vec2(-1.0f, -1.0f), Vec2(-1.0f, 1.0f), Vec2(1.0f, -1.0f), Vec2(1.0f, 1.0f)}) {
        const Vec2 at = deck.point_at(corner);
        EXPECT_FALSE(in_rock(Vec3(at.x, 0.0f, at.y))) << "a corner of the dock stands in the rock";
    }
    // Without this bound a dock far out at sea would pass the corner checks too.
    EXPECT_LT(dot(course.route.front().position - axis, outwards), 45.0f) << "it stays by the rock";
}

} // namespace
} // namespace halvoria::course
