/*
 * Runs a headless app with unit movement on flat ground, for tests to fill with boxes and units.
 * Adding a box steps the app by one frame, while adding a unit does not, so units that are already
 * there live through a frame whenever a box arrives.
 */
#pragma once

#include "veldra-engine/engine.hpp"
#include "veldra-render/actors/collision/ground.hpp"
#include "veldra-render/actors/testing/shapes.hpp"
#include "veldra-render/actors/units/movement_plugin.hpp"
#include "veldra-render/actors/units/unit.hpp"

namespace veldra::render::testing {

/// An app in which units move over level terrain at height 0.
struct Playground {
    // The run mode takes seconds per frame, hence the reciprocal: 60 frames a second give 1/60.
    explicit Playground(double frames_per_second = 60) : app(RunMode::headless(1 / frames_per_second)) {
        app.add_plugin<UnitMovementPlugin>();
        world.edit_resource<TerrainHeights>().insert(world.spawn(Transform{}), flat_chunks(0.0f));
    }

    /// Solid at once, which takes a frame.
    template <class... Components>
    Entity add_box(Vec3 min, Vec3 max, Components... components) {
        const Entity box = world.spawn(box_collider(min, max), std::move(components)...);
        app.update();
        return box;
    }

    template <class... Components>
    Entity add_unit(Vec3 position, Unit unit = {}, Components... components) {
        return world.spawn(std::move(unit), FollowGround{}, Transform::from_translation(position),
                           std::move(components)...);
    }

    Unit& unit(Entity entity) { return *world.edit<Unit>(entity); }
    Vec3 position(Entity entity) const { return world.get<Transform>(entity)->translation; }
    Ground ground() const { return {world.resource<TerrainHeights>(), world.resource<WorldCollision>()}; }

    // Has to stand before `world`, which is initialised from it.
    App app;
    World& world = app.world();
};

} // namespace veldra::render::testing
