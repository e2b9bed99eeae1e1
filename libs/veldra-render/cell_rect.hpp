#pragma once

#include "veldra-base/math.hpp"
#include "veldra-base/numbers.hpp"

#include <cstdint>

namespace veldra::render {

/// `floor_to<int>(value)`, without its slow path for the values that a map's cells have.
inline int floor_to_cell(float value) {
    if (value > -0x1p30f && value < 0x1p30f) {
        // Exact: so large a float has no fraction, and a smaller integer converts back without rounding.
        const auto truncated = static_cast<int>(value);
        return truncated - static_cast<int>(value < static_cast<float>(truncated));
    }
    return floor_to<int>(value);
}

/// The cell that holds a ground point, on a grid of squares `cell_size` wide.
inline IVec2 cell_of(Vec2 point, float cell_size) {
    return {floor_to_cell(point.x / cell_size), floor_to_cell(point.y / cell_size)};
}

/// A rectangle of grid cells on the ground plane, both ends included. `y` counts along the world's z.
struct CellRect {
    IVec2 min{0};
    IVec2 max{-1};

    static CellRect covering(const Rect& area, float cell_size) {
        return {cell_of(area.min, cell_size), cell_of(area.max, cell_size)};
    }

    bool operator==(const CellRect&) const = default;

    bool contains(IVec2 cell) const { return cell.x >= min.x && cell.x <= max.x && cell.y >= min.y && cell.y <= max.y; }

    CellRect intersection(const CellRect& other) const { return {glm::max(min, other.min), glm::min(max, other.max)}; }

    /// Calls `visit(cell)` until it returns true, and says whether it did. Ascends in x, and within each x in y.
    template <class Visit>
    bool any_of(Visit visit) const {
        for (std::int64_t x = min.x; x <= max.x; ++x) {
            for (std::int64_t y = min.y; y <= max.y; ++y) {
                if (visit(IVec2(x, y))) return true;
            }
        }
        return false;
    }

    template <class Visit>
    void for_each(Visit visit) const {
        any_of([&](IVec2 cell) {
            visit(cell);
            return false;
        });
    }
};

} // namespace veldra::render
