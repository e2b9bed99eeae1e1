#pragma once

#include "veldra-base/snapshot_map.hpp"
#include "veldra-engine/ecs/entity.hpp"
#include "veldra-render/actors/collision/triangle.hpp"
#include "veldra-render/cell_rect.hpp"

#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

// Areas are rectangles of engine (x, z). Every query may run on any thread, on a snapshot.

namespace veldra::render {

/// Resource: every solid triangle of the world, filed under the columns of a grid on the ground.
/// A copy is a cheap snapshot that never changes.
class WorldCollision {
public:
    static constexpr float cell_size = 4.0f;

    /// Triangles of a run that are judged together first.
    static constexpr std::size_t group_size = 8;

    /// The triangles of one collider that are filed under one cell.
    struct Run {
        /// Around all of them, and all that `height_over` allows beyond their edges. Courses are towers, so their
        /// height rules most runs of a cell out.
        Aabb bounds;
        std::span<const Triangle* const> triangles;
        /// Around each `group_size` of the triangles in turn, and the same reach beyond the edges of each: a box that
        /// misses one misses all of them.
        std::span<const Aabb> groups;
    };

    struct Body;

    /// A collider's triangles placed in the world and sorted into their cells: the costly part of entering them, which
    /// needs nothing of the world and may so be done on any thread.
    class Placed {
        friend class WorldCollision;
        std::shared_ptr<Body> body_;
    };

    /// Enters the triangles in place of what `entity` had before. Those that are not finite, or reach far beyond a
    /// map, are left out. Within each cell, the entity's triangles then come after all others.
    void insert(Entity entity, std::span<const Triangle> triangles, const Mat4& to_world = mat4_identity);
    /// As `insert`, from a model that nobody writes while it is shared. A moving collider, entered anew in every
    /// frame, is then known to bring the same model by its address, without its triangles being compared.
    void insert(Entity entity, const std::shared_ptr<const std::vector<Triangle>>& model, const Mat4& to_world);
    static Placed place(std::span<const Triangle> triangles, const Mat4& to_world = mat4_identity);
    /// As `insert` for an entity that the world does not hold, with its triangles placed before. One that it holds
    /// may move its body in place, which `insert` alone can do.
    void insert_new(Entity entity, Placed placed);
    void remove(Entity entity);

    bool contains(Entity entity) const { return bodies_.find(entity) != nullptr; }
    /// In world space.
    std::span<const Triangle> triangles_of(Entity entity) const;
    /// Around `triangles_of`, with the tolerance of `Run::bounds`.
    Aabb bounds_of(Entity entity) const;
    std::size_t triangle_count() const { return triangle_count_; }

    /// Rises with every insertion and removal.
    std::uint64_t change_count() const { return change_count_; }
    /// The change count when the cell last changed; 0 for never.
    std::uint64_t stamp_at(IVec2 cell) const;

    /// The cells under `area`, as `CellRect::covering` finds them.
    static CellRect cells_covering(const Rect& area) { return {cell_holding(area.min), cell_holding(area.max)}; }
    /// The cells under `area`, less those beyond all that was ever filed.
    CellRect cells_under(const Rect& area) const { return cells_covering(area).intersection(extent_); }
    /// In the order of insertion.
    std::span<const Run> runs_in(IVec2 cell) const;
    /// The triangles filed under `cells`, each counted once for every cell: what their runs hold.
    std::size_t filings_under(const CellRect& cells) const;
    /// Those of them that are the entity's.
    std::size_t filings_of(Entity entity, const CellRect& cells) const;

private:
    /// As `cell_of`, but multiplying by the reciprocal of the cell size, which is exact for a power of two: the same
    /// cells without a division for each corner of every triangle and query.
    static constexpr float per_cell = 1.0f / cell_size;
    static_assert((std::bit_cast<std::uint32_t>(cell_size) & 0x7FFFFFu) == 0, "the cell size is a power of two");
    static IVec2 cell_holding(Vec2 point) {
        return {floor_to_cell(point.x * per_cell), floor_to_cell(point.y * per_cell)};
    }

    struct Cell {
        /// They point into `bodies_`.
        std::vector<Run> runs;
        std::uint64_t stamp = 0;
    };

    /// The filings of a square of cells, by cell, kept beside the cells: an area's are summed by a look-up for each of
    /// its blocks rather than for each cell, which a course's start area has tens of thousands of.
    static constexpr int block_shift = 4;
    static constexpr int block_side = 1 << block_shift;
    struct Block {
        std::array<std::uint32_t, std::size_t{block_side} * block_side> filings{};
    };
    static IVec2 block_of(IVec2 cell) { return {cell.x >> block_shift, cell.y >> block_shift}; }
    /// Adds the body's runs to the filings of their cells, or takes them away.
    void count_filings(const Body& body, bool filed);

    /// `insert` for a body of as many triangles that no snapshot shares, such as a moving platform: it rewrites the
    /// body instead of making a new one. False if it cannot.
    /// `model` holds the triangles while they are shared, or is null.
    bool move_in_place(Entity entity, std::span<const Triangle> triangles, const Mat4& to_world,
                       const std::shared_ptr<const std::vector<Triangle>>& model);
    /// Enters the body's runs into their cells, after all that are there.
    void file(const Body& body);
    void unfile(const Body& body);

    /// A body is written only while no snapshot holds it.
    SnapshotMap<Entity, std::shared_ptr<Body>> bodies_;
    SnapshotMap<IVec2, Cell, NeighbourhoodHash> cells_;
    SnapshotMap<IVec2, Block> blocks_;
    CellRect extent_{IVec2(std::numeric_limits<int>::max()), IVec2(std::numeric_limits<int>::min())};
    std::size_t triangle_count_ = 0;
    std::uint64_t change_count_ = 0;
};

/// The fraction of the way from `from` to `to` at which that segment first meets a triangle.
std::optional<float> collision_raycast(const WorldCollision& collision, Vec3 from, Vec3 to);

/// The highest walkable surface from `top` down to `top - depth` under (x, z), or under any of `offsets` from it.
std::optional<float> collision_ground_height(const WorldCollision& collision, float x, float z, float top, float depth,
                                             std::span<const Vec2> offsets = {});

/// The highest walkable surface of one collider at (x, z).
std::optional<float> collider_floor_height(const WorldCollision& collision, Entity entity, float x, float z);

/// The horizontal normal, facing the body, of a wall in the way of a body whose feet go from `from` to `margin` beyond
/// `to`. What is lower than `knee_height` is no wall.
std::optional<Vec3> collision_wall_probe(const WorldCollision& collision, Vec3 from, Vec3 to, float margin,
                                         float knee_height);

/// A number that grows whenever a collider comes, moves or goes in the cells under `area`.
std::uint64_t collision_area_stamp(const WorldCollision& collision, const Rect& area);

/// The triangles filed under `area`, each counted once for every cell. It settles when an area has finished loading.
/// The colliders of `leave_out` are not counted: what moves on its own would keep the count from ever settling. A list
/// in ascending order, each once, is taken as it is; any other is copied and sorted first.
std::size_t collision_entry_count(const WorldCollision& collision, const Rect& area,
                                  std::span<const Entity> leave_out = {});

/// The triangles filed under `area`, each once.
std::vector<Triangle> nearby_triangles(const WorldCollision& collision, const Rect& area);

} // namespace veldra::render
