/*
 * Breaks lines, strips and ellipses into segments with linear colours, all appended to one list
 * that grows until `clear`.
 */
#include "veldra-engine/render/gizmos.hpp"

namespace veldra {

void Gizmos::line(Vec3 from, Vec3 to, Color color) {
    segments_.push_back({from, to, color.to_linear()});
}

void Gizmos::line_strip(std::span<const Vec3> points, Color color) {
    const Vec4 linear = color.to_linear();
    // Starting at 1 means that an empty strip or a single point adds nothing.
    for (std::size_t i = 1; i < points.size(); ++i)
        segments_.push_back({points[i - 1], points[i], linear});
}

void Gizmos::ellipse(Vec3 center, Quat rotation, Vec2 radii, Color color, std::uint32_t segments) {
    const auto point = [&](std::uint32_t index) {
        const float angle = tau * static_cast<float>(index) / static_cast<float>(segments);
        return center + rotation * Vec3(radii * Vec2(std::cos(angle), std::sin(angle)), 0);
    };
    const Vec4 linear = color.to_linear();
    // The last segment ends at a full turn, which closes the outline. With `segments` at 0 the
    // loop never runs, so `point` never divides by it.
    for (std::uint32_t i = 0; i < segments; ++i)
        segments_.push_back({point(i), point(i + 1), linear});
}

void Gizmos::circle(Vec3 center, Quat rotation, float radius, Color color, std::uint32_t segments) {
    ellipse(center, rotation, Vec2(radius), color, segments);
}

void Gizmos::level_circle(Vec3 center, float radius, Color color, std::uint32_t segments) {
    // A quarter turn back about x takes the circle's normal from +z to +y, so it lies in the x-z
    // plane.
    circle(center, rotation_x(-half_pi), radius, color, segments);
}

} // namespace veldra
