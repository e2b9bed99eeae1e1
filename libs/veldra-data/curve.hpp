#pragma once

#include <glm/vec2.hpp>

#include <array>
#include <cstddef>
#include <cstdint>

namespace veldra::data {

/// Maps one number onto another through a few points.
struct Curve {
    static constexpr std::size_t max_points = 8;

    /// The first `len` are in use; the rest are zero.
    std::array<glm::vec2, max_points> points{};
    std::size_t len = 0;
    /// 1 eases by cosine, 2 is Catmull-Rom, 3 to 5 are one Bezier curve, 6 steps; anything else is linear.
    std::int32_t kind = 0;

    /// The value at `x`, held constant outside the points. Without points it is `x` itself.
    [[nodiscard]] float evaluate(float x) const;

    bool operator==(const Curve&) const = default;
};

} // namespace veldra::data
