/*
 * Runs whole apps update by update to check how a wanted course comes to stand. A request put into
 * WantedCourse leads to a CourseBuild or to a find in BuiltCourses, and the result appears as the
 * Course and BuiltFrom resources with one entity for each piece. Sixty updates make one second,
 * the measure for the waits on a rock. Where a layout must not depend on what the app went through
 * before, a second app builds the same request by a plainer way and the two courses are compared.
 */
#include "course/build_job.hpp"
#include "course/course_entities.hpp"
#include "course/course_plugin.hpp"
#include "course/level_conversion.hpp"
#include "course/level_file.hpp"
#include "course/testing/box_world.hpp"
#include "course/testing/course_app.hpp"
#include "veldra-base/calendar.hpp"
#include "veldra-base/clock.hpp"
#include "veldra-base/files.hpp"
#include "veldra-base/testing/log_capture.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-render/actors/testing/shapes.hpp"
#include "veldra-render/models/culling.hpp"
#include "veldra-render/models/m2_model.hpp"
#include "veldra-render/models/model_data.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace halvoria::course {
namespace {

using testing::course_app;
using testing::course_stands;

// Asks for both components, since the markers and trap parts of a course carry CoursePiece too but
// no PieceIndex.
std::size_t count_pieces(App& app) {
    std::size_t count = 0;
    app.world().run([&](Query<With<CoursePiece, PieceIndex>> pieces) { count = pieces.count(); });
    return count;
}

void want(App& app, const BuiltFrom& request) {
    app.world().edit_resource<WantedCourse>().request = request;
}

TEST(CourseSystems, BuildsAndPlacesTheWantedCourse) {
    auto app = course_app(BuiltFrom::level(SiteId::Kueste));
    ASSERT_TRUE(course_stands(*app));
    const Course& course = app->world().resource<Course>();
    EXPECT_EQ(course.name, site_row(SiteId::Kueste).title);
    EXPECT_EQ(count_pieces(*app), course.pieces.size());
    EXPECT_FALSE(app->world().has_resource<CourseBuild>());
    EXPECT_NE(app->world().resource<BuiltCourses>().find(BuiltFrom::level(SiteId::Kueste)), nullptr);

    // Asking again for what stands does nothing.
    want(*app, BuiltFrom::level(SiteId::Kueste));
    app->update(3);
    EXPECT_FALSE(app->world().has_resource<CourseBuild>());
    EXPECT_EQ(count_pieces(*app), course.pieces.size());
}

TEST(CourseSystems, AChangeOfMindDropsTheRunningBuildAndACachedCourseReturns) {
    const BuiltFrom first = BuiltFrom::level(SiteId::Kueste);
    const BuiltFrom second = BuiltFrom::seeded(5, SiteId::Kueste);
    auto app = course_app(first);
    ASSERT_TRUE(course_stands(*app));
    // A copy, because the Course resource is removed when the second build starts and a reference
    // would be left dangling.
    const Course shown = app->world().resource<Course>();

    want(*app, second);
    app->update();
    EXPECT_FALSE(app->world().has_resource<Course>()) << "the shown course goes when the next build starts";
    EXPECT_EQ(count_pieces(*app), 0u);
    ASSERT_TRUE(app->world().has_resource<CourseBuild>());
    EXPECT_EQ(app->world().resource<CourseBuild>().request, second);

    want(*app, first);
    ASSERT_TRUE(course_stands(*app));
    EXPECT_EQ(app->world().resource<Course>(), shown);
    EXPECT_EQ(count_pieces(*app), shown.pieces.size());
}

// The collider sets the start of the count: 120 updates after it no build may exist yet, and after
// 190, a little over three seconds, one must have begun.
TEST(CourseSystems, OnARockTheBuildWaitsUntilTheCollisionHasBeenQuietForThreeSeconds) {
    auto app = course_app(BuiltFrom::level(SiteId::Fennhalde));
    app->update(60);
    const Vec3 start = site_row(SiteId::Fennhalde).start_position();
    app->world().spawn(Transform::from_translation(start), render::testing::box_collider(Vec3(-1.0f), Vec3(1.0f)));
    app->update(120);
    EXPECT_FALSE(app->world().has_resource<CourseBuild>()) << "two seconds after the last collider came";
    app->update(70);
    // A short build may already have ended within these updates, and then only the course is left
    // to see.
    EXPECT_TRUE(app->world().has_resource<CourseBuild>() || app->world().has_resource<Course>());
}

// Counted from the world's own collider, the first check comes after 1 + 30 + 30 + 30 + 60 = 151
// updates and the second after 211. If the removal of the part restarted the wait, only 120
// updates would have passed by the second check and nothing would have begun.
TEST(CourseSystems, OnARockWhatArrivesBelowTheShownCourseDoesNotRestartTheWait) {
    // The next course of the same rock waits beside the shown one, whose models keep arriving below its pieces.
    auto app = course_app(BuiltFrom::level(SiteId::Fennhalde));
    ASSERT_TRUE(course_stands(*app));
    // Without the scene's propagation the test gives each collider its place in the world itself.
    const Vec3 start = site_row(SiteId::Fennhalde).start_position();
    const GlobalTransform place(Transform::from_translation(start));
    Entity piece;
    app->world().run([&](Query<Entity, With<CoursePiece>> pieces) { piece = pieces.entities().front(); });
    const auto arrive = [&](Transform local, auto... below) {
        return app->world().spawn(local, place, render::testing::box_collider(Vec3(-1.0f), Vec3(1.0f)), below...);
    };
    // A collider of the world comes, and with it the wait begins.
    arrive(Transform::from_translation(start));
    app->update();
    const BuiltFrom next = BuiltFrom::seeded(5, SiteId::Fennhalde);
    want(*app, next);
    app->update(30);
    // A model below a piece, and one below that, then one goes again.
    const Entity model = arrive(Transform{}, ChildOf{piece});
    app->update(30);
    // Two levels below the piece, so a look at the direct parent alone would not show that it
    // belongs to the course.
    const Entity part = arrive(Transform{}, ChildOf{model});
    app->update(30);
    app->world().despawn(part);
    app->update(60);
    const auto begun = [&] {
        const CourseBuild* build = app->world().find_resource<CourseBuild>();
        const BuiltFrom* shown = app->world().find_resource<BuiltFrom>();
        return (build && build->request == next) || (shown && *shown == next);
    };
    EXPECT_FALSE(begun()) << "two and a half seconds into the wait";
    app->update(60);
    EXPECT_TRUE(begun()) << "three and a half seconds after the last collider of the world";
}

/// A decoration model with a block of collision, as the scenery spawns them.
Entity spawn_decoration(App& app, Vec3 place) {
    auto data = std::make_shared<render::M2Data>();
    data->m2.bounds_radius = 1.0f;
    const Entity model = app.world().spawn(Transform::from_translation(place), render::M2Model{std::move(data)},
                                           render::testing::box_collider(Vec3(-1.0f), Vec3(1.0f)));
    // The scenery marks a model once its place is known.
    app.update();
    app.world().insert(model, render::Cullable{});
    return model;
}

void expect_same_course(const Course& built, const Course& expected) {
    ASSERT_EQ(built.pieces.size(), expected.pieces.size());
    for (std::size_t index = 0; index < built.pieces.size(); ++index)
        ASSERT_EQ(built.pieces[index], expected.pieces[index]) << "piece " << index;
    EXPECT_EQ(built.route, expected.route);
    EXPECT_EQ(built.traps, expected.traps);
}

// Three apps take part. The first tells where the tower's third node lies. The second lets the
// level's course clear a decoration there and gives its pieces collision before the tower is
// wanted. The third lays out the tower with the decoration in place and no course before it. The
// towers match only if a layout still counts the cleared decoration and leaves out the collision
// of the shown pieces.
TEST(CourseSystems, ALayoutSeesTheWorldAsItWasBeforeAnyCourseStoodInIt) {
    const SiteId site = SiteId::Dirazud;
    const BuiltFrom tower = BuiltFrom::seeded(11, site);

    // A decoration in the way of the tower's first steps.
    auto bare = course_app(tower);
    ASSERT_TRUE(course_stands(*bare));
    const Vec3 decoration = raised(bare->world().resource<Course>().route[2].position, 0.5f);

    auto app = course_app(BuiltFrom::level(site));
    ASSERT_TRUE(course_stands(*app));
    const Course& shown = app->world().resource<Course>();
    const Entity cleared = spawn_decoration(*app, decoration);
    app->update(2);
    EXPECT_FALSE(app->world().contains(cleared)) << "the decoration stood in the way of the shown course";

    // Solid pieces enter the collision as their models would.
    app->world().run([&](Commands commands, Query<Entity, const PieceIndex> pieces) {
        // Without this step the shown pieces would have no collision here, and a layout that
        // wrongly took them for part of the world would go unnoticed.
        for (auto [entity, index] : pieces) {
            auto triangles = piece_triangles(shown.pieces[index.index]);
            commands.entity(entity).insert(
                render::Collider{std::make_shared<const std::vector<render::Triangle>>(std::move(triangles))});
        }
    });
    app->update(2);
    want(*app, tower);
    ASSERT_TRUE(course_stands(*app));

    auto fresh = course_app(tower, false);
    spawn_decoration(*fresh, decoration);
    fresh->update();
    testing::settle_site(*fresh, site);
    ASSERT_TRUE(course_stands(*fresh));
    expect_same_course(app->world().resource<Course>(), fresh->world().resource<Course>());
}

// The late app gets its block after 90 updates, halfway through the wait. After 150 more, 240 have
// gone by but only two and a half seconds since the block, so no build may be running. The course
// that follows must equal the one laid out with the block there from the beginning.
TEST(CourseSystems, OnARockALayoutBegunDuringTheWaitIsDroppedWhenAColliderComes) {
    const BuiltFrom request = BuiltFrom::level(SiteId::Fennhalde);
    auto bare = course_app(request);
    ASSERT_TRUE(course_stands(*bare));
    const Vec3 in_the_way = bare->world().resource<Course>().route[2].position;
    const auto block = [&](App& app) {
        app.world().spawn(Transform::from_translation(in_the_way),
                          render::testing::box_collider(Vec3(-3.0f), Vec3(3.0f)));
    };

    auto standing = course_app(request);
    block(*standing);
    ASSERT_TRUE(course_stands(*standing));
    const Course& expected = standing->world().resource<Course>();
    // Without this difference the last comparison would also pass for a layout that took no notice
    // of the block.
    ASSERT_NE(expected.route, bare->world().resource<Course>().route) << "the block moves the course";

    auto late = course_app(request);
    late->update(90);
    block(*late);
    late->update(150);
    EXPECT_FALSE(late->world().has_resource<CourseBuild>()) << "the wait begins again";
    ASSERT_TRUE(course_stands(*late));
    expect_same_course(late->world().resource<Course>(), expected);
}

// Looks only at builds that are still running; the result of one that has ended is looked up in
// BuiltCourses.
bool is_built_ahead(App& app, const BuiltFrom& request) {
    return std::ranges::count(app.world().resource<Prebuild>().running, request,
                              &std::pair<BuiltFrom, BuildTask>::first) > 0;
}

TEST(CourseSystems, ACourseAskedForAheadIsBuiltBesideTheShownOneAndNotAgainWhenWanted) {
    const BuiltFrom shown = BuiltFrom::level(SiteId::Kueste);
    const BuiltFrom next = BuiltFrom::seeded(5, SiteId::Kueste);
    const BuiltFrom on_rock = BuiltFrom::level(SiteId::Fennhalde);
    auto app = course_app(shown);
    ASSERT_TRUE(course_stands(*app));
    testing::settle_site(*app, on_rock.site);
    // Shared with the lambda, which stays in the world after this pointer is gone, and atomic so
    // that shapes may be asked for from more than one thread.
    auto loads = std::make_shared<std::atomic<int>>(0);
    app->world().insert_resource(
        CourseModels{[loads, shapes = app->world().resource<CourseModels>().shape_of](std::uint32_t fdid) {
            ++*loads;
            return shapes(fdid);
        }});

    app->world().edit_resource<CoursesAhead>().requests = {next, on_rock};
    app->update();
    EXPECT_TRUE(is_built_ahead(*app, next));
    EXPECT_FALSE(is_built_ahead(*app, on_rock)) << "its buildings may still be coming";
    EXPECT_EQ(app->world().resource<BuiltFrom>(), shown);
    // Taken after a single update, so the equality below also demands that no shape is asked for
    // again once the course is wanted.
    const int built_ahead = loads->load();
    EXPECT_GT(built_ahead, 0);

    // Wanted before or after its build ahead has ended, the course is built once.
    want(*app, next);
    ASSERT_TRUE(course_stands(*app));
    EXPECT_FALSE(is_built_ahead(*app, next));
    EXPECT_EQ(loads->load(), built_ahead) << "nothing is built twice";
    auto fresh = course_app(next);
    ASSERT_TRUE(course_stands(*fresh));
    expect_same_course(app->world().resource<Course>(), fresh->world().resource<Course>());
}

// Site and seed follow from the current week, so the level shown first is taken from that same
// site. The test itself never asks for the tower before it looks for it in the cache.
TEST(CourseSystems, TheWeeklyTowerIsBuiltAheadOnceAndServedFromTheCache) {
    const BuiltFrom weekly = weekly_site_seed(week_number(unix_seconds()));
    auto app = course_app(BuiltFrom::level(weekly.site));
    ASSERT_TRUE(course_stands(*app));
    app->update(2);
    EXPECT_TRUE(app->world().resource<Prebuild>().running.empty());
    const Course* ahead = app->world().resource<BuiltCourses>().find(weekly);
    ASSERT_NE(ahead, nullptr);
    const Course prepared = *ahead;

    want(*app, weekly);
    ASSERT_TRUE(course_stands(*app));
    EXPECT_EQ(app->world().resource<Course>(), prepared);
    EXPECT_EQ(app->world().resource<BuiltCourses>().entries.size(), 2u) << "nothing is built twice";
}

TEST(CourseSystems, TheEditorBuildsNothingOfItsOwnAccord) {
    auto app = course_app(BuiltFrom::level(SiteId::Kueste));
    // The request is already in place and would start a build in the following updates; the phase
    // alone holds it back.
    app->world().edit_resource<NextState<Phase>>().set(Phase::Editor);
    app->update(5);
    EXPECT_FALSE(app->world().has_resource<CourseBuild>());
    EXPECT_FALSE(app->world().has_resource<Course>());
}

// Each block has its own switches. The app is declared after them and so is destroyed before the
// environment is restored.
TEST(CourseSystems, ExportAndLayoutOnlyActOnTheFinishedCourse) {
    // A switch's value is UTF-8, which Windows must be handed as UTF-16.
    const std::string path = ::testing::TempDir() + "exported-course-für-später.toml";
    (void)remove_file(path_from_text(path));
    {
        const ScopedEnv exporting("HALVORIA_EXPORT", path);
        const ScopedEnv layout_only("HALVORIA_LAYOUT_ONLY", "1");
        // Another site's name keeps the app from ending after the layout but does not hold back
        // the export.
        const ScopedEnv other_site("HALVORIA_SITE", "fennhalde");
        auto app = course_app(BuiltFrom::level(SiteId::Kueste));
        ASSERT_TRUE(course_stands(*app));
        EXPECT_FALSE(app->exit_status()) << "another site is asked for";
        const auto text = read_text_file(path_from_text(path));
        ASSERT_TRUE(text);
        EXPECT_TRUE(level_from_text(*text) == level_file_of_course(app->world().resource<Course>()));
    }
    {
        const ScopedEnv layout_only("HALVORIA_LAYOUT_ONLY", "1");
        const ScopedEnv this_site("HALVORIA_SITE", "KUESTE");
        // The path is a directory, so writing a file there fails; that is logged and the exit
        // status is still zero.
        const ScopedEnv unwritable("HALVORIA_EXPORT", ::testing::TempDir());
        LogCapture log;
        auto app = course_app(BuiltFrom::level(SiteId::Kueste));
        ASSERT_TRUE(course_stands(*app));
        EXPECT_EQ(log.count("could not write the course"), 1);
        EXPECT_EQ(log.count("layout only: "), 1);
        EXPECT_EQ(app->exit_status(), 0);
    }
    {
        const ScopedEnv layout_only("HALVORIA_LAYOUT_ONLY", "");
        // The byte 0xFC does not occur in UTF-8, so this value cannot be read as text.
        const ScopedEnv garbled("HALVORIA_SITE", "K\xfcste");
        auto app = course_app(BuiltFrom::level(SiteId::Kueste));
        ASSERT_TRUE(course_stands(*app));
        EXPECT_EQ(app->exit_status(), 0) << "a site filter that is no text passes every site";
    }
}

} // namespace
} // namespace halvoria::course
