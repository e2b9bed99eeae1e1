#pragma once

#include "veldra-base/math.hpp"

#include <array>

namespace veldra {

/// The space that a camera sees, in world coordinates. Every camera has one as a component, kept up to date after
/// transform propagation. The default one contains everything.
struct Frustum {
    /// Left, right, bottom, top, near, far: (unit normal pointing inside, offset).
    std::array<Vec4, 6> planes{};
    static constexpr std::size_t near_side = 4;

    /// From a reversed-depth projection. That gives no far plane, so `far_plane` is one as in `planes`.
    static Frustum from_clip(const Mat4& clip_from_world, Vec4 far_plane);

    /// These may answer "yes" for a shape just outside a corner, but never "no" for one that is inside.
    bool intersects_sphere(Vec3 center, float radius, bool test_far_plane = true) const {
        const Vec4 point(center, 1);
        const auto outside = [&](const Vec4& plane) { return dot(plane, point) < -radius; };
        return std::none_of(planes.begin(), planes.end() - (test_far_plane ? 0 : 1), outside);
    }

    bool intersects_box(Vec3 center, Vec3 half_extents, bool test_far_plane = true) const {
        const auto outside = [&](const Vec4& plane) {
            const Vec3 normal(plane);
            return dot(normal, center) + plane.w < -dot(glm::abs(normal), half_extents);
        };
        return std::none_of(planes.begin(), planes.end() - (test_far_plane ? 0 : 1), outside);
    }

    /// Whether the box lies wholly inside the sides and the near plane, where a device clips. Boxes by a side may
    /// answer "no" while inside; none outside answers "yes".
    bool contains_box(Vec3 center, Vec3 half_extents) const {
        const auto reaches_out = [&](const Vec4& plane) {
            const Vec3 normal(plane);
            return dot(normal, center) + plane.w < dot(glm::abs(normal), half_extents);
        };
        return std::none_of(planes.begin(), planes.begin() + near_side + 1, reaches_out);
    }

    bool operator==(const Frustum&) const = default;
};

} // namespace veldra
