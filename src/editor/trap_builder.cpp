/*
 * Turns a trap kind and a route point into a trap with preset timing and size, or into nothing
 * where the route has no room for it. One group of kinds belongs to the move towards the next
 * point and needs such a point. Another is stored on the point before and needs that one. Ice and
 * the pad stand on the point itself and fit anywhere on the route.
 */
#include "editor/trap_builder.hpp"

#include "course/geometry.hpp"

#include <algorithm>

namespace halvoria::editor {
namespace {

using course::CourseTrap;
using course::TrapKind;

const Vec3 fallback_direction{0.0f, 0.0f, 1.0f};
const Vec3 east{1.0f, 0.0f, 0.0f};

/// The direction across a move along `d`, to its left.
Vec3 across_of(Vec3 d) {
    return {d.z, 0.0f, -d.x};
}

} // namespace

std::optional<CourseTrap> make_trap(TrapKind kind, std::size_t n, course::Route route) {
    if (n >= route.size()) return std::nullopt;
    const course::RouteNode& a = route[n];
    const bool has_next = n + 1 < route.size();
    // On the last point the end equals the start, so `d` has no real direction there. on_move
    // refuses that case and the pad takes east instead.
    const Vec3 start = a.walk ? a.position : a.takeoff;
    const Vec3 end = has_next ? route[n + 1].position : start;
    const Vec3 d = course::horizontal_direction(start, end, fallback_direction);
    const Vec3 middle = course::midpoint(start, end);
    const float half_way = horizontal_distance(start, end) / 2.0f;
    const Vec3 before = n > 0 ? course::horizontal_direction(route[n - 1].position, a.position, fallback_direction)
                              : fallback_direction;

    CourseTrap trap{.kind = kind, .node = n, .position = a.position, .phase = 0.0f};
    const auto on_move = [&](Vec3 at, Vec3 across, float period, float span,
                             float length) -> std::optional<CourseTrap> {
        if (!has_next) return std::nullopt;
        trap.position = at;
        trap.across = across;
        trap.period = period;
        trap.span = span;
        trap.length = length;
        return trap;
    };
    // Only the node goes back by one; the position stays that of point `n`. For n = 3 the trap is
    // stored with node 2.
    const auto one_back = [&](float period, float reach, Vec3 across) -> std::optional<CourseTrap> {
        if (n == 0) return std::nullopt;
        trap.node = n - 1;
        trap.across = across;
        trap.period = period;
        trap.reach = reach;
        return trap;
    };

    switch (kind) {
    case TrapKind::Saw: return on_move(middle, across_of(d), 3.0f, 1.2f, 1.2f);
    case TrapKind::Spikes: return on_move(middle, across_of(d), 3.3f, 1.2f, 1.2f);
    case TrapKind::Fire: return on_move(course::raised(middle, 1.1f), across_of(d), 1.7f, 1.2f, 1.2f);
    case TrapKind::Wind: return on_move(course::raised(middle, 0.6f), across_of(d), 3.0f, 2.6f, half_way);
    case TrapKind::Roll: return on_move(middle, course::right_of(d), 5.0f, 1.2f, half_way);
    case TrapKind::Mount: {
        auto riding = on_move(a.position, east, 1.0f, 1.2f, 1.2f);
        // Counts the points still ahead, at most 4: with 6 points and n = 3 it is min(2, 4) = 2.
        // on_move has already refused the last point, so the result is at least 1.
        if (riding) riding->reach = static_cast<float>(std::min<std::size_t>(route.size() - 1 - n, 4));
        return riding;
    }
    case TrapKind::Ice:
        trap.across = east;
        trap.span = 1.0f;
        trap.length = 1.0f;
        return trap;
    case TrapKind::Pad: trap.across = has_next ? course::right_of(d) : east; return trap;
    case TrapKind::SawPad: return one_back(4.0f, 0.0f, across_of(before));
    case TrapKind::Crumble: return one_back(1.0f, 0.0f, across_of(before));
    case TrapKind::Float: return one_back(6.0f, 3.0f, across_of(before));
    case TrapKind::Slide: return one_back(6.75f, 5.0f, across_of(before));
    case TrapKind::Spin: return one_back(1.0f, 0.9f, across_of(before));
    case TrapKind::Ride: {
        // The other platforms get the direction across the move that led here. This one gets the
        // direction along the next move, or along the previous one at the route's end.
        const Vec3 along =
            has_next ? course::horizontal_direction(a.position, route[n + 1].position, fallback_direction) : before;
        return one_back(8.5f, 9.0f, along);
    }
    }
    return std::nullopt;
}

} // namespace halvoria::editor
