#include "course/movement.hpp"

#include "course/surface.hpp"
#include "veldra-base/numbers.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace halvoria::course {
namespace {

constexpr float steps_per_second = 60.0f;
constexpr float step_seconds = 1.0f / steps_per_second;
constexpr int most_flight_steps = 240;
/// A flight that has sunk this far below its start has missed.
constexpr float deepest_fall = 15.0f;
/// Pieces farther than this from the take-off play no part in a jump.
constexpr float jump_search_margin = 12.0f;
/// How far ahead of the feet the body meets a wall.
constexpr float look_ahead = 0.3f;
/// More than any probe strays from the line of the feet.
constexpr float move_half_width = 0.5f;
constexpr float stride = 0.2f;
/// A walk cannot go down a ledge of this height.
constexpr float drop_limit = 0.35f;

/// A piece that a move may touch.
struct Obstacle {
    std::size_t index;
    Surface surface;

    /// The height of the piece at `point` when it is a wall to someone whose feet are at `feet`.
    [[nodiscard]] std::optional<float> wall_at(Vec3 point, float feet) const {
        const PlacedPiece& piece = surface.piece();
        if (!(piece.top > feet + probe_height && feet + body_height > piece.bottom)) return std::nullopt;
        const auto height = surface.highest_at(point);
        return height && *height > feet + probe_height ? height : std::nullopt;
    }

    [[nodiscard]] std::optional<float> top_at(Vec3 point) const {
        return may_be_within(surface.piece(), xz(point), Surface::stance) ? surface.top_height_at(point) : std::nullopt;
    }
};

/// Of the pieces within `margin` of `start`, those that a move from there towards `end` can touch. Most near
/// pieces lie off to the side.
std::vector<Obstacle> obstacles_along(Pieces pieces, Vec3 start, Vec3 end, float margin) {
    std::vector<Obstacle> obstacles;
    for (const std::size_t index : pieces_near(pieces, start.x, start.z, margin)) {
        const Footprint print = world_bounds(pieces[index]);
        if (distance_to_segment(print.centre, xz(start), xz(end)) > print.radius() + move_half_width) continue;
        obstacles.push_back({index, Surface(pieces[index])});
    }
    return obstacles;
}

/// How a descending flight ends when the feet have reached a top.
std::optional<JumpOutcome> touch_down(std::span<const Obstacle> obstacles, Vec3 feet) {
    const Obstacle* carrier = nullptr;
    float height = feet.y;
    for (const Obstacle& obstacle : obstacles) {
        if (obstacle.surface.piece().top < feet.y) continue;
        const auto top = obstacle.top_at(feet);
        if (top && *top >= height && *top <= feet.y + probe_height) {
            carrier = &obstacle;
            height = *top;
        }
    }
    if (!carrier) return std::nullopt;
    if (!carrier->surface.clear_above(feet)) return JumpOutcome{JumpOutcome::Kind::Blocked};
    return JumpOutcome{JumpOutcome::Kind::Landed, carrier->index, with_y(feet, height)};
}

/// The ground at one stride of a walk, if there is any, for a walker who stands at `ground` so far.
std::expected<std::optional<float>, std::string> stride_ground(std::span<const Obstacle> obstacles, Vec3 point,
                                                               float ground) {
    const Obstacle* carrier = nullptr;
    std::optional<float> found;
    for (const Obstacle& obstacle : obstacles) {
        if (const auto wall = obstacle.wall_at(point, ground)) {
            return std::unexpected(fmt::format("wall: piece {} (fdid {}) at {:.1f} over {:.1f}", obstacle.index,
                                               obstacle.surface.piece().fdid, *wall, ground));
        }
        const auto top = obstacle.top_at(point);
        if (top && *top <= ground + probe_height && (!found || *top > *found)) {
            carrier = &obstacle;
            found = top;
        }
    }
    if (carrier && !carrier->surface.clear_above(point)) {
        return std::unexpected(fmt::format("under piece {} (fdid {})", carrier->index, carrier->surface.piece().fdid));
    }
    return found;
}

} // namespace

std::optional<float> jump_reach(float rise) {
    // The square of the jump speed, and twice the gravity.
    const float landing_speed_squared = 63.3616f - 38.58f * rise;
    if (!(landing_speed_squared > 0.0f)) return std::nullopt;
    return run_speed * (jump_speed + std::sqrt(landing_speed_squared)) / gravity;
}

std::vector<std::size_t> pieces_near(Pieces pieces, float x, float z, float margin) {
    const Vec2 point{x, z};
    std::vector<std::size_t> near;
    for (std::size_t index = 0; index < pieces.size(); ++index) {
        if (!may_be_within(pieces[index], point, margin)) continue;
        const Footprint print = world_bounds(pieces[index]);
        if (distance(point, print.centre) < print.radius() + margin) near.push_back(index);
    }
    return near;
}

JumpOutcome jump_sim(Pieces pieces, Vec3 start, Vec3 direction) {
    const Vec3 farthest = start + direction * (run_speed * step_seconds * most_flight_steps);
    const std::vector<Obstacle> obstacles = obstacles_along(pieces, start, farthest, jump_search_margin);
    const Vec3 advance = run_speed * horizontal(direction) / steps_per_second;
    float climb_speed = jump_speed + run_speed * direction.y;
    // Summed apart from the start: far out on a map, the rounding of each step would bend the flight.
    Vec3 flown(0.0f);
    for (int step = 0; step < most_flight_steps && flown.y >= -deepest_fall; ++step) {
        const float next_speed = climb_speed - gravity * step_seconds;
        flown = raised(flown + advance, (climb_speed + next_speed) / 2.0f * step_seconds);
        climb_speed = next_speed;

        const Vec3 feet = start + flown;
        const Vec3 ahead = feet + look_ahead * direction;
        const auto is_wall = [&](const Obstacle& obstacle) { return obstacle.wall_at(ahead, feet.y).has_value(); };
        if (std::ranges::any_of(obstacles, is_wall)) return {JumpOutcome::Kind::Blocked};
        if (climb_speed > 0.0f) continue;
        if (const auto outcome = touch_down(obstacles, feet)) return *outcome;
    }
    return {JumpOutcome::Kind::Missed};
}

std::expected<void, std::string> walk_check(Pieces pieces, Vec3 from, Vec3 to) {
    const float walked = distance(from, to);
    const std::vector<Obstacle> obstacles = obstacles_along(pieces, from, to, 4.0f + walked);
    const int strides = std::max(ceil_to<int>(walked / stride), 1);
    float ground = from.y;
    for (int done = 0; done < strides; ++done) {
        const Vec3 point = lerp(from, to, static_cast<float>(done + 1) / static_cast<float>(strides));
        const auto next = stride_ground(obstacles, point, ground);
        if (!next) return std::unexpected(next.error());
        if (!*next || **next <= ground - drop_limit) {
            const std::string found = *next ? fmt::format("Some({:#})", **next) : "None";
            return std::unexpected(
                fmt::format("drop at step {}/{}: ground {} from {:.2f}", done + 1, strides, found, ground));
        }
        ground = **next;
    }
    if (std::abs(ground - to.y) < 0.4f) return {};
    return std::unexpected(fmt::format("ends at {:.2f}, not {:.2f}", ground, to.y));
}

} // namespace halvoria::course
