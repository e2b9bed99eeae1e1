/*
 * Runs one pass of casting over the racers. cast_abilities first notes where everyone stands, then
 * takes each racer's wish in spawn order and hands its effect to a cast_attack or cast_move
 * overload chosen by kind; finish_cast books the casts that went off. Some movement effects write
 * to the caster at once, while knocks and held states gather in the shared CastEffects. These are
 * applied after the last cast, states before knocks, so the casts of a run do not cut each other
 * short.
 */
#include "combat/cast_context.hpp"
#include "combat/hook_models.hpp"
#include "combat/race_systems.hpp"
#include "course/course_entities.hpp"
#include "veldra-render/actors/collision/collider.hpp"
#include "veldra-render/audio/play_sound.hpp"
#include "veldra-render/effects/spell_effect.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>

// Turns wishes into casts, carries out the movement effects, and applies what the casts did to others.
namespace halvoria::combat {

namespace {

/// Sound kits: a rival is struck; a grapple hook is thrown.
constexpr std::uint32_t hit_sound = 8332;

/// A grapple hook flies this fast and at least this long; the pull may last the time at `pull_speed` and the extra.
/// Metres per second and seconds.
constexpr float hook_speed = 70.0f;
// Takes over for spots nearer than 8.4 m, which is 70 m/s for 0.12 s.
constexpr float hook_shortest_flight = 0.12f;
constexpr float hook_pull_speed = 24.0f;
// Added on top of the time at hook_pull_speed, so a pull over 24 m may last 1 + 0.6 = 1.6 s.
constexpr float hook_pull_extra = 0.6f;
/// How far beyond its range a grapple's spot may be, since the aim was taken a moment ago: metres.
constexpr float grapple_slack = 1.0f;

/// A blink lands on a route point at least this far across the ground, at most this much higher or lower, and this
/// much in front (a dot product with the facing): metres.
constexpr float blink_nearest = 1.5f;
constexpr float blink_climb = 4.0f;
// A dot product of 0.45 allows about 63 degrees to either side of the facing.
constexpr float blink_in_front = 0.45f;
/// Teleports land this far above the point, and a circle stands this far above the ground: metres.
constexpr float teleport_lift = 0.05f;
constexpr float circle_lift = 0.03f;

/// Metres per second of a leap across the ground, and its shortest and longest flight in seconds; it lands this far
/// above its spot, in metres.
constexpr float leap_speed = 9.0f;
// Leaps shorter than 4.05 m (9 m/s for 0.45 s) take this long and so cross the ground more slowly.
constexpr float leap_shortest = 0.45f;
// Leaps longer than 11.7 m (9 m/s for 1.3 s) still take this long and so cross the ground faster
// than leap_speed.
constexpr float leap_longest = 1.3f;
constexpr float leap_landing = 0.2f;

/// Seconds for which a kit without a duration of its own stays on the caster.
constexpr float kit_seconds = 2.5f;
constexpr float radians_per_degree = 0.017453292f;
/// A circle just placed can soon be used to go back.
constexpr float circle_placed_cooldown = 1.0f;

// The gesture of each kind of effect: animation ids, of which the first that the model has plays.
constexpr std::uint16_t shove_gesture[] = {95, 662, 16, 17, 18};
constexpr std::uint16_t grapple_gesture[] = {107, 51, 32};
constexpr std::uint16_t blast_gesture[] = {33, 52, 53, 32, 16};
constexpr std::uint16_t pull_gesture[] = {51, 32, 17, 16};
constexpr std::uint16_t blink_gesture[] = {52, 32, 2};
constexpr std::uint16_t leap_gesture[] = {1006};
constexpr std::uint16_t air_jump_gesture[] = {37};
constexpr std::uint16_t sprint_gesture[] = {53, 52, 32};

/// In the order of `Effect`.
constexpr std::array<std::span<const std::uint16_t>, std::variant_size_v<Effect>> gestures{shove_gesture,
                                                                                           {},
                                                                                           grapple_gesture,
                                                                                           blast_gesture,
                                                                                           pull_gesture,
                                                                                           blink_gesture,
                                                                                           leap_gesture,
                                                                                           air_jump_gesture,
                                                                                           {},
                                                                                           {},
                                                                                           {},
                                                                                           blast_gesture,
                                                                                           {},
                                                                                           sprint_gesture,
                                                                                           blink_gesture};

using Racers = Query<Entity, const Loadout, Intent, Cooldowns, Buffs, Transform, race::Racer, render::Unit>;

/// Across the ground in front of a racer; zero when its rotation gives none.
Vec3 facing_of(Quat rotation) {
    // The rotated z axis points backwards, hence the minus signs below: without any rotation it is
    // (0, 0, 1) and the racer faces (0, 0, -1).
    const Vec3 back = rotation * axis_z;
    const float inverse = 1.0f / std::hypot(back.x, back.z);
    // A racer tipped straight up or down has no length across the ground, and the division gives
    // infinity. With the zero returned here a launch goes straight up, and the tests for being in
    // front fail.
    if (!std::isfinite(inverse) || inverse <= 0.0f) return Vec3(0.0f);
    return Vec3(-back.x * inverse, 0.0f, -back.z * inverse);
}

/// The racer's state for a movement effect.
struct Mover {
    // The references lead to the racer's own components, so what an effect writes through them
    // holds at once, unlike what it adds to CastEffects.
    Commands commands;
    Intent& intent;
    Buffs& buffs;
    Transform& transform;
    const race::Racer& racer;
    render::Unit& unit;
    // Null without a course: a blink then gives up, and so does a leap that has no aimed spot.
    const course::Course* course;
};

// A racer without a node counts as standing at the first one.
std::size_t route_node(const race::Racer& racer) {
    return racer.node.value_or(0);
}

// Queued as a knock of the caster on itself, so it takes effect after the states of the run.
// finish_cast does not count it as a hit.
bool cast_move(const effect::Launch& launch, Cast& cast, Mover&, CastEffects& effects) {
    effects.knocks.push_back(
        {cast.caster, Vec3(cast.facing.x * launch.forward, launch.lift, cast.facing.z * launch.forward), cast.caster});
    return true;
}

bool cast_move(const effect::AirJump& jump, Cast& cast, Mover& mover, CastEffects&) {
    // On the ground the cast is given up, so no cooldown is spent, though the wish is gone.
    if (!mover.unit.airborne) return false;
    mover.unit.launch(jump.lift, cast.facing * jump.forward);
    return true;
}

bool cast_move(const effect::Grapple& grapple, Cast& cast, Mover& mover, CastEffects&) {
    // Taken out of the intent even if the cast then fails, so that an old spot cannot serve a
    // later cast.
    const std::optional<Vec3> spot = std::exchange(mover.intent.spot, std::nullopt);
    if (!spot) return false;
    const float reach = distance(cast.position, *spot);
    if (!(reach <= grapple.range + grapple_slack)) return false;
    // The caster is not moved here; Hooked holds what the flight and the pull need. For a spot 42
    // m away the flight is 42 / 70 = 0.6 s and the pull limit 42 / 24 + 0.6 = 2.35 s.
    mover.commands.entity(cast.caster)
        .insert(Hooked{.target = *spot,
                       .flight = std::max(reach / hook_speed, hook_shortest_flight),
                       .pull_limit = reach / hook_pull_speed + hook_pull_extra,
                       .last = cast.position});
    mover.commands.entity(cast.caster)
        .spawn_child(render::PlaySound{.kit = hook_throw_sound, .despawn_when_done = true});
    return true;
}

bool cast_move(const effect::Blink& blink, Cast& cast, Mover& mover, CastEffects&) {
    if (!mover.course) return false;
    const std::vector<course::RouteNode>& route = mover.course->route;
    std::optional<Vec3> landing;
    // Starts behind the racer's own node, so a blink never leads back along the route.
    for (std::size_t index = route_node(mover.racer) + 1; index < route.size(); ++index) {
        const Vec3 point = route[index].position;
        const Vec3 across(point.x - cast.position.x, 0.0f, point.z - cast.position.z);
        const float reach = length(across);
        // The lower bound also keeps the division by reach below away from zero.
        if (reach < blink_nearest || reach > blink.distance) continue;
        if (std::abs(point.y - cast.position.y) > blink_climb) continue;
        if (!(dot(across / reach, cast.facing) > blink_in_front)) continue;
        // The loop goes on, so the last node along the route that passes the tests wins. With a
        // distance of 15 m and nodes 6 m and 12 m straight ahead, it is the one at 12 m.
        landing = point;
    }
    if (!landing) return false;
    // Moves the caster at once, but its entry in the racers of CastEffects keeps the old position,
    // where later casts of this run still find it.
    mover.unit.put(mover.transform, *landing + Vec3(0.0f, teleport_lift, 0.0f));
    return true;
}

bool cast_move(const effect::Leap& leap, Cast& cast, Mover& mover, CastEffects& effects) {
    std::optional<Vec3> landing = std::exchange(mover.intent.spot, std::nullopt);
    if (!landing) {
        // The check for an empty route must come first, as size() - 1 would wrap round.
        if (!mover.course || mover.course->route.empty()) return false;
        const std::size_t last = mover.course->route.size() - 1;
        // Capping the step before the sum keeps a huge ahead from overflowing it; the second cap
        // stops at the end. On a route of 10 nodes, from node 7 with an ahead of 5, 12 becomes 9.
        const std::size_t ahead = route_node(mover.racer) + std::min<std::uint64_t>(leap.ahead, last);
        landing = mover.course->route[std::min(ahead, last)].position;
    }
    const Vec3 across(landing->x - cast.position.x, 0.0f, landing->z - cast.position.z);
    // Turns the caster only when the spot is more than 0.1 m away across the ground (0.01 is the
    // square), since a shorter way gives no sound direction.
    if (dot(across, across) > 0.01f) mover.transform.look_to(across, axis_y);
    const float flight = std::clamp(length(across) / leap_speed, leap_shortest, leap_longest);
    // Solves the throw for the chosen flight time. For 9 m on level ground the flight is 1 s, the
    // speed across 9 m/s and the speed upwards 0.2 + 9.645 = 9.845 m/s; gravity takes 9.645 m off
    // the height in that second, which leaves the 0.2 m of leap_landing.
    effects.knocks.push_back(
        {cast.caster,
         Vec3(across.x / flight, (landing->y + leap_landing - cast.position.y) / flight + half_gravity * flight,
              across.z / flight),
         cast.caster});
    return true;
}

// Without a circle, or when the intent asks for a new one, this places a circle under the caster;
// otherwise it goes back to the one that stands. Only placing needs the ground, so a falling racer
// can still go back.
bool cast_move(const effect::Circle& circle, Cast& cast, Mover& mover, CastEffects&) {
    if (!mover.buffs.circle || mover.intent.new_circle) {
        if (mover.unit.airborne) return false;
        // The old model goes before buffs.circle is overwritten, since that holds the entity
        // needed to remove it.
        if (mover.buffs.circle) mover.commands.despawn(mover.buffs.circle->entity);
        const Entity placed = mover.commands.spawn(
            render::ModelRequest::m2(circle_model),
            Transform::from_translation(cast.position + Vec3(0.0f, circle_lift, 0.0f)), Visibility::Inherited,
            render::NoCollision{}, course::CoursePiece{}, CircleOf{cast.caster});
        mover.buffs.circle = CircleSpot{placed, cast.position, mover.racer.node};
        // Replaces the ability's own cooldown, which is spent by going back instead; finish_cast
        // stores whichever value the cast holds.
        cast.cooldown = circle_placed_cooldown;
        return true;
    }
    // finish_cast then shows the visual of the teleport instead of the summoning. The circle stays
    // in place for another use.
    cast.visual_spell = circle.teleport;
    mover.unit.put(mover.transform, mover.buffs.circle->position + Vec3(0.0f, teleport_lift, 0.0f));
    return true;
}

bool cast_move(const effect::Sprint& sprint, Cast&, Mover& mover, CastEffects&) {
    // Set, not added: a second sprint starts the time afresh and replaces the factor.
    mover.buffs.sprint = sprint.duration;
    mover.buffs.sprint_factor = sprint.factor;
    return true;
}

bool cast_move(const effect::SlowFall& slow_fall, Cast&, Mover& mover, CastEffects&) {
    mover.buffs.slow_fall = slow_fall.duration;
    mover.buffs.max_fall = slow_fall.max_fall;
    return true;
}

/// The seconds for which the ability's kit stays on the caster.
float kit_duration(const Effect& effect) {
    // For a root this is the time that the victims are held, although the kit is worn by the
    // caster. Stun and Polymorph have durations too, but their kits take kit_seconds.
    if (const auto* root = std::get_if<effect::Root>(&effect)) return root->duration;
    if (const auto* sprint = std::get_if<effect::Sprint>(&effect)) return sprint->duration;
    if (const auto* slow_fall = std::get_if<effect::SlowFall>(&effect)) return slow_fall->duration;
    return kit_seconds;
}

// The rotation is stored as yaw, pitch and roll in x, y and z, in degrees, and leaves here in
// radians: a yaw of 90 becomes about 1.571.
std::vector<render::KitModel> worn_models(const std::vector<Attach>& attached) {
    std::vector<render::KitModel> models;
    models.reserve(attached.size());
    for (const Attach& attach : attached) {
        models.push_back({.model = attach.model,
                          .attachment = attach.attachment,
                          .scale = attach.scale,
                          .offset = attach.offset,
                          .yaw = attach.rotation.x * radians_per_degree,
                          .pitch = attach.rotation.y * radians_per_degree,
                          .roll = attach.rotation.z * radians_per_degree});
    }
    return models;
}

// Bundles borrowed references for one call of finish_cast.
struct CastRecords {
    const Spells& spells;
    AbilityLog& log;
    /// Absent without online play.
    NetLog* net;
};

/// The cooldown, the log, the gesture, the worn kit, the landing visual and the spell visuals of a cast that went off.
void finish_cast(const Cast& cast, std::uint8_t slot, Commands commands, Cooldowns& cooldowns, render::Unit& unit,
                 const CastEffects& effects, CastRecords records) {
    const AbilityDef& ability = *cast.ability;
    // Taken from the cast, not from the ability, because an effect may have changed it: a shove
    // that finds nobody sets 1 s.
    cooldowns.seconds[slot] = cast.cooldown;

    AbilityUse& use = records.log.uses[ability.id];
    ++use.uses;
    // The knocks hold those of earlier casters in this run too, hence the filter by caster; it
    // suffices because a racer casts at most once a run. A blast that reaches three rivals counts
    // 3 here, while a bolt counts through extra_hits as it is thrown. A knock that apply_knocks
    // later drops has still been counted.
    use.hits += cast.extra_hits + static_cast<std::uint32_t>(std::ranges::count_if(effects.knocks, [&](const Knock& k) {
                    return k.caster == cast.caster && k.target != cast.caster;
                }));

    if (unit.state != render::UnitState::Inactive) {
        // Kinds without a gesture have an empty span, which clears action_ids.
        const std::span<const std::uint16_t> gesture = gestures[ability.effect.index()];
        unit.action_ids.assign(gesture.begin(), gesture.end());
    }
    // Attached models alone are enough for an effect, which then carries kit 0.
    if (ability.kit || !ability.attach.empty()) {
        commands.spawn(render::KitEffect{.models = worn_models(ability.attach),
                                         .target = cast.caster,
                                         .kit = ability.kit.value_or(0),
                                         .duration = kit_duration(ability.effect)});
    }
    if (ability.on_land) commands.entity(cast.caster).insert(LandVisual{.spell = *ability.on_land});

    std::vector<std::uint32_t> shown;
    // The flag governs just the cast's own spell; those in also are shown either way.
    if (ability.visual) shown.push_back(cast.visual_spell);
    shown.insert(shown.end(), ability.also.begin(), ability.also.end());
    for (const std::uint32_t spell : shown) {
        const SpellEntry* entry = records.spells.find(spell);
        // A spell that is unknown or has no visual is passed over, here and in the net log.
        if (!entry || !entry->visual) continue;
        commands.spawn(
            render::SpellEffect{.caster = cast.caster, .target = cast.visual_target, .visual = *entry->visual});
        if (records.net) records.net->casts.push_back({cast.caster, *entry->visual, cast.visual_target});
    }
}

void apply_states(const std::vector<Held>& held, Commands commands, Racers& racers, NetLog* net) {
    for (const Held& state : held) {
        apply_status(state.status, commands, state.target, racers.get<Buffs>(state.target));
        if (net) net->held.push_back({state.status, state.target, state.caster});
    }
}

// Knocks are applied in the order of the casts. The test for the start comes before the log, so a
// dropped knock is not reported either. It spares rivals at node 0 who stand on the ground; a
// racer without a node does not equal 0 and is not spared, and a caster's own throw always passes.
void apply_knocks(const std::vector<Knock>& knocks, Commands commands, Racers& racers, NetLog* net) {
    for (const Knock& throw_ : knocks) {
        auto row = racers.get(throw_.target);
        if (!row) continue;
        auto [entity, loadout, intent, cooldowns, buffs, transform, racer, unit] = *row;
        const bool rival = throw_.target != throw_.caster;
        // Nobody can be knocked off the start.
        if (rival && racer.node == 0u && !unit.airborne) continue;
        if (net) net->hits.push_back({throw_.target, throw_.velocity, throw_.caster});
        knock(unit, throw_.velocity.y, throw_.velocity);
        if (!rival) continue;
        // When several rivals knock the same racer in one run, the last of them stays as the
        // pusher.
        racer.pusher = throw_.caster;
        commands.entity(throw_.target).spawn_child(render::PlaySound{.kit = hit_sound, .despawn_when_done = true});
    }
}

} // namespace

void cast_abilities(Commands commands, const AbilityList& abilities, const Spells& spells, const course::Course* course,
                    race::RaceStats& stats, AbilityLog& log, NetLog* net, Bolts& bolts, Racers racers) {
    const auto rows = racers.in_spawn_order();
    CastEffects effects;
    // Noted before the first cast, so that each attack measures to the same positions whatever
    // earlier casters did.
    for (const auto& [entity, loadout, intent, cooldowns, buffs, transform, racer, unit] : rows)
        effects.racers.push_back({entity, transform.translation});

    for (const auto& [entity, loadout, intent, cooldowns, buffs, transform, racer, unit] : rows) {
        // The wish is used up whether or not it can be granted, so a press during a cooldown does
        // not go off later.
        const std::optional<std::uint8_t> slot = std::exchange(intent.slot, std::nullopt);
        if (!slot || *slot >= slot_count) continue;
        const AbilityDef* ability = abilities.at(loadout.slots[*slot]);
        // The negated comparison also treats a cooldown that is not a number as still running.
        if (!ability || !(cooldowns.seconds[*slot] <= 0.0f) || racer.summit || buffs.stun > 0.0f) continue;

        // The visual target starts as the caster, and the cooldown and visual spell as the
        // ability's own; the effects overwrite what differs.
        Cast cast{.caster = entity,
                  .position = transform.translation,
                  .facing = facing_of(transform.rotation),
                  .ability = ability,
                  .intent = &intent,
                  .by_player = racer.is_player,
                  .visual_spell = ability->spell,
                  .visual_target = entity,
                  .cooldown = ability->cooldown};
        Mover mover{commands, intent, buffs, transform, racer, unit, course};
        // Shove and Pull also need the statistics, and Bolt the spells and the list of bolts. Of
        // the rest, kinds with a cast_attack of three arguments (Blast, Stun, Root and Polymorph)
        // go there, the others to cast_move. A new kind with no fitting overload in either does
        // not compile.
        const bool went_off = std::visit(
            [&]<class Kind>(const Kind& kind) {
                if constexpr (std::same_as<Kind, effect::Shove> || std::same_as<Kind, effect::Pull>) {
                    return cast_attack(kind, cast, effects, stats);
                } else if constexpr (std::same_as<Kind, effect::Bolt>) {
                    return cast_attack(kind, cast, effects, spells, bolts);
                } else if constexpr (requires { cast_attack(kind, cast, effects); }) {
                    return cast_attack(kind, cast, effects);
                } else {
                    return cast_move(kind, cast, mover, effects);
                }
            },
            ability->effect);
        if (went_off) finish_cast(cast, *slot, commands, cooldowns, unit, effects, {spells, log, net});
    }

    // The states collected above reach the racers only now, so two racers who stun each other in
    // the same run both get their casts off.
    apply_states(effects.stuns, commands, racers, net);
    apply_states(effects.polymorphs, commands, racers, net);
    apply_states(effects.roots, commands, racers, net);
    apply_knocks(effects.knocks, commands, racers, net);
}

} // namespace halvoria::combat
