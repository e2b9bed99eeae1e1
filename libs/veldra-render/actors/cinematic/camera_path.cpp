/*
 * Turns control points into a curve travelled at even speed, and sparse keys into a smooth value
 * over time. The constructor walks the curve in small steps and stores the running length at each.
 * A later query looks its distance up in that table, turns it into a sample number and evaluates
 * the curve there. Key sampling is separate and keeps no state.
 */
#include "veldra-render/actors/cinematic/camera_path.hpp"

#include "veldra-base/numbers.hpp"

#include <algorithm>
#include <array>

namespace veldra::render {
namespace {

// Coinciding points would otherwise share a knot, and the blends would divide by zero.
constexpr float least_knot_gap = 1e-4f;
constexpr float least_key_gap = 1e-6f;

/// Centripetal Catmull-Rom between the two middle points, in Barry and Goldman's pyramid form. It neither loops nor
/// overshoots where the points are unevenly spaced.
Vec3 catmull_rom(const std::array<Vec3, 4>& points, float fraction) {
    std::array<float, 4> knots{};
    for (std::size_t index = 1; index < knots.size(); ++index) {
        knots[index] =
            knots[index - 1] + std::max(std::sqrt(distance(points[index - 1], points[index])), least_knot_gap);
    }
    const float at = lerp(knots[1], knots[2], fraction);
    const auto blend = [&](Vec3 a, Vec3 b, std::size_t from, std::size_t to) {
        return a + (b - a) * inverse_lerp(knots[from], knots[to], at);
    };
    const Vec3 first = blend(points[0], points[1], 0, 1);
    // Only this blend joins the two middle points. The outer two bend the result, which still
    // starts at points[1] and ends at points[2].
    const Vec3 second = blend(points[1], points[2], 1, 2);
    const Vec3 third = blend(points[2], points[3], 2, 3);
    return blend(blend(first, second, 0, 2), blend(second, third, 1, 3), 1, 2);
}

float slope_between(CurveKey from, CurveKey to) {
    const float gap = to.time - from.time;
    return gap < least_key_gap ? 0.0f : (to.value - from.value) / gap;
}

/// Fritsch and Butland's tangent, which keeps the curve monotone between keys.
float slope_at(std::span<const CurveKey> keys, std::size_t index) {
    // Needs two keys at least; `sample_keys` has already answered for fewer.
    if (index == 0) return slope_between(keys[0], keys[1]);
    const float left = slope_between(keys[index - 1], keys[index]);
    if (index + 1 == keys.size()) return left;
    const float right = slope_between(keys[index], keys[index + 1]);
    // A peak, a dip or a level stretch gets a flat tangent, which also keeps zero slopes out of
    // the division below.
    if (left * right <= 0.0f) return 0.0f;
    const float before = keys[index].time - keys[index - 1].time;
    const float after = keys[index + 1].time - keys[index].time;
    // A weighted harmonic mean, which leans to the gentler side: with equal gaps, slopes 1 and 3
    // give 6 / (3 + 1) = 1.5, not 2.
    return 3.0f * (before + after) / ((2.0f * after + before) / left + (2.0f * before + after) / right);
}

} // namespace

CameraPath::CameraPath(std::vector<Vec3> points, bool closed) : points_(std::move(points)), closed_(closed) {
    if (points_.size() < 2) return;
    // Entry 0 is the start, so three open points give 2 * 48 + 1 = 97 entries.
    lengths_.push_back(0.0f);
    Vec3 previous = points_.front();
    for (int sample = 1; sample <= segment_count() * samples_per_segment; ++sample) {
        const Vec3 next = point_at_sample(static_cast<float>(sample));
        lengths_.push_back(lengths_.back() + distance(std::exchange(previous, next), next));
    }
}

Vec3 CameraPath::control_point(int index) const {
    const int count = static_cast<int>(points_.size());
    // An open path has no neighbour beyond its ends, so the second point is mirrored through the
    // first.
    if (!closed_ && index < 0) return 2.0f * points_[0] - points_[1];
    if (!closed_ && index >= count) return 2.0f * points_.back() - points_[points_.size() - 2];
    return points_[static_cast<std::size_t>(rem_euclid(index, count))];
}

Vec3 CameraPath::point_at_sample(float sample) const {
    const float segments = sample / samples_per_segment;
    // The very last sample falls on a whole segment number, and belongs to the end of the last
    // segment.
    const int segment = std::min(floor_to<int>(segments), segment_count() - 1);
    return catmull_rom(
        {control_point(segment - 1), control_point(segment), control_point(segment + 1), control_point(segment + 2)},
        std::min(segments - static_cast<float>(segment), 1.0f));
}

Vec3 CameraPath::point(float fraction) const {
    if (points_.size() < 2) return points_.empty() ? Vec3(0.0f) : points_.front();
    const float travelled = clamp01(fraction) * length();
    // The narrowed range keeps both `next` and the entry before it valid, even at fractions 0 and
    // 1. With lengths 0, 2, 6 and 3 travelled, this gives sample 1.25.
    const auto next = std::upper_bound(lengths_.begin() + 1, lengths_.end() - 1, travelled);
    const float between = *next > next[-1] ? inverse_lerp(next[-1], *next, travelled) : 0.0f;
    return point_at_sample(static_cast<float>(next - lengths_.begin() - 1) + between);
}

Vec3 CameraPath::tangent(float fraction) const {
    // Half a unit ahead, but at most a hundredth of the path.
    const float step = std::min(0.5f / std::max(length(), 0.001f), 0.01f);
    // Near the end the step is taken backwards, as `point` would clamp it short.
    const float from = fraction + step > 1.0f ? fraction - step : fraction;
    return normalize_or_zero(point(from + step) - point(from));
}

std::optional<float> sample_keys(std::span<const CurveKey> keys, float time) {
    if (keys.empty()) return std::nullopt;
    // Negated so that a NaN time ends here too.
    if (!(time > keys.front().time)) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;

    // Time now lies strictly between the first and last key, so there is a key on either side.
    const auto next =
        static_cast<std::size_t>(std::ranges::upper_bound(keys, time, {}, &CurveKey::time) - keys.begin());
    const CurveKey from = keys[next - 1];
    const CurveKey to = keys[next];
    const float gap = to.time - from.time;
    if (gap < least_key_gap) return to.value;
    // Cubic Hermite.
    const float u = (time - from.time) / gap;
    // The slopes are per unit of time, hence the scaling by `gap` below.
    const float bend = u * square(1.0f - u) * slope_at(keys, next - 1) - square(u) * (1.0f - u) * slope_at(keys, next);
    return lerp(from.value, to.value, smoothstep(u)) + gap * bend;
}

} // namespace veldra::render
