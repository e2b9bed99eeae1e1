/*
 * Samples a chain of cubic curves by distance travelled. Construction measures each segment once
 * and stores running fractions of the total; a lookup finds the segment around `t` and evaluates
 * its cubic at the remaining share.
 */
#include "veldra-formats/m2/bezier_path.hpp"

#include "veldra-base/math.hpp"

#include <algorithm>

namespace veldra::formats {
namespace {

/// Neighbouring segments share their end point.
constexpr std::size_t points_per_segment = 3;
constexpr int chords_per_segment = 16;
/// Keeps a segment without length from dividing by zero.
constexpr float shortest_segment = 0.000001f;

} // namespace

std::optional<BezierPath> BezierPath::from_points(std::span<const glm::vec3> points) {
    // Seven points leave a remainder of 1 and make two segments, points 0 to 3 and 3 to 6.
    if (points.size() <= points_per_segment || points.size() % points_per_segment != 1) return std::nullopt;

    BezierPath path;
    path.points_.assign(points.begin(), points.end());
    path.lengths_.push_back(0.0f);
    for (std::size_t segment = 0; segment < points.size() / points_per_segment; ++segment)
        path.lengths_.push_back(path.lengths_.back() + path.segment_length(segment));

    // When all points coincide the total is 0, and dividing by it would fill the list with NaN.
    if (const float total = path.lengths_.back(); total > 0.0f) {
        for (float& length : path.lengths_)
            length /= total;
    }
    return path;
}

BezierPath::Sample BezierPath::point_at(float t) const {
    t = clamp01(t);
    std::size_t segment = 0;
    // Stops at the last segment, so `t` = 1 gives its end. With lengths 0, 0.25 and 1, `t` = 0.5
    // picks segment 1 and `u` = 1/3.
    while (segment + 2 < lengths_.size() && !(t < lengths_[segment + 1]))
        ++segment;
    const float length = std::max(lengths_[segment + 1] - lengths_[segment], shortest_segment);
    return sample_segment(segment, clamp01((t - lengths_[segment]) / length));
}

BezierPath::Sample BezierPath::sample_segment(std::size_t segment, float u) const {
    const auto p = std::span(points_).subspan(segment * points_per_segment);
    const float v = 1.0f - u;
    return {
        .position = v * v * v * p[0] + 3.0f * u * v * v * p[1] + 3.0f * u * u * v * p[2] + u * u * u * p[3],
        .tangent = 3.0f * (v * v * (p[1] - p[0]) + 2.0f * u * v * (p[2] - p[1]) + u * u * (p[3] - p[2])),
    };
}

// Adds up straight chords, so a curved segment measures slightly short.
float BezierPath::segment_length(std::size_t segment) const {
    float length = 0.0f;
    glm::vec3 previous = sample_segment(segment, 0.0f).position;
    for (int chord = 1; chord <= chords_per_segment; ++chord) {
        const glm::vec3 point = sample_segment(segment, static_cast<float>(chord) / chords_per_segment).position;
        length += glm::distance(previous, point);
        previous = point;
    }
    return length;
}

} // namespace veldra::formats
