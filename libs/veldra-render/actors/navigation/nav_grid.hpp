#pragma once

#include "veldra-render/actors/collision/ground.hpp"

#include <array>
#include <memory>
#include <string>

// Paths are found on cells of one unit. A cell has a surface for each level that can be stood on there.

namespace veldra::render {

/// The steps to a cell's neighbours: the four straight ones, then the diagonals.
inline const std::array<IVec2, 8> nav_directions{
    {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}}};

/// The body for which ways are found.
struct Walker {
    static constexpr float height = 1.8f;
    /// What is lower does not count against the head room.
    static constexpr float ankle_height = 0.25f;
    static constexpr float knee_height = 0.5f;
    static constexpr float radius = 0.4f;
    /// The most that the ground may rise or sink in half a cell.
    static constexpr float highest_step = 1.0f;
};

struct Surface {
    float y = 0.0f;
    /// By direction: 1 + the number of the neighbour's surface that can be stepped to, or 0 for none.
    std::array<std::uint8_t, 8> links{};
};

std::string debug_form(const Surface& surface);

/// The surfaces of a square of cells. It never changes once it is built.
class NavBlock {
public:
    static constexpr int side = 32;

    static IVec2 key_of(IVec2 cell) { return {div_euclid(cell.x, side), div_euclid(cell.y, side)}; }

    NavBlock(const Ground& ground, IVec2 key);

    /// Whether nothing has come or gone under it since it was built.
    bool is_current(const Ground& ground) const;
    /// From low to high. `cell` must lie in this block.
    std::span<const Surface> column(IVec2 cell) const;

private:
    /// With `margin` more on each side.
    Rect area(float margin) const;

    IVec2 first_cell_;
    std::uint64_t terrain_stamp_;
    std::uint64_t collision_stamp_;
    /// Where each cell's surfaces begin, row by row, and where the last one's end.
    std::vector<std::uint32_t> starts_;
    std::vector<Surface> surfaces_;
};

/// Resource: the blocks that searches have built. Copies share them, and may be used from any thread.
class NavGrid {
public:
    NavGrid();

    /// The block as it is on `ground`, built now if need be.
    std::shared_ptr<const NavBlock> block(const Ground& ground, IVec2 key) const;
    /// Null unless a search has left it here; it may be stale.
    std::shared_ptr<const NavBlock> cached(IVec2 key) const;
    std::size_t block_count() const;

private:
    struct Cache;
    std::shared_ptr<Cache> cache_;
};

} // namespace veldra::render
