#pragma once

#include "course/geometry.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

namespace halvoria::course {

/// Cells along each horizontal side of a shape.
inline constexpr std::size_t shape_grid = 40;

using Triangle = std::array<Vec3, 3>;

/// What can be stood on of one model: two height maps over its bounding box, in model space (z up, unscaled).
/// Never changed once built, and shared by all pieces of the model and between threads.
struct Shape {
    /// Row by row, columns along x. A cell that is not finite is empty.
    using Grid = std::array<float, shape_grid * shape_grid>;

    /// The highest surface that is tilted less than 60 degrees, with one-cell gaps filled.
    Grid walk_top;
    /// The highest surface of any slope.
    Grid all_top;
    Vec3 min;
    Vec3 max;
    /// The greatest height in `all_top`, and at least `min.z`.
    float highest;
    /// A circle of this radius about the model's origin holds the circle around the box's outline.
    float radius;
    /// What `stand_point` gives.
    std::optional<Vec3> stand;

    /// A block whose whole top is walkable.
    static Shape flat(Vec3 min, Vec3 max);
    static Shape from_triangles(Vec3 min, Vec3 max, std::span<const Triangle> triangles);

    [[nodiscard]] Vec3 extent() const { return max - min; }
    [[nodiscard]] Vec3 centre() const { return (min + max) * 0.5f; }

    /// Whether the cell is walkable with nothing of the model in the way just above it.
    [[nodiscard]] bool is_clear(std::size_t cell) const { return all_top[cell] - walk_top[cell] <= 0.15f; }
};

using SharedShape = std::shared_ptr<const Shape>;

/// The shape of a model by FileDataID; null when it has none.
using ShapeLookup = std::function<SharedShape(std::uint32_t fdid)>;

/// The grid index under a model-space position; nothing outside the box.
inline std::optional<std::size_t> cell_of(const Shape& shape, float x, float y) {
    const float fx = (x - shape.min.x) / std::max(shape.max.x - shape.min.x, 0.0001f);
    const float fy = (y - shape.min.y) / std::max(shape.max.y - shape.min.y, 0.0001f);
    if (!(fx >= 0.0f && fx < 1.0f && fy >= 0.0f && fy < 1.0f)) return std::nullopt;
    constexpr auto cells = static_cast<float>(shape_grid);
    return static_cast<std::uint32_t>(cells * fx) + shape_grid * static_cast<std::uint32_t>(cells * fy);
}

/// The highest free spot in the middle 60 % of the shape, as near to its centre as may be, in model space.
inline std::optional<Vec3> stand_point(const Shape& shape) {
    return shape.stand;
}

/// The highest free spot near the middle line at a fraction, 0 to 1, of the longer horizontal side, in model space.
std::optional<Vec3> spot_along(const Shape& shape, float fraction);

} // namespace halvoria::course
