#pragma once

#include "course/build_job.hpp"
#include "course/testing/box_world.hpp"
#include "editor/editor_run.hpp"
#include "profile/profile.hpp"
#include "race/race_plugin.hpp"
#include "race/race_result.hpp"
#include "race/racer.hpp"
#include "shell/phase.hpp"
#include "shell/race_choice.hpp"
#include "shell/settings/settings.hpp"
#include "ui/action.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-render/actors/collision/collider.hpp"
#include "veldra-render/actors/testing/shapes.hpp"
#include "veldra-render/actors/units/movement_plugin.hpp"
#include "veldra-render/models/model_request.hpp"

#include <memory>
#include <vector>

// A whole race without game data, models or drawing: a laid-out course of blocks that the racers stand on, and a sea
// floor below the water, where a fall ends.
namespace halvoria::race::testing {

/// The triangles of a piece's block, where the course stands it.
inline std::vector<render::Triangle> piece_triangles(const course::PlacedPiece& piece) {
    std::vector<render::Triangle> triangles = render::testing::box_triangles(piece.shape->min, piece.shape->max);
    for (render::Triangle& triangle : triangles)
        triangle = {piece.to_world(triangle.a), piece.to_world(triangle.b), piece.to_world(triangle.c)};
    return triangles;
}

/// Metres of the sea floor below the water level; deeper than a racer needs to count as fallen.
inline constexpr float sea_depth = 1.5f;
inline constexpr float sea_reach = 160.0f;

inline void spawn_course(World& world, const course::Course& course) {
    for (const course::PlacedPiece& piece : course.pieces) {
        world.spawn(Transform{},
                    render::Collider{std::make_shared<const std::vector<render::Triangle>>(piece_triangles(piece))});
    }
    const Vec3 centre = with_y(course.axis, course.water_level - sea_depth);
    world.spawn(Transform{}, render::testing::box_collider(centre - Vec3(sea_reach, 1.0f, sea_reach),
                                                           centre + Vec3(sea_reach, 0.0f, sea_reach)));
}

/// The course up to its first step on which a platform or a pad carries the racers, whose motion is the traps'.
inline course::Course first_stretch(course::Course course) {
    std::size_t last = course.route.size() - 1;
    for (const course::CourseTrap& trap : course.traps)
        if (trap.kind == course::TrapKind::Ride || trap.kind == course::TrapKind::Pad) last = std::min(last, trap.node);
    course.route.resize(last + 1);
    std::erase_if(course.traps, [&](const course::CourseTrap& trap) { return trap.node >= last; });
    while (!course.section_starts.empty() && course.section_starts.back() > last) {
        course.section_starts.pop_back();
        course.sections.pop_back();
    }
    course.end = course.route.back().position;
    return course;
}

/// System: no models are built here, which the countdown takes as an answer.
inline void models_fail(Commands commands, Query<Entity, With<Racer>, Without<render::ModelFailed>> racers) {
    for (auto [racer] : racers)
        commands.entity(racer).insert(render::ModelFailed{"no game data"});
}

/// An app in `Countdown` of a race on the laid-out course of `site`, or on its first stretch.
inline std::unique_ptr<App> headless_race(course::SiteId site, bool whole_course, Mode mode = Mode::Wettkampf) {
    auto app = std::make_unique<App>(RunMode::headless(1.0 / 60.0));
    World& world = app->world();
    course::Course course = build_course(course::BuiltFrom::level(site), course::box_world(site)).value();
    if (!whole_course) course = first_stretch(std::move(course));
    spawn_course(world, course);
    world.insert_resource(std::move(course));
    world.insert_resource(RaceChoice{.mode = mode, .site = site});
    world.insert_resource(Settings{});
    world.insert_resource(profile::Profile{});
    world.insert_resource(editor::EditorRun{});
    world.insert_resource(UiActions{});
    app->add_plugin<render::UnitMovementPlugin>();
    app->add_plugin<RacePlugin>();
    app->add_plugin<StormPlugin>();
    app->add(Update, group(models_fail).before(RaceSet::Countdown));
    app->init_state(Phase::Countdown);
    return app;
}

} // namespace halvoria::race::testing
