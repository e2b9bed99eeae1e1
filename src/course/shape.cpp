/*
 * Turns a model's triangles, or a plain box, into two height grids seen from above and picks a
 * point to stand on from them. Both builders begin with `filled_shape` and must look for the stand
 * point last, since the search reads the finished grids. Triangles are drawn one by one and the
 * higher surface wins in each cell. `spot_along` probes the same grids of a finished shape later.
 */
#include "course/shape.hpp"

#include "veldra-base/numbers.hpp"

#include <algorithm>
#include <cmath>

namespace halvoria::course {
namespace {

/// The cosine of the steepest slope that can be walked on.
constexpr float walkable_cosine = 0.5f;
/// The cells on both sides of a gap must be this close in height for it to be filled.
constexpr float gap_tolerance = 0.3f;
/// Spots that differ by no more than this count as equally high.
constexpr float level_tolerance = 0.02f;
// Tied to the step of 0.125 in `probe_offset`: nine probes are eight steps, with the fifth in the
// middle.
constexpr int probes_per_side = 9;
// Loses to any height in a maximum, so the first surface in a cell needs no special case.
constexpr float empty_cell = -infinity;
constexpr auto cells_per_side = static_cast<float>(shape_grid);

Shape filled_shape(Vec3 min, Vec3 max, float height) {
    Shape shape;
    shape.walk_top.fill(height);
    shape.all_top.fill(height);
    shape.min = min;
    shape.max = max;
    shape.highest = max_num(min.z, height);
    // A box from (0, 0) to (6, 8) has its centre 5 from the origin and half a diagonal of 5, which
    // gives a radius of 10.
    shape.radius = length(Vec2(shape.centre())) + 0.5f * length(Vec2(shape.extent()));
    return shape;
}

bool is_walkable(const Triangle& triangle) {
    const auto normal = try_normalize(cross(triangle[1] - triangle[0], triangle[2] - triangle[0]));
    // Only the size of the normal's z counts, so the winding of a triangle does not matter. A
    // triangle without a normal is not walkable.
    return normal && std::abs(normal->z) > walkable_cosine;
}

struct CellRange {
    std::size_t first;
    std::size_t last;
};

/// The cells along one axis whose centres the triangle can cover.
CellRange cells_under(const Shape& shape, const Triangle& triangle, int axis) {
    const float extent = shape.extent()[axis];
    // An axis without extent would divide by zero below, so all its cells are tried. The negated
    // test catches NaN too.
    if (!(extent > 0.0f)) return {0, shape_grid - 1};
    const auto cell = [&](float value) {
        // A vertex on the far side of the box gives 40, which is capped to the last cell, 39.
        return std::min(saturate_cast<std::size_t>((value - shape.min[axis]) / extent * cells_per_side),
                        shape_grid - 1);
    };
    const auto [low, high] = std::minmax({triangle[0][axis], triangle[1][axis], triangle[2][axis]});
    return {cell(low), cell(high)};
}

float cell_centre(const Shape& shape, std::size_t index, int axis) {
    return shape.min[axis] + (static_cast<float>(index) + 0.5f) * shape.extent()[axis] / cells_per_side;
}

void rasterise(Shape& shape, const Triangle& triangle) {
    const auto& [a, b, c] = triangle;
    const float area = perp_dot(Vec2(b - a), Vec2(c - a));
    // Seen from above, an upright triangle is only a line, and its weights would divide by almost
    // zero. Walls therefore leave both grids as they are.
    if (std::abs(area) < 1e-8f) return;

    const bool walkable = is_walkable(triangle);
    const CellRange columns = cells_under(shape, triangle, 0);
    const CellRange rows = cells_under(shape, triangle, 1);
    for (std::size_t row = rows.first; row <= rows.last; ++row) {
        for (std::size_t column = columns.first; column <= columns.last; ++column) {
            const Vec2 p{cell_centre(shape, column, 0), cell_centre(shape, row, 1)};
            // Barycentric weights. `area` keeps its sign, which cancels out for either winding, so
            // all three are at least 0 when the cell's centre lies in the triangle or on its edge.
            const float weight_a = perp_dot(Vec2(b) - p, Vec2(c) - p) / area;
            const float weight_b = perp_dot(Vec2(c) - p, Vec2(a) - p) / area;
            const float weight_c = 1.0f - weight_a - weight_b;
            if (!(weight_a >= 0.0f && weight_b >= 0.0f && weight_c >= 0.0f)) continue;

            const float height = weight_a * a.z + weight_b * b.z + weight_c * c.z;
            const std::size_t cell = column + shape_grid * row;
            shape.all_top[cell] = max_num(shape.all_top[cell], height);
            // Steep surfaces raise `all_top` alone. `is_clear` compares the two grids, so a steep
            // part more than 0.15 above the floor blocks the cell.
            if (walkable) shape.walk_top[cell] = max_num(shape.walk_top[cell], height);
        }
    }
}

/// The height that bridges a gap between two cells, or an empty cell.
float bridge(float one, float other) {
    // Heights 1.0 and 1.2 give 1.0, while 1.0 and 1.4 stay apart. With one side empty the
    // difference is infinite, with both it is NaN, and neither passes the test.
    return std::abs(one - other) < gap_tolerance ? std::min(one, other) : empty_cell;
}

/// Closes the slits between planks. Reads only the unfilled grid, so that a wide gap stays open.
Shape::Grid with_gaps_filled(const Shape::Grid& grid) {
    Shape::Grid filled = grid;
    // The outermost cells are left out, as they lack a neighbour on one side.
    for (std::size_t row = 1; row + 1 < shape_grid; ++row) {
        for (std::size_t column = 1; column + 1 < shape_grid; ++column) {
            const std::size_t cell = column + shape_grid * row;
            if (std::isfinite(grid[cell])) continue;
            filled[cell] = std::max(bridge(grid[cell - 1], grid[cell + 1]),
                                    bridge(grid[cell - shape_grid], grid[cell + shape_grid]));
        }
    }
    return filled;
}

std::optional<Vec3> free_spot(const Shape& shape, float x, float y) {
    const auto cell = cell_of(shape, x, y);
    if (!cell || !std::isfinite(shape.walk_top[*cell]) || !shape.is_clear(*cell)) return std::nullopt;
    return Vec3(x, y, shape.walk_top[*cell]);
}

/// From -0.5 for the first probe of a row to 0.5 for the last.
float probe_offset(int index) {
    return 0.125f * static_cast<float>(index) - 0.5f;
}

std::optional<Vec3> find_stand_point(const Shape& shape) {
    const Vec2 centre(shape.centre());
    // Offsets of up to 0.5 reach 30 % of the extent to either side of the centre.
    const Vec2 searched = 0.6f * Vec2(shape.extent());
    const auto is_better = [&](Vec3 spot, Vec3 best) {
        if (spot.z > best.z + level_tolerance) return true;
        // Against a best of 1.00, a spot at 0.99 wins only if it is nearer to the centre, while
        // one at 1.03 wins anywhere.
        return spot.z > best.z - level_tolerance && distance(Vec2(spot), centre) < distance(Vec2(best), centre);
    };

    std::optional<Vec3> best;
    for (int row = 0; row < probes_per_side; ++row) {
        for (int column = 0; column < probes_per_side; ++column) {
            const Vec2 probe = centre + searched * Vec2(probe_offset(column), probe_offset(row));
            const auto spot = free_spot(shape, probe.x, probe.y);
            if (spot && (!best || is_better(*spot, *best))) best = spot;
        }
    }
    return best;
}

} // namespace

Shape Shape::flat(Vec3 min, Vec3 max) {
    Shape shape = filled_shape(min, max, max.z);
    shape.stand = find_stand_point(shape);
    return shape;
}

Shape Shape::from_triangles(Vec3 min, Vec3 max, std::span<const Triangle> triangles) {
    Shape shape = filled_shape(min, max, empty_cell);
    for (const Triangle& triangle : triangles)
        rasterise(shape, triangle);
    // Has to come before the stand point is sought, or a probe over a slit would find no floor.
    // `all_top` stays unfilled: where it is empty, a filled cell counts as clear.
    shape.walk_top = with_gaps_filled(shape.walk_top);
    for (const float height : shape.all_top) {
        if (std::isfinite(height)) shape.highest = std::max(shape.highest, height);
    }
    shape.stand = find_stand_point(shape);
    return shape;
}

std::optional<Vec3> spot_along(const Shape& shape, float fraction) {
    const Vec3 extent = shape.extent();
    const int along = extent.x >= extent.y ? 0 : 1;
    const int across = 1 - along;

    std::optional<Vec3> best;
    Vec2 probe(0.0f);
    probe[along] = shape.min[along] + fraction * extent[along];
    for (int index = 0; index < probes_per_side; ++index) {
        // Covers the middle 40 % of the shorter side. Among spots of about the same height the
        // first one probed is kept.
        probe[across] = shape.centre()[across] + probe_offset(index) * 0.4f * extent[across];
        const auto spot = free_spot(shape, probe.x, probe.y);
        if (spot && (!best || spot->z > best->z + level_tolerance)) best = spot;
    }
    return best;
}

} // namespace halvoria::course
