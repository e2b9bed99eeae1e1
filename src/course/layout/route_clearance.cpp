/*
 * Stands in for a trap with a set of sample points and for a racer with chest positions sampled
 * along nearby steps, then looks for a pair that comes too close. The points come from the trap's
 * own position, directions and sizes, so these must be filled in before the check.
 */
#include "course/layout/route_clearance.hpp"

#include "veldra-base/numbers.hpp"

#include <algorithm>

namespace halvoria::course {
namespace {

constexpr float chest_height = 0.9f;
constexpr float arc_height = 1.2f;
constexpr float safe_distance = 1.3f;
/// Steps before and after a trap's own that are tested.
constexpr std::size_t tested_steps = 8;
constexpr int step_intervals = 10;

/// Adds `origin` + k x `spacing` for k from `first` to `last`.
void add_row(std::vector<Vec3>& points, Vec3 origin, Vec3 spacing, int first, int last) {
    for (int k = first; k <= last; ++k)
        points.push_back(origin + static_cast<float>(k) * spacing);
}

// Rounds up, so a row spaced half a yard apart reaches at least the distance: 2.4 yards give 5
// points beyond the first, ending at 2.5.
int half_yards(float distance) {
    return ceil_to<std::int16_t>(2.0f * distance);
}

/// Where the racer's chest is at a fraction of a step.
Vec3 chest_on_step(const RouteNode& from, Vec3 to, float fraction) {
    // The sine is 0 at both ends and 1 halfway, so a jump passes 2.1 yards above the straight line
    // at its middle, while a walk stays at 0.9.
    const float arc = from.walk ? 0.0f : arc_height * portable_sin(pi * fraction);
    return raised(from.step_start() + fraction * (to - from.step_start()), chest_height + arc);
}

} // namespace

std::vector<Vec3> trap_danger_points(const CourseTrap& trap) {
    const Vec3 chest = raised(trap.position, chest_height);
    std::vector<Vec3> points;
    switch (trap.kind) {
    case TrapKind::Saw:
    case TrapKind::SawPad: add_row(points, chest, 0.6f * trap.across, -6, 6); break;
    case TrapKind::Spikes:
        for (const float edge : {-0.5f, 0.5f}) {
            add_row(points, chest + edge * trap.ahead(), 0.5f * trap.across, -half_yards(trap.span),
                    half_yards(trap.span));
        }
        break;
    case TrapKind::Fire: add_row(points, raised(trap.position, 0.2f), trap.across, -7, 7); break;
    case TrapKind::Float: add_row(points, chest, -0.5f * axis_y, 0, half_yards(trap.reach)); break;
    case TrapKind::Slide:
    case TrapKind::Ride: add_row(points, chest, 0.5f * trap.across, 0, half_yards(trap.reach)); break;
    case TrapKind::Wind:
        for (const float edge : {-1.56f, 1.56f}) {
            add_row(points, trap.position + edge * trap.across, trap.length / 4.0f * trap.ahead(), -4, 4);
        }
        break;
    case TrapKind::Roll: add_row(points, raised(trap.position, 0.6f), trap.length / 5.0f * trap.ahead(), -3, 3); break;
    // Kinds without a case yield no points, so the clearance check finds nothing against them.
    default: break;
    }
    return points;
}

bool check_route_clearance(const CourseTrap& trap, Route route) {
    const std::vector<Vec3> dangers = trap_danger_points(trap);
    // The last node starts no step, and the saturating subtraction keeps an empty route at zero
    // steps.
    const std::size_t end = std::min(trap.node + tested_steps, saturating_sub(route.size(), 1));
    for (std::size_t step = saturating_sub(trap.node, tested_steps); step < end; ++step) {
        if (step == trap.node) continue;
        // The two ends of the trap's own step are its to threaten.
        const int first = step == trap.node + 1 ? 1 : 0;
        // For a trap at node 5, step 4 is sampled from 0 to 9 and step 6 from 1 to 10, leaving out
        // nodes 5 and 6.
        const int last = step + 1 == trap.node ? step_intervals - 1 : step_intervals;
        for (int sample = first; sample <= last; ++sample) {
            const Vec3 chest =
                chest_on_step(route[step], route[step + 1].position, static_cast<float>(sample) / step_intervals);
            if (std::ranges::any_of(dangers, [&](Vec3 danger) { return distance(danger, chest) < safe_distance; }))
                return true;
        }
    }
    return false;
}

} // namespace halvoria::course
