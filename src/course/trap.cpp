/*
 * Works out what a trap does at a given time without storing any state, so equal input gives equal
 * answers. trap_cycle turns the time into a fraction of the cycle, the motion functions make an
 * angle, an extension or a position of it, and trap_hits_at compares that with a limit for the
 * kind.
 */
#include "course/trap.hpp"

#include <cmath>

namespace halvoria::course {
namespace {

/// A platform this near to one end of its travel counts as being there.
constexpr float platform_tolerance = 0.6f;
constexpr float spike_rise_seconds = 0.15f;
/// The share of the cycle after which spikes sink again.
constexpr float spike_share = 0.38f;

// The sideways distance of the blade from its pivot. It is smallest at the bottom of the swing,
// where the blade crosses the way.
bool blade_within(const CourseTrap& trap, float time, float distance) {
    return std::abs(saw_arm * std::sin(saw_swing(trap, time))) < distance;
}

} // namespace

float trap_cycle(const CourseTrap& trap, float time) {
    // Wraps negative values upwards too: time -7 with period 4 and phase -0.25 gives -2, hence 0.
    return rem_euclid(time / trap.period + trap.phase, 1.0f);
}

float platform_extension(float cycle) {
    if (cycle < 0.4f) return 0.0f;
    if (cycle < 0.6f) return smoothstep((cycle - 0.4f) / 0.2f);
    if (cycle < 0.8f) return 1.0f;
    return 1.0f - smoothstep((cycle - 0.8f) / 0.2f);
}

Vec3 trap_displacement(const CourseTrap& trap, float time) {
    const float travel = trap.reach * platform_extension(trap_cycle(trap, time));
    switch (trap.kind) {
    case TrapKind::Float: return {0.0f, -travel, 0.0f};
    case TrapKind::Slide:
    case TrapKind::Ride: return travel * trap.across;
    default: return Vec3(0.0f);
    }
}

float saw_swing(const CourseTrap& trap, float time) {
    const float amplitude = trap.kind == TrapKind::SawPad ? 1.35f : 1.2f;
    return amplitude * std::sin(tau * trap_cycle(trap, time));
}

float spike_extension(const CourseTrap& trap, float time) {
    const float cycle = trap_cycle(trap, time);
    // The rise takes a fixed time, so its share shrinks with longer cycles: 0.0375 at a period of
    // 4.
    const float rise = spike_rise_seconds / trap.period;
    if (cycle < rise) return cycle / rise;
    if (cycle < spike_share) return 1.0f;
    if (cycle < spike_share + rise) return 1.0f - (cycle - spike_share) / rise;
    return 0.0f;
}

std::optional<Vec3> fireball_position(const CourseTrap& trap, float time) {
    const float flown = trap_cycle(trap, time) * trap.period * fireball_speed;
    // Negated so that a flight that is not a number, as with period 0, also ends here. The ball is
    // gone after 14 yards, or 1.75 seconds.
    if (!(flown <= 2.0f * totem_distance)) return std::nullopt;
    return raised(trap.position + (totem_distance - flown) * trap.across, 0.2f);
}

bool trap_retracted_at(const CourseTrap& trap, float time) {
    return std::abs(length(trap_displacement(trap, time)) - trap.reach) < platform_tolerance;
}

bool trap_hits_at(const CourseTrap& trap, float time) {
    switch (trap.kind) {
    case TrapKind::Saw: return blade_within(trap, time, 1.75f);
    case TrapKind::SawPad: return blade_within(trap, time, 1.45f);
    case TrapKind::Spikes: return spike_extension(trap, time) > 0.1f;
    case TrapKind::Fire: {
        const auto fireball = fireball_position(trap, time);
        return fireball && distance(*fireball, trap.position) < 1.8f;
    }
    case TrapKind::Float: return length(trap_displacement(trap, time)) > 0.3f;
    case TrapKind::Slide:
    // The tolerance lets a platform barely under way still be stood on: with a reach of 4 it
    // counts as gone once it is over 0.6 out.
    case TrapKind::Ride: return length(trap_displacement(trap, time)) > platform_tolerance;
    case TrapKind::Wind: return trap_cycle(trap, time) < wind_share;
    case TrapKind::Roll: return trap_cycle(trap, time) < roll_share;
    default: return false;
    }
}

} // namespace halvoria::course
