#include "base/storm.hpp"
#include "combat/race_systems.hpp"
#include "course/queries.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/value_text.hpp"
#include "veldra-render/audio/play_sound.hpp"

#include <algorithm>
#include <cmath>

// Jump pads throw racers onto the next node; ice and snow make the ground slippery.
namespace halvoria::combat {

namespace {

constexpr Logger logger{"halvoria::traps"};

/// A pad's arc rises this far above the higher of its ends: metres.
constexpr float pad_apex = 2.5f;
/// Seconds after a throw before the same racer can be thrown again.
constexpr float pad_pause = 0.6f;
/// Of the flight, the share during which the racer cannot steer.
constexpr float pad_lock_share = 0.85f;
constexpr std::uint32_t pad_sound = 259026;

/// The grip of ground under snow and of an ice patch: per second.
constexpr float snow_grip = 10.0f;
constexpr float ice_grip = 3.0f;

/// The node that the first pad on the piece throws racers onto, if any.
std::optional<std::size_t> pad_target(const course::Course& course, std::size_t piece) {
    for (const course::CourseTrap& trap : course.traps) {
        if (trap.kind != course::TrapKind::Pad || trap.node >= course.route.size()) continue;
        if (course.route[trap.node].piece != piece) continue;
        if (trap.node + 1 >= course.route.size()) return std::nullopt;
        return trap.node + 1;
    }
    return std::nullopt;
}

/// The velocity that carries a body from `from` to `to` over an apex above both.
struct PadThrow {
    Vec3 velocity;
    float flight;
};

PadThrow pad_throw(Vec3 from, Vec3 to) {
    const float apex = std::max(from.y, to.y) + pad_apex;
    const float rise = std::sqrt(2.0f * render::unit_gravity * (apex - from.y));
    const float flight = rise / render::unit_gravity + std::sqrt(2.0f * (apex - to.y) / render::unit_gravity);
    return {Vec3((to.x - from.x) / flight, rise, (to.z - from.z) / flight), flight};
}

} // namespace

void bounce_pads(Commands commands, const course::Course* course, const GameClock& clock,
                 Local<std::map<Entity, float>> launched,
                 Query<Entity, const Transform, render::Unit, With<race::Racer>, Without<online::RemoteRacer>> racers) {
    if (!course) return;
    const float now = clock.elapsed();
    for (auto [entity, transform, unit] : racers) {
        if (unit.airborne) continue;
        if (const auto last = launched->find(entity); last != launched->end() && now - last->second < pad_pause)
            continue;
        const Vec3 from = transform.translation;
        const auto piece = course::piece_under(*course, from);
        if (!piece) continue;
        const auto node = pad_target(*course, *piece);
        if (!node) continue;
        const Vec3 to = course->route[*node].position;
        const PadThrow arc = pad_throw(from, to);
        if (env_is_set("HALVORIA_DEBUG")) {
            logger.info("bounce pad: from {} to {} velocity {} flight {:.2f} s", vector_text(from), vector_text(to),
                        vector_text(arc.velocity), arc.flight);
        }
        if (unit.state != render::UnitState::Inactive && !unit.flying) {
            unit.airborne = true;
            unit.jumping = true;
            unit.air_time = 0.0f;
            unit.vertical_speed = arc.velocity.y;
            unit.air_velocity = Vec3(arc.velocity.x, 0.0f, arc.velocity.z);
            unit.air_lock = std::max(pad_lock_share * arc.flight, 0.0f);
        }
        (*launched)[entity] = now;
        commands.entity(entity).spawn_child(render::PlaySound{.kit = pad_sound, .despawn_when_done = true});
    }
}

void set_ground_grip(const race::Storm* storm, const course::Course* course,
                     Query<const Transform, Mut<render::Unit>, With<race::Racer>> racers) {
    if (!course) return;
    const float storm_grip = storm && storm->slippery() ? snow_grip : infinity;
    const std::vector<std::size_t> ice = ice_pieces(*course);
    for (auto [transform, unit] : racers) {
        float grip = unit->smoothing;
        bool slippery = unit->jump_momentum;
        if (unit->airborne) {
            // Snow is on the ground; nothing of it goes along into the air.
            if (grip == snow_grip) grip = infinity;
        } else {
            const auto piece = ice.empty() ? std::nullopt : course::piece_under(*course, transform.translation);
            const bool on_ice = piece && std::ranges::find(ice, *piece) != ice.end();
            grip = on_ice ? ice_grip : storm_grip;
            slippery = on_ice;
        }
        if (grip != unit->smoothing || slippery != unit->jump_momentum) {
            render::Unit& edited = unit.edit();
            edited.smoothing = grip;
            edited.jump_momentum = slippery;
        }
    }
}

} // namespace halvoria::combat
