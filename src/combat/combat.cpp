/*
 * Carries out what an ability does to the racer it strikes. fly_bolts moves each bolt towards its
 * target and, on arrival, sends the effects through knock and apply_status, noting them in the
 * NetLog if there is one. apply_status writes timers into Buffs, spawns auras, and queues a
 * polymorph as a component. polymorph_racers then works from that component: it spawns the
 * creature, hides the racer's model, and undoes both when the time runs out. Other code here ends
 * a polymorph early by setting its remaining time to zero, which leaves the cleanup to
 * polymorph_racers.
 */
#include "combat/combat.hpp"

#include "base/phase.hpp"
#include "base/sets.hpp"
#include "combat/name_tags.hpp"
#include "combat/race_systems.hpp"
#include "combat/status_record.hpp"
#include "veldra-base/records/json.hpp"
#include "veldra-base/value_text.hpp"
#include "veldra-engine/ecs/world.hpp"
#include "veldra-engine/render/gizmos.hpp"
#include "veldra-render/effects/spell_effect.hpp"

#include <algorithm>
#include <cmath>

namespace halvoria::combat {

Record<Root> record_of(const Root*) {
    return Record<Root>{"Root", {field<&Root::seconds>("seconds")}}.bare();
}

Record<Stun> record_of(const Stun*) {
    return Record<Stun>{"Stun", {field<&Stun::seconds>("seconds"), field<&Stun::aura>("aura")}}.as_array();
}

// The fields are written as an array without names, so their order here is the message format: in
// [0.5,4.0,42716] the factor comes first, then the seconds, then the aura. Reordering them would
// change what other games read.
Record<Slow> record_of(const Slow*) {
    return Record<Slow>{"Slow",
                        {field<&Slow::factor>("factor"), field<&Slow::seconds>("seconds"), field<&Slow::aura>("aura")}}
        .as_array();
}

Record<Polymorph> record_of(const Polymorph*) {
    return Record<Polymorph>{"Polymorph",
                             {field<&Polymorph::seconds>("seconds"), field<&Polymorph::display>("display")}}
        .as_array();
}

namespace {

/// How far a bolt may be from its aim and still arrive, in metres, and how long it may fly, in seconds.
constexpr float bolt_arrival = 0.4f;
constexpr float bolt_lifetime = 4.0f;
/// A bolt aims at the chest.
constexpr float bolt_aim_height = 1.2f;
/// The least time that a slowing's aura shows.
constexpr float slow_aura_minimum = 1.0f;

/// The larger of the two; a comparison without a number keeps `current`.
float at_least(float current, float candidate) {
    return candidate > current ? candidate : current;
}

void show_aura(Commands commands, Entity target, std::uint32_t kit, float seconds) {
    if (kit == 0) return;
    commands.spawn(render::KitEffect{.target = target, .kit = kit, .duration = seconds});
}

/// Whether others' throws pass over the racer: it stands on the ground at the start.
bool shielded_at_start(const race::Racer& racer, const render::Unit& unit) {
    return racer.node == 0u && !unit.airborne;
}

/// Moves a bolt on by one frame; true when it has arrived.
bool bolt_arrives(FlyingBolt& bolt, Vec3 aim, float dt) {
    const Vec3 to_aim = aim - bolt.position;
    // A bolt that has flown its full time counts as arrived wherever it is, so it still strikes
    // its target.
    if (bolt.age >= bolt_lifetime) return true;
    const float step = dt * bolt.speed;
    // Taking the larger of the step and the arrival distance keeps a fast bolt from overshooting:
    // at 30 m/s and 0.02 s the step is 0.6 m, so it arrives from 0.6 m away. It also means
    // normalize below gets no zero vector. The position stays as it was on arrival, which leaves
    // fly_bolts an offset to take the knock's direction from.
    if (length(to_aim) <= std::max(step, bolt_arrival)) return true;
    bolt.position += normalize(to_aim) * step;
    return false;
}

/// Across the ground from the bolt to its aim; +x straight above or below.
Vec3 knock_direction(Vec3 offset) {
    const float across = std::hypot(offset.x, offset.z);
    const float inverse = 1.0f / across;
    // A zero distance gives an infinite inverse, and an infinite one gives zero; both fall back to
    // +x. An offset of (3, 1, 4) has 5 across and gives (0.6, 0, 0.8).
    if (!std::isfinite(inverse) || inverse <= 0.0f) return axis_x;
    return Vec3(offset.x * inverse, 0.0f, offset.z * inverse);
}

/// A racer that is a creature already stays one creature: the new polymorph takes over the shown model when it is the
/// same creature, and else replaces it.
void begin_polymorph(World& world, Entity target, const Polymorph& state) {
    // This runs from the command queue, so the target may have been despawned since the polymorph
    // was queued.
    if (!world.contains(target)) return;
    Polymorphed next{.remaining = state.seconds, .display = state.display};
    if (const Polymorphed* before = world.get<Polymorphed>(target)) {
        // The hidden model must be carried over, since it is the record of what to show again when
        // the polymorph ends.
        next.hidden = before->hidden;
        if (before->display == state.display)
            next.model = before->model;
        else if (before->model)
            world.despawn(*before->model);
    }
    world.insert(target, next);
}

// Polymorphs are only run down to zero here, not removed, so that polymorph_racers still despawns
// the creature and shows the racer's model again.
void reset_combat(PlayerTarget& target, Bolts& bolts, Query<Polymorphed> polymorphed) {
    target.entity.reset();
    bolts.list.clear();
    for (auto [polymorph] : polymorphed)
        polymorph.remaining = 0.0f;
}

/// Outer, then inner; radii in metres.
constexpr float ring_lift = 0.06f;
constexpr std::array<std::pair<float, float>, 2> target_rings{{{0.95f, 1.0f}, {0.85f, 0.5f}}};

void draw_target_ring(const PlayerTarget& target, Gizmos& gizmos, Query<const Transform, With<race::Racer>> racers) {
    if (!target.entity) return;
    const Transform* place = racers.get(*target.entity);
    if (!place) return;
    const Quat flat = glm::angleAxis(-half_pi, axis_x);
    for (const auto& [radius, alpha] : target_rings)
        gizmos.ellipse(place->translation + Vec3(0.0f, ring_lift, 0.0f), flat, Vec2(radius),
                       Color::linear(1.0f, 0.22f, 0.18f, alpha), 32);
}

} // namespace

void knock(render::Unit& unit, float lift, Vec3 push) {
    if (unit.state == render::UnitState::Inactive || unit.flying) return;
    unit.airborne = true;
    unit.jumping = false;
    // A unit already rising faster than the lift keeps its speed: with a lift of 4, a rise of 6
    // stays 6, while a fall of -3 becomes 4. The speed across is replaced outright.
    unit.vertical_speed = at_least(unit.vertical_speed, lift);
    unit.air_velocity = Vec3(push.x, 0.0f, push.z);
    unit.air_lock = knock_lock;
    unit.air_time = 0.0f;
}

void apply_status(const Status& status, Commands commands, Entity target, Buffs* buffs) {
    std::visit(
        [&]<class State>(const State& state) {
            if constexpr (std::same_as<State, Root>) {
                // Times don't add up; the longer one stands. A root of 2 s on a racer with 3 s
                // left changes nothing.
                if (buffs) buffs->root = at_least(buffs->root, state.seconds);
            } else if constexpr (std::same_as<State, Stun>) {
                if (buffs) buffs->stun = at_least(buffs->stun, state.seconds);
                show_aura(commands, target, state.aura, state.seconds);
            } else if constexpr (std::same_as<State, Slow>) {
                if (buffs) {
                    buffs->slow = at_least(buffs->slow, state.seconds);
                    // The newest slow sets the factor, even when the time left from an earlier one
                    // is longer and is kept.
                    buffs->slow_factor = state.factor;
                }
                show_aura(commands, target, state.aura, at_least(state.seconds, slow_aura_minimum));
            } else {
                // Starting a polymorph needs the World, so it waits until the commands are
                // applied. The state is captured by value because the caller's status may be gone
                // by then.
                commands.queue([target, state](World& world) { begin_polymorph(world, target, state); });
            }
        },
        status);
}

std::string status_to_json(const Status& status) {
    return to_json(status);
}

std::expected<Status, std::string> status_from_json(std::string_view text) {
    return from_json<Status>(text);
}

std::string status_text(const Status& status) {
    return std::visit(
        []<class State>(const State& state) {
            // Each branch leaves its parenthesis open; the return closes it.
            std::string text(State::wire_name);
            if constexpr (std::same_as<State, Root>) {
                text += "(" + float_text(state.seconds);
            } else if constexpr (std::same_as<State, Stun>) {
                text += "(" + float_text(state.seconds) + ", " + std::to_string(state.aura);
            } else if constexpr (std::same_as<State, Slow>) {
                text += "(" + float_text(state.factor) + ", " + float_text(state.seconds) + ", " +
                        std::to_string(state.aura);
            } else {
                text += "(" + float_text(state.seconds) + ", " + std::to_string(state.display);
            }
            return text + ")";
        },
        status);
}

void fly_bolts(const GameClock& clock, Commands commands, Bolts& bolts, NetLog* net,
               Query<const Transform, render::Unit, race::Racer, Buffs, Polymorphed*> racers) {
    const float dt = clock.delta();
    std::erase_if(bolts.list, [&](FlyingBolt& bolt) {
        bolt.age += dt;
        auto row = racers.get(bolt.target);
        // A bolt whose target no longer matches the query is dropped without effect.
        if (!row) return true;
        auto [place, unit, racer, buffs, polymorph] = *row;
        const Vec3 aim = place.translation + Vec3(0.0f, bolt_aim_height, 0.0f);
        if (!bolt_arrives(bolt, aim, dt)) return false;

        const Vec3 direction = knock_direction(aim - bolt.position);
        // The shield at the start holds off only the knock and the credit to the pusher; the slow
        // and the end of a polymorph still apply.
        if (bolt.push > 0.0f && !shielded_at_start(racer, unit)) {
            const Vec3 push = direction * bolt.push;
            knock(unit, bolt.lift, push);
            // The logged vector carries the lift as its y, whereas knock takes the lift
            // separately.
            if (net) net->hits.push_back({bolt.target, Vec3(push.x, bolt.lift, push.z), bolt.caster});
            racer.pusher = bolt.caster;
        }
        if (bolt.slow > 0.0f) {
            const Status slow = Slow{.factor = bolt.slow, .seconds = bolt.slow_for, .aura = bolt.aura};
            apply_status(slow, commands, bolt.target, &buffs);
            if (net) net->held.push_back({slow, bolt.target, bolt.caster});
        }
        if (polymorph) polymorph->remaining = 0.0f;
        return true;
    });
}

void polymorph_racers(const GameClock& clock, Commands commands,
                      Query<Entity, Polymorphed, Buffs, const render::ModelSpawned*> polymorphed,
                      Query<Mut<Visibility>> visibilities) {
    for (auto [racer, polymorph, buffs, spawned] : polymorphed) {
        if (!polymorph.model) {
            polymorph.model =
                commands.entity(racer).spawn_child(render::ModelRequest::creature(polymorph.display), Transform{});
        }
        // The racer's own model may not have spawned yet, so this is tried each frame until its
        // visibility is found and set.
        if (spawned && !polymorph.hidden) {
            if (auto visibility = visibilities.get(spawned->root)) {
                visibility->set(Visibility::Hidden);
                polymorph.hidden = spawned->root;
            }
        }
        polymorph.remaining -= clock.delta();
        // The stun is topped up to the time left, so the racer stays stunned for as long as it is
        // a creature.
        buffs.stun = at_least(buffs.stun, std::max(polymorph.remaining, 0.0f));
        if (polymorph.remaining > 0.0f) continue;
        // at_least can only raise the stun, so it has to be cleared here. If a bolt ends a
        // polymorph with 5 s left, the stun from the frame before is still about 5 s.
        buffs.stun = 0.0f;
        if (polymorph.model) commands.despawn(*polymorph.model);
        if (polymorph.hidden) {
            if (auto visibility = visibilities.get(*polymorph.hidden)) visibility->set(Visibility::Inherited);
        }
        commands.entity(racer).remove<Polymorphed>();
    }
}

void CombatPlugin::build(App& app) {
    app.insert_resource(Bolts{});
    app.insert_resource(PlayerTarget{});
    app.add(OnEnter(Phase::Countdown), group(reset_combat));
    // The tags last from the countdown into the race, so they are removed on leaving Racing and
    // not between the two phases.
    app.add(OnExit(Phase::Racing), group(despawn_all<RacerTag>));
    app.add(Update, group(spawn_tags, place_tags).run_if(in_state(Phase::Countdown, Phase::Racing)));
    app.add(Update, group(draw_target_ring).run_if(in_state(Phase::Racing)));
}

} // namespace halvoria::combat
