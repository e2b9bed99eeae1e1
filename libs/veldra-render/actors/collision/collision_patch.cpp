/*
 * Answers wall, ray and floor questions from a fixed set of triangles filed in a grid of unit
 * cells. The constructor enters each triangle's index in every cell that its bounding box touches,
 * and each query turns its question into a box and tests what `visit_near` finds in the cells
 * under it. Nothing changes after construction.
 */
#include "veldra-render/actors/collision/collision_patch.hpp"

namespace veldra::render {

// At least one cell each way, so that even an empty area has a valid grid. The cell count is the
// last cell's index plus one: 3 by 2 cells end at index 5 and make 6. `index_of` reads `size_`,
// which must therefore be declared before `cells_`.
CollisionPatch::CollisionPatch(const Rect& area, std::vector<Triangle> triangles)
    : origin_(area.min),
      size_(std::max(ceil_to<int>(area.width()), 1), std::max(ceil_to<int>(area.height()), 1)),
      triangles_(std::move(triangles)),
      cells_(index_of(size_ - 1) + 1) {
    for (std::uint32_t index = 0; index < triangles_.size(); ++index) {
        cells_under(triangles_[index].bounds()).for_each([&](IVec2 cell) { cells_[index_of(cell)].push_back(index); });
    }
}

// Height plays no part, and cells off the grid are cut away.
CellRect CollisionPatch::cells_under(const Aabb& box) const {
    return CellRect::covering({xz(box.min) - origin_, xz(box.max) - origin_}, 1.0f).intersection({IVec2(0), size_ - 1});
}

// Stops as soon as `visit` returns true. A triangle that spans several cells may be visited more
// than once.
template <class Visit>
void CollisionPatch::visit_near(const Aabb& box, Visit visit) const {
    // Row by row, as the cells are kept: which wall a probe meets first depends on it.
    const CellRect cells = cells_under(box);
    for (std::int64_t z = cells.min.y; z <= cells.max.y; ++z) {
        for (std::int64_t x = cells.min.x; x <= cells.max.x; ++x) {
            for (const std::uint32_t index : cells_[index_of(IVec2(x, z))]) {
                if (visit(triangles_[index])) return;
            }
        }
    }
}

std::optional<Vec3> CollisionPatch::wall_probe(Vec3 from, Vec3 to, float margin, float knee_height) const {
    std::optional<Vec3> normal;
    if (const auto probe = WallProbe::along(from, to, margin, knee_height)) {
        // A hit ends the visit, so no later miss can overwrite the normal. It is the first wall
        // found, not necessarily the nearest.
        visit_near(probe->bounds(),
                   [&](const Triangle& triangle) { return (normal = probe->wall_normal(triangle)).has_value(); });
    }
    return normal;
}

std::optional<float> CollisionPatch::raycast(Vec3 from, Vec3 to) const {
    float nearest = infinity;
    // Never stops early, since a later cell may hold a nearer hit.
    visit_near({glm::min(from, to), glm::max(from, to)}, [&](const Triangle& triangle) {
        nearest = std::min(nearest, segment_triangle_hit(triangle, from, to).value_or(infinity));
        return false;
    });
    return nearest < infinity ? std::optional(nearest) : std::nullopt;
}

std::vector<float> CollisionPatch::floor_heights(Vec2 point) const {
    std::vector<float> heights;
    visit_near({from_xz(point), from_xz(point)}, [&](const Triangle& triangle) {
        if (const auto height = walkable_height(triangle, point)) heights.push_back(*height);
        return false;
    });
    return heights;
}

} // namespace veldra::render
