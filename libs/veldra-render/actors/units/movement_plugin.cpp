/*
 * Runs path searches as background tasks and moves units and grounded props in `Update`. A unit's
 * `path_wanted` flag starts a search, a `PathTask` on the unit holds it while it runs, and the
 * waypoints it yields go into `Unit::path`, which `unit_move_step` follows. Until they arrive the
 * path is empty, so the unit heads straight for its target.
 */
#include "veldra-render/actors/units/movement_plugin.hpp"

#include "veldra-base/log.hpp"
#include "veldra-base/value_text.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-render/actors/collision/collider.hpp"
#include "veldra-render/actors/navigation/path_search.hpp"
#include "veldra-render/actors/units/movement.hpp"
#include "veldra-render/steps.hpp"

#include <chrono>

namespace veldra::render {
namespace {

constexpr Logger logger{"veldra_render::units"};

/// Fewer units are moved sooner than other threads are woken.
constexpr std::size_t parallel_unit_count = 128;

/// Component: a running search for the way to `target`.
struct PathTask {
    Task<std::optional<Waypoints>> task;
    Vec3 target;
};

std::optional<Waypoints> path_task(const Ground& ground, const NavGrid& grid, Vec3 start, Vec3 goal) {
    const auto began = std::chrono::steady_clock::now();
    auto path = find_path(ground, grid, start, goal);
    if (logger.enabled(LogLevel::Debug)) {
        logger.debug("path {} -> {}: {} waypoints ending at {}, {}, {} nav blocks", vector_text(start),
                     vector_text(goal), path ? path->size() : 0,
                     debug_text(path ? std::optional(path->back()) : std::nullopt),
                     duration_text(std::chrono::steady_clock::now() - began, 1), grid.block_count());
    }
    return path;
}

void collect_paths(Query<Entity, Unit, PathTask> searches, Commands commands) {
    for (auto [entity, unit, search] : searches) {
        auto result = search.task.poll();
        if (!result) continue;
        commands.entity(entity).remove<PathTask>();
        // The unit may have been given another order while the search ran. `search.target` is a
        // plain copy of `Unit::target`, so exact comparison holds for as long as the goal is the
        // same.
        if (unit.state != UnitState::GoTo || unit.target != search.target) continue;
        // Where no way was found, the target becomes the only waypoint and the unit walks straight
        // at it.
        unit.path = std::move(*result).value_or(Waypoints{unit.target});
    }
}

void request_paths(Query<Entity, Mut<Unit>, const Transform> units, const TerrainHeights& terrain,
                   const WorldCollision& collision, const NavGrid& grid, Commands commands) {
    for (auto [entity, unit, transform] : units) {
        if (!unit->path_wanted) continue;
        // Cleared before the state is looked at, so a request overtaken by `steer` is dropped and
        // does not linger.
        unit.edit().path_wanted = false;
        if (unit->state != UnitState::GoTo) continue;
        // Captures by value, because the task runs on after this call and its reference parameters
        // have ended.
        auto search = [terrain, collision, grid, start = transform.translation, goal = unit->target] {
            return path_task({terrain, collision}, grid, start, goal);
        };
        commands.entity(entity).insert(PathTask{spawn_task(std::move(search)), unit->target});
    }
}

void move_units(Query<Mut<Transform>, Unit*, Has<FollowGround>, WithAny<Unit, FollowGround>, Without<Puppet>> movers,
                const TerrainHeights& terrain, const WorldCollision& collision, const GameClock& clock) {
    const Ground ground{terrain, collision};
    const auto move = [&](auto row) {
        auto [transform, unit, follows_ground] = row;
        Transform moved = *transform;
        if (unit) {
            // Writes only to this row's unit and its own copy of the transform, which is what lets
            // rows run in parallel.
            unit_move_step(moved, *unit, follows_ground, ground, clock.delta());
        } else {
            moved.translation = put_on_ground(moved.translation, ground);
        }
        transform.set(moved);
    };
    if (movers.count() >= parallel_unit_count) return movers.for_each_parallel(move);
    for (auto row : movers)
        move(row);
}

} // namespace

void UnitMovementPlugin::build(App& app) {
    app.add_plugin<CollisionPlugin>().init_resource<TerrainHeights, NavGrid>();
    // Chained so that a finished search is taken off its unit before a new one is put on.
    app.add(Update, chain(collect_paths, request_paths).in_set(RenderStep::RequestPaths));
    app.add(Update, group(move_units).in_set(RenderStep::MoveUnits));
}

} // namespace veldra::render
