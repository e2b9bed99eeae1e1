/*
 * Tests each racer against the course's traps at the current trap time and throws or pushes
 * whoever is caught. trap_strikes picks the racers and traps worth testing, trap_hit hands each
 * pair to the test for its kind, and the returned TrapHit says what to do to the unit. The tests
 * compute the trap's position from the time alone, with the same course functions that pose the
 * visible parts, so what strikes is where it shows. Distances are written as negated comparisons,
 * which makes a NaN count as a miss.
 */
#include "combat/race_systems.hpp"
#include "veldra-render/audio/play_sound.hpp"

#include <cmath>
#include <optional>

// Saws, spikes, fireballs, gusts and barrels catching racers.
namespace halvoria::combat {

namespace {

using course::CourseTrap;
using course::TrapKind;

constexpr std::uint32_t trap_hit_sound = 8332;
/// Seconds of trap time after a hit in which no trap strikes the same racer.
constexpr float hit_pause = 1.0f;
/// Traps farther than this from a racer's feet are not tested: metres.
constexpr float trap_reach = 12.0f;
/// The point of a racer that blades and fireballs strike: metres above its feet.
constexpr float body_height = 0.9f;

/// How a trap throws whom it strikes, in metres per second.
struct TrapKnock {
    float lift = 0.0f;
    Vec3 push{0.0f};
};

/// What a trap did to a racer.
struct TrapHit {
    // Each test below fills in one of the two: a knock goes through knock(), a gust is added to
    // the speed the racer has.
    std::optional<TrapKnock> knock{};
    /// A gust: added to the flight instead.
    std::optional<Vec3> gust{};
};

Vec3 blade_centre(const CourseTrap& trap, float time) {
    constexpr float pivot_height = 3.5f;
    const float swing = course::saw_swing(trap, time);
    // A pendulum: at swing 0 the blade hangs straight below the pivot, and it moves along `across`
    // as the angle grows. Taking the time as an argument lets saw_hit ask where the blade will be
    // next.
    return trap.position + Vec3(0.0f, pivot_height, 0.0f) +
           course::saw_arm * (std::sin(swing) * trap.across - std::cos(swing) * axis_y);
}

std::optional<TrapHit> saw_hit(const CourseTrap& trap, float time, Vec3 body) {
    constexpr float blade_reach = 1.4f;
    constexpr float lookahead = 0.05f;
    const Vec3 blade = blade_centre(trap, time);
    if (!(distance(blade, body) < blade_reach)) return std::nullopt;
    // Compares the blade with itself 0.05 s later to learn which way it swings, so the racer is
    // thrown the way the blade moves. No movement counts as backwards.
    const bool forwards = dot(blade_centre(trap, time + lookahead), trap.across) > dot(blade, trap.across);
    const Vec3 direction = forwards ? trap.across : -trap.across;
    // `across` may tilt with the way. With direction.y = 0.2 the lift is 6 + 2 = 8, so a racer
    // thrown uphill clears the slope.
    return TrapHit{TrapKnock{6.0f + 10.0f * direction.y, 10.0f * direction}};
}

std::optional<TrapHit> spikes_hit(const CourseTrap& trap, float time, Vec3 feet) {
    const Vec3 offset = feet - trap.position;
    if (!(std::abs(dot(offset, trap.ahead())) < 1.0f) || !(std::abs(dot(offset, trap.across)) < trap.span + 0.3f))
        return std::nullopt;
    // Spikes strike once more than half out, and their height is checked against the feet, both
    // above and below the strip.
    if (!(std::abs(offset.y) < 1.2f) || !(course::spike_extension(trap, time) > 0.5f)) return std::nullopt;
    return TrapHit{TrapKnock{9.5f + 3.0f * trap.across.y, 3.0f * trap.across}};
}

std::optional<TrapHit> fire_hit(const CourseTrap& trap, float time, Vec3 body) {
    constexpr float ball_reach = 1.3f;
    const auto ball = course::fireball_position(trap, time);
    if (!ball || !(distance(*ball, body) < ball_reach)) return std::nullopt;
    // The ball flies against `across`, so the push has the same sign.
    return TrapHit{TrapKnock{4.5f - 9.0f * trap.across.y, -9.0f * trap.across}};
}

std::optional<TrapHit> wind_hit(const CourseTrap& trap, float time, Vec3 feet, const race::Racer& racer,
                                const render::Unit& unit) {
    constexpr float column_half_width = 2.6f;
    constexpr float column_height = 3.0f;
    constexpr float gust = 4.5f;
    constexpr float gust_lift = 1.5f;
    // Whoever stands on the ground is not moved; a gust takes racers in the air on the trap's own
    // node.
    if (!unit.airborne || racer.node != trap.node) return std::nullopt;
    const Vec3 offset = feet - trap.position;
    if (!(std::abs(dot(offset, trap.across)) < column_half_width)) return std::nullopt;
    // Measured from the body, so feet 2 m above the trap give 2.9 and are caught, while 2.2 m
    // gives 3.1 and is not.
    if (!(std::abs(feet.y + body_height - trap.position.y) <= column_height)) return std::nullopt;
    if (!(std::abs(dot(offset, trap.ahead())) < trap.length + 0.5f)) return std::nullopt;
    if (!(course::trap_cycle(trap, time) < course::wind_share)) return std::nullopt;
    return TrapHit{.gust = Vec3(gust * trap.across.x, gust * trap.across.y + gust_lift, gust * trap.across.z)};
}

std::optional<TrapHit> roll_hit(const CourseTrap& trap, float time, Vec3 feet) {
    constexpr float barrel_reach = 1.05f;
    const float cycle = course::trap_cycle(trap, time);
    if (!(cycle < course::roll_share)) return std::nullopt;
    const Vec3 ahead = trap.ahead();
    // Rolls from +length to -length during its share of the cycle. With length 4, a quarter of the
    // way through that share it is at +2, and halfway at 0.
    const Vec3 centre = trap.position + trap.length * (1.0f - 2.0f * cycle / course::roll_share) * ahead;
    if (!(horizontal_distance(feet, centre) < barrel_reach) || !(feet.y < centre.y + barrel_reach)) return std::nullopt;
    return TrapHit{TrapKnock{4.0f - 7.0f * ahead.y, -7.0f * ahead}};
}

std::optional<TrapHit> trap_hit(const CourseTrap& trap, float time, Vec3 feet, const race::Racer& racer,
                                const render::Unit& unit) {
    const Vec3 body = feet + Vec3(0.0f, body_height, 0.0f);
    switch (trap.kind) {
    case TrapKind::Saw:
    case TrapKind::SawPad: return saw_hit(trap, time, body);
    case TrapKind::Spikes: return spikes_hit(trap, time, feet);
    case TrapKind::Fire: return fire_hit(trap, time, body);
    case TrapKind::Wind: return wind_hit(trap, time, feet, racer, unit);
    case TrapKind::Roll: return roll_hit(trap, time, feet);
    default: return std::nullopt;
    }
}

} // namespace

void trap_strikes(Commands commands, const course::Course* course, const TrapTime& time, TrapLog& log,
                  Local<std::map<Entity, float>> last_hits,
                  Query<Entity, const race::Racer, const Transform, render::Unit> racers) {
    if (!course) return;
    const float now = time.seconds;
    for (auto [entity, racer, transform, unit] : racers) {
        if (racer.summit) continue;
        // Trap time can jump back, as when a race clock takes over. With the last hit at 50 and
        // now at 2, a plain difference of -48 would keep the racer immune until 51; the absolute
        // value ends the pause at once.
        if (const auto last = last_hits->find(entity);
            last != last_hits->end() && std::abs(now - last->second) < hit_pause)
            continue;
        const Vec3 feet = transform.translation;
        for (const CourseTrap& trap : course->traps) {
            // The cheap distance check spares the trap functions, and a trap without a positive
            // period has no cycle to test.
            if (!(distance(feet, trap.position) < trap_reach) || !(trap.period > 0.0f)) continue;
            const auto hit = trap_hit(trap, now, feet, racer, unit);
            if (!hit) continue;
            (*last_hits)[entity] = now;
            ++log.hits[trap.kind];
            commands.entity(entity).spawn_child(render::PlaySound{.kit = trap_hit_sound, .despawn_when_done = true});
            if (hit->knock) knock(unit, hit->knock->lift, hit->knock->push);
            // A flying unit ignores the gust, though the hit is still logged and starts the pause.
            if (hit->gust && !unit.flying) {
                // Level and vertical speed are kept apart in a unit, so the gust is split between
                // them.
                unit.air_velocity += Vec3(hit->gust->x, 0.0f, hit->gust->z);
                unit.vertical_speed += hit->gust->y;
            }
            // One trap at most strikes a racer in a run; when two reach it, the earlier in the
            // course's list wins.
            break;
        }
    }
}

} // namespace halvoria::combat
