/*
 * Builds small curves from the `Curve` and `CurvePoint` tables and evaluates them.
 * `GameData::curve` orders the point rows, keeps at most `max_points` and stores the type number
 * as `kind`. `Curve::evaluate` clamps at both ends, treats a Bezier kind as one piece over the
 * whole range, and otherwise finds the segment around `x` and blends its y values. It relies on
 * the points being in ascending x.
 */
#include "veldra-data/curve.hpp"

#include "veldra-base/math.hpp"
#include "veldra-data/caches.hpp"

#include <algorithm>

namespace veldra::data {
namespace {

constexpr std::int32_t cosine_kind = 1;
constexpr std::int32_t catmull_rom_kind = 2;
constexpr std::int32_t first_bezier_kind = 3;
constexpr std::int32_t last_bezier_kind = 5;
constexpr std::int32_t step_kind = 6;

/// Keeps two points with the same x from dividing by zero.
constexpr float min_width = 1e-6f;

float share_between(Vec2 from, Vec2 to, float x) {
    return (x - from.x) / std::max(to.x - from.x, min_width);
}

/// De Casteljau's scheme over the y values.
float bezier(std::span<const Vec2> points, float t) {
    // `points` must hold one to `max_points` entries: more would overrun this array, and an empty
    // span would make `size() - 1` wrap around.
    std::array<float, Curve::max_points> values{};
    std::ranges::transform(points, values.begin(), [](Vec2 point) { return point.y; });
    // Each pass leaves one value fewer. The y values 0, 10, 20 at t = 0.5 become 5, 15 and then
    // 10.
    for (std::size_t count = points.size() - 1; count > 0; --count) {
        for (std::size_t i = 0; i < count; ++i)
            values[i] = veldra::lerp(values[i], values[i + 1], t);
    }
    return values[0];
}

/// Between point `segment` and the next. The end points stand in for the neighbours that they lack.
float catmull_rom(std::span<const Vec2> points, std::size_t segment, float t) {
    const float p0 = points[segment > 0 ? segment - 1 : 0].y;
    const float p1 = points[segment].y;
    const float p2 = points[segment + 1].y;
    const float p3 = points[std::min(segment + 2, points.size() - 1)].y;
    // Passes through the points: t = 0 gives p1 and t = 1 gives p2, so neighbouring segments meet.
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t * t +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t * t * t);
}

} // namespace

float Curve::evaluate(float x) const {
    const std::span used(points.data(), std::min(len, max_points));
    if (used.empty()) return x;
    // With a single point there is no segment to look for, so its y holds everywhere.
    if (used.size() == 1 || x <= used.front().x) return used.front().y;
    if (x >= used.back().x) return used.back().y;
    if (kind >= first_bezier_kind && kind <= last_bezier_kind)
        return bezier(used, share_between(used.front(), used.back(), x));

    std::size_t segment = 0;
    // An x equal to an inner point moves on to the segment that starts there: with points at 0, 1
    // and 2, x = 1 gives segment 1, so a step curve already shows the new value. The bound keeps
    // `segment + 1` a valid index.
    while (segment + 2 < used.size() && !(used[segment + 1].x > x))
        ++segment;
    const Vec2& from = used[segment];
    const Vec2& to = used[segment + 1];
    const float t = share_between(from, to, x);
    switch (kind) {
    case cosine_kind: return veldra::lerp(from.y, to.y, (1.0f - std::cos(t * pi)) * 0.5f);
    case catmull_rom_kind: return catmull_rom(used, segment, t);
    case step_kind: return from.y;
    default: return veldra::lerp(from.y, to.y, t);
    }
}

std::optional<Curve> GameData::curve(std::uint32_t id) const {
    if (id == 0) return std::nullopt;
    const auto row = required_row("Curve", id);
    if (!row) return std::nullopt;
    const auto all_points = table("CurvePoint");
    if (!all_points) return std::nullopt;
    std::vector<Db2Row> points = (*all_points)->rows_where("CurveID", id);
    if (points.empty()) return std::nullopt;

    // Rows with equal `OrderIndex` keep their table order; a row without one counts as 0.
    std::ranges::stable_sort(points, {}, [](Db2Row point) { return point.integer("OrderIndex").value_or(0); });
    // Points past the limit are dropped only after sorting, so the lowest ones stay.
    Curve result{.len = std::min(points.size(), Curve::max_points), .kind = row->i32_or("Type", 0)};
    for (std::size_t i = 0; i < result.len; ++i)
        result.points[i] = {points[i].real_or("Pos", 0.0f, 0), points[i].real_or("Pos", 0.0f, 1)};
    return result;
}

} // namespace veldra::data
