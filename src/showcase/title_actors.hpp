// The racers that the title clips stage, and the clean-up when the title ends.
#pragma once

#include "base/prelude.hpp"
#include "base/site_id.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/scene/transform.hpp"
#include "veldra-render/actors/camera/orbit_camera.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

namespace veldra::render {
struct Install;
}

namespace halvoria::combat {
struct AbilityList;
}

namespace halvoria::course {
struct Course;
}

namespace halvoria::race {
struct Racer;
struct Bot;
} // namespace halvoria::race

namespace halvoria {

struct ShotTarget;
struct TitleClips;

/// Component: a racer of a title take, which attacks nobody.
struct Actor {};

/// Component: a racer of the title scene, of the course on this site. The loading screen's camera circles them.
struct Backdrop {
    course::SiteId site = course::SiteId::Fennhalde;
};

/// Component: the route node at which the racer counts as standing once it is placed.
struct StartAt {
    std::size_t node = 0;
};

/// What one staging of the title scene shares among its actors.
struct ActorStage {
    const render::Install* install = nullptr;
    const combat::AbilityList& abilities;
    const course::Course& course;
    /// The highest route node that an actor may be given.
    std::size_t last_node = 0;
    std::uint32_t base_seed = 0;
};

struct ActorSpec {
    std::size_t node = 0;
    std::string name{};
    std::int32_t rating = 0;
    std::size_t hero = 0;
    /// Tells the actors of one staging apart in their seeds.
    std::uint32_t index = 0;
};

/// Where an actor stands: on its node, a little above it, facing the next. Needs a route of two nodes or more.
Transform actor_place(const course::Course& course, std::size_t node);

/// Spawns a bot racer on its node, and has it placed there as having climbed that far.
Entity spawn_title_actor(Commands commands, const ActorStage& stage, ActorSpec spec);

/// System: moves the route progress of each newly staged racer to its start node.
void place_at_start(Query<Entity, const StartAt, race::Racer, race::Bot*, Has<Actor>> staged, Commands commands);

/// System, on leaving the title: every actor and backdrop racer goes.
void clear_title_actors(Query<Entity, WithAny<Actor, Backdrop>> actors, Commands commands);

/// System, on leaving the title: ends any take and has the game cameras draw where they drew before it.
void restore_world_camera(TitleClips& clips, const ShotTarget* shot, Query<Camera, With<render::OrbitCamera>> cameras);

} // namespace halvoria
