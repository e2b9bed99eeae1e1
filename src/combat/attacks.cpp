#include "combat/cast_context.hpp"

#include <cmath>
#include <optional>

// The effects that act on rivals, and how they find them.
namespace halvoria::combat {

namespace {

/// How far to the side a rival may stand and still count as in front: the least dot product with the facing.
constexpr float in_front = 0.2f;
/// A shove reaches no higher or lower than this, in metres.
constexpr float shove_reach_up = 1.5f;
/// Where a pulled rival lands, in metres in front of the caster.
constexpr float pull_landing = 1.2f;
/// Metres per second of a pull across the ground, and the shortest and longest flight in seconds.
constexpr float pull_speed = 22.0f;
constexpr float pull_shortest = 0.45f;
constexpr float pull_longest = 1.3f;
/// Of a bolt whose spell has no missile, in metres per second; and where it leaves the caster, in metres up.
constexpr float default_bolt_speed = 24.0f;
constexpr float bolt_launch_height = 1.4f;
/// A blast pushes its farthest victims with this much less.
constexpr float blast_falloff = 0.4f;
constexpr float radians_per_degree = 0.017453292f;

struct Seen {
    Vec3 offset;
    /// Across the ground, of unit length, or zero straight above or below.
    Vec3 direction;
    float across;
    float distance;
};

Seen seen_from(const Cast& cast, Vec3 position) {
    const Vec3 offset = position - cast.position;
    const float across = std::hypot(offset.x, offset.z);
    Vec3 direction(offset.x / across, 0.0f, offset.z / across);
    if (!std::isfinite(direction.x) || !std::isfinite(direction.z)) direction = Vec3(0.0f);
    return {offset, direction, across, length(offset)};
}

/// The nearest rival in front within `range` across the ground; of equals, the earlier one.
std::optional<RacerSpot> nearest_in_front(const Cast& cast, const CastEffects& effects, float range,
                                          float reach_up = infinity) {
    std::optional<RacerSpot> nearest;
    float best = infinity;
    for (const RacerSpot& other : effects.racers) {
        if (other.entity == cast.caster) continue;
        const Seen seen = seen_from(cast, other.position);
        if (!(seen.across < range) || !(dot(seen.direction, cast.facing) > in_front)) continue;
        if (!(std::abs(seen.offset.y) < reach_up)) continue;
        if (seen.distance < best) {
            best = seen.distance;
            nearest = other;
        }
    }
    return nearest;
}

/// The player's pick when it is in range, else the nearest rival in front.
std::optional<RacerSpot> rival_target(const Cast& cast, const CastEffects& effects, float range) {
    if (cast.intent && cast.intent->target && *cast.intent->target != cast.caster) {
        for (const RacerSpot& other : effects.racers)
            if (other.entity == *cast.intent->target && seen_from(cast, other.position).distance < range) return other;
    }
    return nearest_in_front(cast, effects, range);
}

/// Every rival within `range`, in the order of the list.
template <class Visit>
void rivals_within(const Cast& cast, const CastEffects& effects, float range, Visit visit) {
    for (const RacerSpot& other : effects.racers) {
        if (other.entity == cast.caster) continue;
        const Seen seen = seen_from(cast, other.position);
        if (seen.distance < range) visit(other, seen);
    }
}

} // namespace

bool cast_attack(const effect::Shove& shove, Cast& cast, CastEffects& effects, race::RaceStats& stats) {
    const auto target = nearest_in_front(cast, effects, shove.range, shove_reach_up);
    if (!target) {
        // A kick into the air is spent, but soon ready again.
        cast.cooldown = 1.0f;
        return true;
    }
    cast.visual_target = target->entity;
    const Vec3 direction = seen_from(cast, target->position).direction;
    effects.knocks.push_back(
        {target->entity, Vec3(direction.x * shove.push, shove.lift, direction.z * shove.push), cast.caster});
    if (cast.by_player) ++stats.pushes;
    return true;
}

bool cast_attack(const effect::Blast& blast, Cast& cast, CastEffects& effects) {
    const float least_dot = std::cos(blast.cone * 0.5f * radians_per_degree);
    rivals_within(cast, effects, blast.range, [&](const RacerSpot& other, const Seen& seen) {
        if (blast.cone > 0.0f && !(dot(seen.direction, cast.facing) >= least_dot)) return;
        const float strength = 1.0f - blast_falloff * seen.distance / blast.range;
        const Vec3 direction = seen.direction == Vec3(0.0f) ? cast.facing : seen.direction;
        effects.knocks.push_back(
            {other.entity,
             Vec3(direction.x * blast.push * strength, blast.lift * strength, direction.z * blast.push * strength),
             cast.caster});
    });
    return true;
}

bool cast_attack(const effect::Pull& pull, Cast& cast, CastEffects& effects, race::RaceStats& stats) {
    const auto target = rival_target(cast, effects, pull.range);
    if (!target) return false;
    cast.visual_target = target->entity;
    const Vec3 landing = cast.position + cast.facing * pull_landing;
    const Vec3 across(landing.x - target->position.x, 0.0f, landing.z - target->position.z);
    const float flight = std::clamp(length(across) / pull_speed, pull_shortest, pull_longest);
    effects.knocks.push_back(
        {target->entity,
         Vec3(across.x / flight, (landing.y - target->position.y) / flight + half_gravity * flight, across.z / flight),
         cast.caster});
    if (cast.by_player) ++stats.pushes;
    return true;
}

bool cast_attack(const effect::Bolt& bolt, Cast& cast, const CastEffects& effects, const Spells& spells, Bolts& bolts) {
    const auto target = rival_target(cast, effects, bolt.range);
    if (!target) return false;
    cast.visual_target = target->entity;
    cast.extra_hits = 1;
    const SpellEntry* spell = spells.find(cast.ability->spell);
    const float speed = spell && spell->missile_speed > 0.0f ? spell->missile_speed : default_bolt_speed;
    bolts.list.push_back({.caster = cast.caster,
                          .target = target->entity,
                          .position = cast.position + Vec3(0.0f, bolt_launch_height, 0.0f),
                          .speed = speed,
                          .push = bolt.push,
                          .lift = bolt.lift,
                          .slow = bolt.slow,
                          .slow_for = bolt.slow_for,
                          .aura = bolt.aura});
    return true;
}

bool cast_attack(const effect::Stun& stun, Cast& cast, CastEffects& effects) {
    rivals_within(cast, effects, stun.range, [&](const RacerSpot& other, const Seen&) {
        effects.stuns.push_back({other.entity, Stun{.seconds = stun.duration, .aura = stun.aura}, cast.caster});
        ++cast.extra_hits;
    });
    return true;
}

bool cast_attack(const effect::Root& root, Cast& cast, CastEffects& effects) {
    rivals_within(cast, effects, root.range, [&](const RacerSpot& other, const Seen&) {
        effects.roots.push_back({other.entity, Root{.seconds = root.duration}, cast.caster});
        ++cast.extra_hits;
    });
    return true;
}

bool cast_attack(const effect::Polymorph& polymorph, Cast& cast, CastEffects& effects) {
    const auto target = rival_target(cast, effects, polymorph.range);
    if (!target) return false;
    cast.visual_target = target->entity;
    cast.extra_hits = 1;
    effects.polymorphs.push_back(
        {target->entity, Polymorph{.seconds = polymorph.duration, .display = polymorph.display}, cast.caster});
    return true;
}

} // namespace halvoria::combat
