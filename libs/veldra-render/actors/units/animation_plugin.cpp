/*
 * Makes units look and sound like what they do. Each frame it finds the animator to drive, the
 * mount's if its model is there and otherwise the unit's own, and has the animation chosen for it.
 * Footsteps follow from the distance covered on the ground, and models are turned towards the walk
 * in a separate render step. What carries over between frames is kept in the unit and its
 * Footsteps component.
 */
#include "veldra-render/actors/units/animation_plugin.hpp"

#include "veldra-base/log.hpp"
#include "veldra-data/game_data.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-render/actors/units/animation_choice.hpp"
#include "veldra-render/actors/units/mount.hpp"
#include "veldra-render/actors/units/movement.hpp"
#include "veldra-render/audio/play_sound.hpp"
#include "veldra-render/models/install.hpp"
#include "veldra-render/steps.hpp"

namespace veldra::render {
namespace {

constexpr Logger logger{"veldra_render::units"};

/// Radians per second.
constexpr float model_turn_rate = 2.0f * tau;
/// Slower than this a unit makes no steps.
constexpr float least_stepping_speed = 0.5f;

void load_anim_fallbacks(const Install* install, Mut<AnimFallbacks> fallbacks, Local<bool> done) {
    // Without an install the flag is not touched, so loading waits for one. After that it is tried
    // once: a failure is logged and the table stays as it was.
    if (!install || std::exchange(*done, true)) return;
    if (auto table = install->data->animation_fallbacks()) {
        fallbacks.edit().table = std::move(*table);
    } else {
        logger.warn("animation fallbacks: {}", table.error().text());
    }
}

void animate_units(Query<Unit, const ModelSpawned, const Transform, const Mount*> units,
                   Query<const ModelSpawned> mounts, Query<M2Animator> animators, const AnimFallbacks& fallbacks,
                   const GameClock& clock) {
    for (auto [unit, model, transform, mount] : units) {
        // Empty until the mount's model has spawned. Up to then the rider goes on with its own
        // animations.
        const ModelSpawned* steed = mount && mount->model ? mounts.get(*mount->model) : nullptr;
        const auto steed_root = steed ? std::optional(steed->root) : std::nullopt;
        // The stored phase belongs to the animator driven so far. Without the reset, a unit that
        // stands before and after mounting would show no change, and the new animator would never
        // be started. This must come before choose_animation(), which reads anim_mount for flight.
        if (std::exchange(unit.anim_mount, steed_root) != steed_root) unit.anim_phase.reset();
        if (M2Animator* rider = steed ? animators.get(model.root) : nullptr) hold_riding_pose(*rider);
        if (M2Animator* driven = animators.get(steed_root.value_or(model.root))) {
            choose_animation(unit, transform.rotation, *driven, fallbacks, clock.delta());
        }
    }
}

/// Relative to the unit: along its walk, or with its back to it.
Quat model_facing(const Unit& unit, Quat unit_rotation) {
    // The direction is taken into the unit's own space, where -z is ahead. Without a usable
    // horizontal part the model faces as the unit does.
    const auto way = unit.state == UnitState::Walking
                         ? try_normalize(horizontal(inverse(unit_rotation) * unit.direction))
                         : std::nullopt;
    if (!way) return quat_identity;
    // Straight back is (0, 0, 1) and gives 0, so the model keeps facing ahead while it steps back.
    // Ahead and to the right, (0.7, 0, -0.7), gives -pi/4 and turns it into the walk.
    return rotation_y(way->z > backward_share ? std::atan2(way->x, way->z) : std::atan2(-way->x, -way->z));
}

void face_models(Query<const Unit, const ModelSpawned, const Transform> units, Query<Mut<Transform>> models,
                 const GameClock& clock) {
    for (auto [unit, model, transform] : units) {
        const auto root = models.get(model.root);
        if (!root) continue;
        // Turns by a limited angle per frame, two full turns a second: about 0.21 radians at 60
        // frames per second, so facing about takes a quarter of a second.
        const Quat turned =
            turn_towards((*root)->rotation, model_facing(unit, transform.rotation), model_turn_rate * clock.delta());
        root->set((*root)->with_rotation(turned));
    }
}

/// Whether a foot comes down in this frame.
bool advance_stride(Footsteps& steps, const Unit& unit, float dt) {
    const float speed = length(xz(unit.ground_velocity));
    if (unit.airborne || speed < least_stepping_speed) {
        // The first step sounds at once after a landing, and half a stride after setting off.
        steps.distance = unit.airborne ? steps.stride : steps.stride / 2.0f;
        return false;
    }
    steps.distance += speed * dt;
    if (steps.distance < steps.stride) return false;
    // Keeps the remainder instead of starting from zero, so that the steps stay evenly spaced at
    // any frame rate. With a stride of 2, a distance of 2.1 leaves 0.1.
    steps.distance -= steps.stride;
    return true;
}

// Needs at least one sound file, since the remainder by zero is undefined; play_footsteps() checks
// that first. The unsigned product may wrap, and the shift takes the choice from the upper bits.
std::uint32_t pick_sound(Footsteps& steps) {
    // A linear congruential generator, whose low bits are poor.
    steps.seed = steps.seed * 1103515245u + 12345u;
    return steps.sound_files[(steps.seed >> 16) % steps.sound_files.size()];
}

void play_footsteps(Query<Entity, const Unit, Footsteps> walkers, const GameClock& clock, Commands commands) {
    for (auto [entity, unit, steps] : walkers) {
        // The stride is advanced before the files are checked, so the distance is kept up to date
        // for walkers without sounds too.
        if (!advance_stride(steps, unit, clock.delta()) || steps.sound_files.empty()) continue;
        commands.entity(entity).spawn_child(
            PlaySound{.file = pick_sound(steps), .spatial = true, .despawn_when_done = true});
    }
}

} // namespace

void UnitAnimationPlugin::build(App& app) {
    app.add_plugin<MountPlugin>().init_resource<AnimFallbacks>();
    // Chained, so that the table is loaded before the first choice that may need it. The resource
    // is created above, which gives animate_units an empty table until then.
    app.add(Update, chain(load_anim_fallbacks, animate_units, play_footsteps).in_set(RenderStep::AnimateUnits));
    app.add(Update, group(face_models).in_set(RenderStep::FaceModels));
}

} // namespace veldra::render
