#pragma once

#include "veldra-render/actors/collision/world_collision.hpp"

namespace veldra::render {

/// A private copy of the triangles of a small area on a grid of one unit, for one who asks very many questions there.
/// Outside the area it finds nothing.
class CollisionPatch {
public:
    CollisionPatch(const Rect& area, std::vector<Triangle> triangles);
    CollisionPatch(const WorldCollision& collision, const Rect& area)
        : CollisionPatch(area, nearby_triangles(collision, area)) {}

    /// As `collision_wall_probe`.
    std::optional<Vec3> wall_probe(Vec3 from, Vec3 to, float margin, float knee_height) const;
    /// As `collision_raycast`.
    std::optional<float> raycast(Vec3 from, Vec3 to) const;
    /// Every walkable surface over a ground point, unsorted.
    std::vector<float> floor_heights(Vec2 point) const;

private:
    CellRect cells_under(const Aabb& box) const;
    std::size_t index_of(IVec2 cell) const {
        return static_cast<std::size_t>(cell.y) * static_cast<std::size_t>(size_.x) + static_cast<std::size_t>(cell.x);
    }
    template <class Visit>
    void visit_near(const Aabb& box, Visit visit) const;

    Vec2 origin_;
    IVec2 size_;
    std::vector<Triangle> triangles_;
    /// Indices into `triangles_`, row by row.
    std::vector<std::vector<std::uint32_t>> cells_;
};

} // namespace veldra::render
