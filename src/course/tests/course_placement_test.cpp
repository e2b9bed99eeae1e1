#include "base/trap_part.hpp"
#include "course/build_job.hpp"
#include "course/course_entities.hpp"
#include "course/course_placement.hpp"
#include "course/testing/box_world.hpp"
#include "veldra-base/value_text.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-render/actors/collision/collider.hpp"
#include "veldra-render/models/m2_model.hpp"
#include "veldra-render/models/model_data.hpp"
#include "veldra-render/models/model_request.hpp"

#include <gtest/gtest.h>

namespace halvoria::course {
namespace {

constexpr std::uint32_t crate_model = 1000;

/// A row of crates along -z, each a little higher, with a node on each.
Course row_of_crates(std::size_t count) {
    Course course{.name = "Reihe", .water_level = 0.0f, .site = SiteId::Kueste};
    for (std::size_t index = 0; index < count; ++index) {
        const Vec3 at(0.0f, 1.0f + static_cast<float>(index), -4.0f * static_cast<float>(index));
        course.pieces.push_back(PlacedPiece::make(crate_model, box_shape(3.0f, 3.0f, 1.0f), 1.0f, 0.0f, at, 1));
        course.route.push_back({.piece = index, .section = 1, .position = at, .takeoff = at});
    }
    if (!course.route.empty()) course.end = course.route.back().position;
    course.section_starts = {0};
    course.sections = {"Gipfel"};
    return course;
}

struct Placed {
    std::size_t pieces = 0;
    std::size_t moving = 0;
    std::size_t trap_parts = 0;
    std::size_t markers = 0;
};

Placed place(const Course& course) {
    World world;
    world.run([&](Commands commands) { place_course(course, commands); });
    Placed placed;
    world.run([&](Query<Has<PieceIndex>, Has<render::MovingCollider>, Has<combat::TrapPart>, With<CoursePiece>> all) {
        for (auto [piece, moving, part] : all) {
            placed.pieces += piece;
            placed.moving += moving;
            placed.trap_parts += part;
            placed.markers += !piece && !part;
        }
    });
    return placed;
}

TEST(CoursePlacement, SpikesStandInRowsByTheirSpan) {
    for (const auto& [span, parts] : {std::pair{1.2f, 14u}, {0.0f, 2u}, {0.4f, 6u}}) {
        Course course = row_of_crates(3);
        course.traps.push_back({.kind = TrapKind::Spikes, .node = 1, .span = span});
        EXPECT_EQ(place(course).trap_parts, parts) << span;
    }
}

TEST(CoursePlacement, MovingTrapsCarryThePieceAfterTheirNode) {
    Course course = row_of_crates(4);
    course.traps = {{.kind = TrapKind::Float, .node = 1},
                    {.kind = TrapKind::Float, .node = 1},
                    {.kind = TrapKind::Saw, .node = 2},
                    {.kind = TrapKind::Ride, .node = 3}};
    EXPECT_EQ(moving_pieces(course), (std::vector<std::size_t>{2, 2})) << "a ride on the last node moves nothing";
    const Placed placed = place(course);
    EXPECT_EQ(placed.pieces, 4u);
    EXPECT_EQ(placed.moving, 1u);
    EXPECT_EQ(placed.trap_parts, 1u) << "only the saw has a part of its own";
}

TEST(CoursePlacement, MarkersStandOnTheSummitAndAtEachFurtherSection) {
    EXPECT_EQ(place(row_of_crates(1)).markers, 0u);
    Course course = row_of_crates(6);
    EXPECT_EQ(place(course).markers, 1u);
    course.section_starts = {0, 2, 4, 9};
    EXPECT_EQ(place(course).markers, 3u) << "a section start beyond the route has no marker";
}

TEST(CoursePlacement, TheSummitFlagFindsLevelGroundAndElseStandsOnTheNode) {
    Course course = row_of_crates(3);
    const auto pose = summit_marker_pose(course);
    ASSERT_TRUE(pose);
    EXPECT_NEAR(pose->translation.y, course.end.y, 1e-4f);
    EXPECT_NEAR(pose->translation.z, course.end.z - 0.8f, 1e-3f) << "as far on as the first candidate goes";
    EXPECT_NEAR(pose->scale.x, 0.45f, 1e-6f);
    EXPECT_GT(dot(pose->rotation * -axis_z, -axis_z), 0.99f) << "it faces the way up";

    // A last node floating above its piece finds no level spot.
    course.route.back().position.y += 2.0f;
    EXPECT_EQ(summit_marker_pose(course)->translation, course.route.back().position);
}

/// The scenery marks a model once its place is known.
Entity spawn_decoration(App& app, Vec3 place) {
    auto data = std::make_shared<render::M2Data>();
    data->m2.bounds_radius = 0.5f;
    const Entity model = app.world().spawn(Transform::from_translation(place), render::M2Model{std::move(data)});
    app.update();
    app.world().insert(model, render::Cullable{});
    return model;
}

TEST(CoursePlacement, TheCoursesWayByPlaceAnswersAsLookingAtEveryPieceAndNode) {
    const Course course =
        build_course(BuiltFrom::level(SiteId::Himmelsleiter), box_world(SiteId::Himmelsleiter)).value();
    const CourseWay way(course);
    Vec3 low = course.route.front().position;
    Vec3 high = low;
    for (const RouteNode& node : course.route) {
        low = glm::min(low, node.position);
        high = glm::max(high, node.position);
    }
    // Models on a fine grid over the course and beyond it, of every size from a pebble to a hall, and some exactly at
    // the clearance from a node, where rounding decides.
    int held = 0;
    int asked = 0;
    const auto ask = [&](Vec3 place, float radius) {
        ++asked;
        const bool plain = in_course_way(course, place, radius);
        held += plain ? 1 : 0;
        EXPECT_EQ(way.holds(place, radius), plain) << place.x << " " << place.y << " " << place.z << " r " << radius;
    };
    for (float x = low.x - 30.0f; x <= high.x + 30.0f; x += 1.7f) {
        for (float z = low.z - 30.0f; z <= high.z + 30.0f; z += 1.9f) {
            const float t = std::fmod(std::abs(x * 0.37f + z * 0.11f), 1.0f);
            ask(Vec3(x, glm::mix(low.y, high.y, t), z), 0.2f + 6.0f * std::fmod(t * 7.0f, 1.0f));
        }
    }
    for (const RouteNode& node : course.route)
        ask(node.position + Vec3(3.5f, 0.0f, 0.0f), 0.5f);
    ask(course.route.front().position, 400.0f);
    EXPECT_GT(held, asked / 50) << "the grid must reach the course";
    EXPECT_LT(held, asked) << "and beyond it";
}

TEST(CoursePlacement, DecorationInTheCoursesWayGoesUnlessItStaysUnderWater) {
    App app;
    app.init_resource<ViewLines, ClearedModels>();
    app.add(Update, group(clear_world_models));
    Course course = row_of_crates(3);
    course.water_level = -3.0f;
    const Entity on_piece = spawn_decoration(app, Vec3(0.0f, 1.5f, -4.0f));
    const Entity sunken = spawn_decoration(app, Vec3(0.0f, -4.0f, -4.0f));
    const Entity far_away = spawn_decoration(app, Vec3(40.0f, 1.0f, 0.0f));
    app.update();
    EXPECT_TRUE(app.world().contains(on_piece)) << "nothing is cleared without a course";

    app.world().insert_resource(course);
    app.update();
    EXPECT_FALSE(app.world().contains(on_piece));
    EXPECT_TRUE(app.world().contains(sunken));
    EXPECT_TRUE(app.world().contains(far_away));

    // One that streams in later is looked at once; a view line clears what stands by it.
    const Entity late = spawn_decoration(app, Vec3(0.5f, 2.0f, -8.0f));
    app.update();
    EXPECT_FALSE(app.world().contains(late));
    app.world().edit_resource<ViewLines>().segments.push_back({Vec3(40.0f, 0.0f, 5.0f), Vec3(40.0f, 0.0f, -5.0f)});
    app.update();
    EXPECT_FALSE(app.world().contains(far_away));
}

TEST(CoursePlacement, EachOfAFieldOfDecorationIsJudgedOnItsOwn) {
    App app;
    app.init_resource<ViewLines, ClearedModels>();
    app.add(Update, group(clear_world_models));
    Course course = row_of_crates(6);
    course.water_level = -1.0f;
    // Hundreds of models across the course and around it, at heights above, beside and below its pieces, all made
    // known in one frame as a site streaming in does.
    const auto field = [&](float lift) {
        std::vector<std::pair<Entity, Vec3>> models;
        for (float x = -6.0f; x <= 6.0f; x += 1.5f) {
            for (float z = -26.0f; z <= 4.0f; z += 1.5f) {
                const Vec3 at(x, lift + 0.25f * (x - z), z);
                auto data = std::make_shared<render::M2Data>();
                data->m2.bounds_radius = 0.5f;
                models.emplace_back(
                    app.world().spawn(Transform::from_translation(at), render::M2Model{std::move(data)}), at);
            }
        }
        app.update();
        for (const auto& [model, at] : models)
            app.world().insert(model, render::Cullable{});
        return models;
    };
    const auto expect_judged = [&](const std::vector<std::pair<Entity, Vec3>>& models) {
        std::size_t cleared = 0;
        for (const auto& [model, at] : models) {
            const bool in_way = in_course_way(course, at, 0.5f) && at.y + 0.5f > course.water_level;
            EXPECT_EQ(app.world().contains(model), !in_way) << vector_text(at);
            cleared += in_way;
        }
        EXPECT_GT(cleared, 0u);
        EXPECT_LT(cleared, models.size());
    };
    // Those that were there when the course came, and those that stream in after it.
    const auto before = field(-4.0f);
    app.update();
    app.world().insert_resource(course);
    app.update();
    expect_judged(before);
    const auto after = field(-2.0f);
    app.update();
    expect_judged(after);
}

TEST(CoursePlacement, DecorationIsJudgedAgainWhenTheLayoutChangesButNotWhenPlatformsMove) {
    App app;
    app.init_resource<ViewLines, ClearedModels>();
    app.add(Update, group(clear_world_models));
    app.world().insert_resource(row_of_crates(3));
    const Entity crate = spawn_decoration(app, Vec3(40.0f, 1.0f, 0.0f));
    app.update();
    // A model that comes to stand in the way is not looked at again while only the platforms move.
    app.world().edit<Transform>(crate)->translation = Vec3(0.0f, 1.5f, -4.0f);
    for (const float lift : {0.5f, 1.0f, 1.5f}) {
        app.world().edit_resource<Course>().moving_offsets = {{1, Vec3(0.0f, lift, 0.0f)}};
        app.update();
    }
    EXPECT_TRUE(app.world().contains(crate));
    // A piece that moves changes the layout.
    Course& course = app.world().edit_resource<Course>();
    course.pieces[2] = course.pieces[2].moved_by(Vec3(0.0f, 0.0f, -1.0f));
    app.update();
    EXPECT_FALSE(app.world().contains(crate));
    // What streams in afterwards is judged by the layout as it now stands.
    Course& again = app.world().edit_resource<Course>();
    again.pieces[0] = again.pieces[0].moved_by(Vec3(60.0f, 0.0f, 0.0f));
    app.update();
    const Entity beside = spawn_decoration(app, Vec3(60.0f, 1.5f, 0.0f));
    app.update();
    EXPECT_FALSE(app.world().contains(beside));

    // What streams in while there is no course is judged by the next, though it is laid out the same.
    app.world().remove_resource<Course>();
    app.update();
    const Entity later = spawn_decoration(app, Vec3(0.0f, 1.5f, -4.0f));
    app.update();
    app.world().insert_resource(row_of_crates(3));
    app.update();
    EXPECT_FALSE(app.world().contains(later));
}

} // namespace
} // namespace halvoria::course
