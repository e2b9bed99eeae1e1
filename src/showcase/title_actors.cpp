/*
 * Stages bot racers on the route of a course for the title, and clears them away when it ends.
 * Spawning and placing are two steps: spawn_title_actor sets the racer's position and leaves its
 * node in StartAt, and place_at_start later turns that into route progress and removes the
 * component. Leaving the title takes both clean-up systems, one for the racers and one for the
 * take and the cameras.
 */
#include "showcase/title_actors.hpp"

#include "base/racer.hpp"
#include "base/title_clips.hpp"
#include "course/course.hpp"
#include "race/racer_bundles.hpp"
#include "system/screenshot.hpp"
#include "veldra-render/audio/play_sound.hpp"

#include <algorithm>
#include <cmath>

namespace halvoria {
namespace {

/// Metres above its node at which an actor appears, so that it lands instead of sinking in.
constexpr float stand_lift = 0.1f;
/// Spreads the seeds of one staging's actors.
constexpr std::uint32_t seed_stride = 104729;

} // namespace

Transform actor_place(const course::Course& course, std::size_t node) {
    // Stops one short of the last node, so that there is a next one to face: with five nodes, 9
    // becomes 3. The subtraction is unsigned and wraps on a route of fewer than two nodes, hence
    // the precondition.
    const std::size_t stand = std::min(node, course.route.size() - 2);
    const Vec3 here = course.route[stand].position;
    const Vec3 next = course.route[stand + 1].position;
    const Vec2 across(next.x - here.x, next.z - here.z);
    const float reach = length(across);
    // A reach of zero, or one that is infinite or not a number, cannot be divided by; the racer
    // then faces +z.
    const Vec2 facing = std::isnormal(reach) ? across / reach : Vec2(0.0f, 1.0f);
    const Vec3 position = here + Vec3(0.0f, stand_lift, 0.0f);
    return Transform::from_translation(position).looking_to(Vec3(facing.x, 0.0f, facing.y), Vec3(0.0f, 1.0f, 0.0f));
}

Entity spawn_title_actor(Commands commands, const ActorStage& stage, ActorSpec spec) {
    const std::size_t node = std::min(spec.node, stage.last_node);
    // The lowest bit is set so that the seed is never 0, even for index 0 with base 0, which gives
    // 1. Index 2 with base 0 gives 209458, made 209459.
    const std::uint32_t seed = (spec.index * seed_stride + stage.base_seed) | 1u;
    const Entity actor =
        race::new_bot_racer(commands, stage.install, stage.abilities, actor_place(stage.course, node),
                            {.name = std::move(spec.name), .rating = spec.rating, .hero = spec.hero, .seed = seed});
    // The player hears the loading screen or the title, not the staged race behind them.
    commands.entity(actor).insert(StartAt{node}, render::Unheard{});
    return actor;
}

// Handles each racer once, since it removes StartAt. Actor must be on the entity by then, or its
// bot is marked as not peaceful; a racer without a Bot only gets its progress.
void place_at_start(Query<Entity, const StartAt, race::Racer, race::Bot*, Has<Actor>> staged, Commands commands) {
    for (auto [entity, start, racer, bot, actor] : staged) {
        racer.set_progress(start.node);
        if (bot) bot->peaceful = actor;
        commands.entity(entity).remove<StartAt>();
    }
}

void clear_title_actors(Query<Entity, WithAny<Actor, Backdrop>> actors, Commands commands) {
    for (auto [entity] : actors)
        commands.despawn(entity);
}

void restore_world_camera(TitleClips& clips, const ShotTarget* shot, Query<Camera, With<render::OrbitCamera>> cameras) {
    clips.take.reset();
    for (auto [camera] : cameras) {
        camera.is_active = true;
        // With a ShotTarget the cameras go back to its image, otherwise to the empty handle that
        // stands for no image of their own.
        camera.target = shot ? shot->image : Handle<Image>{};
    }
}

} // namespace halvoria
