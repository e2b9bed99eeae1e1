#pragma once

#include <optional>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

namespace veldra::formats {

/// The chain of cubic segments along which a spline emitter gives off its particles.
class BezierPath {
public:
    struct Sample {
        glm::vec3 position;
        /// Not normalised.
        glm::vec3 tangent;
    };

    /// Nothing unless the points make whole segments: 4, 7, 10 and so on.
    static std::optional<BezierPath> from_points(std::span<const glm::vec3> points);

    /// The place after the fraction `t` of the path's length, clamped to its ends.
    [[nodiscard]] Sample point_at(float t) const;

    [[nodiscard]] std::span<const glm::vec3> points() const { return points_; }
    /// The fraction travelled at the start of each segment, and at the end.
    [[nodiscard]] std::span<const float> lengths() const { return lengths_; }

private:
    BezierPath() = default;

    [[nodiscard]] Sample sample_segment(std::size_t segment, float u) const;
    [[nodiscard]] float segment_length(std::size_t segment) const;

    std::vector<glm::vec3> points_;
    std::vector<float> lengths_;
};

} // namespace veldra::formats
