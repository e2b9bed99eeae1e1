#pragma once

#include "base/action.hpp"
#include "base/editor_run.hpp"
#include "base/net_log.hpp"
#include "base/phase.hpp"
#include "base/profile.hpp"
#include "base/race_choice.hpp"
#include "base/racer.hpp"
#include "base/settings.hpp"
#include "combat/abilities.hpp"
#include "combat/ability_file.hpp"
#include "combat/combat.hpp"
#include "combat/targeting.hpp"
#include "combat/traps.hpp"
#include "course/build_job.hpp"
#include "course/course_entities.hpp"
#include "course/course_placement.hpp"
#include "course/testing/box_world.hpp"
#include "race/race_plugin.hpp"
#include "race/race_result.hpp"
#include "veldra-base/coordinates.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/render/gizmos.hpp"
#include "veldra-render/actors/collision/collider.hpp"
#include "veldra-render/actors/testing/shapes.hpp"
#include "veldra-render/actors/units/movement_plugin.hpp"
#include "veldra-render/models/model_request.hpp"

#include <algorithm>
#include <memory>
#include <vector>

// A whole race without game data or drawing: the laid-out course, placed as the game places it, with a block for each
// piece's model that the racers stand on and the traps move, and a sea floor below the water, where a fall ends.
namespace halvoria::race::testing {

using course::piece_triangles;

/// Metres of the sea floor below the water level; deeper than a racer needs to count as fallen.
inline constexpr float sea_depth = 1.5f;
inline constexpr float sea_reach = 160.0f;

/// The course as the game places it, pieces, trap parts and markers, above a sea floor where a fall ends.
inline void spawn_course(World& world, const course::Course& course) {
    Commands commands = world.commands();
    course::place_course(course, commands);
    const Vec3 centre = with_y(course.axis, course.water_level - sea_depth);
    world.spawn(Transform{}, render::testing::box_collider(centre - Vec3(sea_reach, 1.0f, sea_reach),
                                                           centre + Vec3(sea_reach, 0.0f, sea_reach)));
    world.flush();
}

/// System: answers each piece's model request as the model service does, with its block as the model's collision, so
/// that crumbling platforms lose and regain it as they would in the game. Trap parts and markers get no model.
inline void build_piece_blocks(
    Commands commands, const course::Course& course,
    Query<Entity, const course::PieceIndex, With<render::ModelRequest>, Without<render::ModelSpawned>> pieces) {
    for (auto [entity, index] : pieces) {
        if (index.index >= course.pieces.size()) continue;
        const auto triangles =
            std::make_shared<const std::vector<render::Triangle>>(piece_triangles(course.pieces[index.index]));
        const Entity model = commands.entity(entity).spawn_child(Transform{}, render::Collider{triangles});
        commands.entity(entity).insert(render::ModelSpawned{model});
    }
}

/// System: no models are built here, which the countdown takes as an answer.
inline void models_fail(Commands commands, Query<Entity, With<Racer>, Without<render::ModelFailed>> racers) {
    for (auto [racer] : racers)
        commands.entity(racer).insert(render::ModelFailed{"no game data"});
}

/// An app in `Countdown` of a race on the laid-out course of `site`, with its traps and the racers' abilities, in
/// frames of `step` seconds.
inline std::unique_ptr<App> headless_race(course::SiteId site, Mode mode = Mode::Wettkampf, double step = 1.0 / 60.0) {
    auto app = std::make_unique<App>(RunMode::headless(step));
    World& world = app->world();
    course::Course course = build_course(course::BuiltFrom::level(site), course::box_world(site)).value();
    spawn_course(world, course);
    world.insert_resource(std::move(course));
    world.insert_resource(RaceChoice{.mode = mode, .site = site});
    world.insert_resource(Settings{});
    world.insert_resource(profile::Profile{});
    world.insert_resource(editor::EditorRun{});
    world.insert_resource(UiActions{});
    world.insert_resource(NetLog{});
    app->add_plugin<render::UnitMovementPlugin>();
    app->add_plugin<AssetPlugin<Image>>();
    app->init_resource<Gizmos>();
    world.insert_resource(combat::AbilityList{combat::load_ability_file()});
    app->add_plugin<combat::AbilitiesPlugin>();
    app->add_plugin<combat::TrapsPlugin>();
    app->add_plugin<combat::TargetingPlugin>();
    app->add_plugin<combat::CombatPlugin>();
    app->add_plugin<RacePlugin>();
    app->add_plugin<StormPlugin>();
    app->add(Update, group(models_fail, build_piece_blocks).before(RaceSet::Countdown));
    app->init_state(Phase::Countdown);
    return app;
}

} // namespace halvoria::race::testing
