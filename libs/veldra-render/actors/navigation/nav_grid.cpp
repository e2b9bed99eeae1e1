#include "veldra-render/actors/navigation/nav_grid.hpp"

#include "veldra-base/value_text.hpp"
#include "veldra-render/actors/collision/collision_patch.hpp"

#include <algorithm>
#include <mutex>

namespace veldra::render {
namespace {

/// About two million cells. Searches soon rebuild what they need, so a full cache is simply emptied.
constexpr std::size_t most_cached_blocks = 2048;
/// How far beyond a block a change can alter its links, and how far its probes reach.
constexpr float stamp_margin = 2.0f;
constexpr float patch_margin = 3.0f;
/// Floors nearer to each other are one, as a rug and the boards under it.
constexpr float merge_distance = 0.3f;

/// The numbers of the `levels` that two steps from `from` could reach, the nearest first.
std::vector<std::size_t> floor_candidates(std::span<const float> levels, float from) {
    const auto gap = [&](std::size_t level) { return std::abs(levels[level] - from); };
    std::vector<std::size_t> candidates;
    for (std::size_t level = 0; level < levels.size(); ++level) {
        if (gap(level) <= 2.0f * Walker::highest_step) candidates.push_back(level);
    }
    std::ranges::stable_sort(candidates, {}, gap);
    return candidates;
}

/// The levels that can be stood on in a block and in a ring of one cell around it, so that it needs no neighbour.
class BlockSurvey {
public:
    BlockSurvey(const Ground& ground, const Rect& area, IVec2 first_cell)
        : terrain_(ground.terrain), patch_(ground.collision, area), first_cell_(first_cell), columns_(side * side) {
        CellRect{IVec2(-1), IVec2(NavBlock::side)}.for_each(
            [this](IVec2 cell) { columns_[index_of(cell)] = levels_with_head_room(center_of(cell)); });
    }

    /// `cell` counts from the block's first.
    void append_surfaces(IVec2 cell, std::vector<Surface>& surfaces) const {
        for (const float level : columns_[index_of(cell)]) {
            Surface& surface = surfaces.emplace_back(Surface{.y = level});
            std::ranges::transform(nav_directions, surface.links.begin(),
                                   [&](IVec2 step) { return link(cell, level, step); });
        }
    }

private:
    static constexpr std::size_t side = NavBlock::side + 2;

    static std::size_t index_of(IVec2 cell) {
        return static_cast<std::size_t>(cell.y + 1) * side + static_cast<std::size_t>(cell.x + 1);
    }
    Vec2 center_of(IVec2 cell) const { return Vec2(first_cell_) + Vec2(cell) + 0.5f; }

    /// Ascending.
    std::vector<float> floors_at(Vec2 point) const {
        std::vector<float> heights = patch_.floor_heights(point);
        if (const auto land = terrain_ground_height(terrain_, point.x, point.y)) heights.push_back(*land);
        std::ranges::sort(heights, total_less);
        std::vector<float> floors;
        for (const float height : heights) {
            if (!floors.empty() && height - floors.back() <= merge_distance) floors.pop_back();
            floors.push_back(height);
        }
        return floors;
    }

    std::vector<float> levels_with_head_room(Vec2 point) const {
        const std::vector<float> floors = floors_at(point);
        std::vector<float> levels;
        for (std::size_t index = 0; index < floors.size(); ++index) {
            const float floor = floors[index];
            if (index + 1 < floors.size() && floors[index + 1] - floor < Walker::height) continue;
            if (patch_.raycast(from_xz(point, floor + Walker::ankle_height), from_xz(point, floor + Walker::height)))
                continue;
            levels.push_back(floor);
        }
        return levels;
    }

    /// More than one step up or down takes a ramp or a stair half way.
    bool is_climbable(Vec3 from, Vec3 to) const {
        const auto is_step = [](float a, float b) { return std::abs(a - b) <= Walker::highest_step; };
        return is_step(from.y, to.y) || std::ranges::any_of(floors_at(xz(from + to) * 0.5f), [&](float between) {
                   return is_step(from.y, between) && is_step(between, to.y);
               });
    }

    std::uint8_t link(IVec2 cell, float level, IVec2 step) const {
        const Vec3 from = from_xz(center_of(cell), level);
        const std::vector<float>& levels = columns_[index_of(cell + step)];
        for (const std::size_t candidate : floor_candidates(levels, level)) {
            const Vec3 to = from_xz(center_of(cell + step), levels[candidate]);
            if (is_climbable(from, to) && !patch_.wall_probe(from, to, Walker::radius, Walker::knee_height)) {
                return saturate_cast<std::uint8_t>(candidate + 1);
            }
        }
        return 0;
    }

    const TerrainHeights& terrain_;
    CollisionPatch patch_;
    IVec2 first_cell_;
    std::vector<std::vector<float>> columns_;
};

} // namespace

std::string debug_form(const Surface& surface) {
    return DebugRecord("Surface").field("y", surface.y).field("links", surface.links).text();
}

NavBlock::NavBlock(const Ground& ground, IVec2 key)
    : first_cell_(key * side),
      terrain_stamp_(terrain_area_stamp(ground.terrain, area(stamp_margin))),
      collision_stamp_(collision_area_stamp(ground.collision, area(stamp_margin))),
      starts_{0} {
    const BlockSurvey survey(ground, area(patch_margin), first_cell_);
    for (int cell = 0; cell < side * side; ++cell) {
        survey.append_surfaces({cell % side, cell / side}, surfaces_);
        starts_.push_back(static_cast<std::uint32_t>(surfaces_.size()));
    }
}

Rect NavBlock::area(float margin) const {
    return Rect::from_size(Vec2(first_cell_), Vec2(side)).inflated(margin);
}

bool NavBlock::is_current(const Ground& ground) const {
    return terrain_stamp_ == terrain_area_stamp(ground.terrain, area(stamp_margin)) &&
           collision_stamp_ == collision_area_stamp(ground.collision, area(stamp_margin));
}

std::span<const Surface> NavBlock::column(IVec2 cell) const {
    const IVec2 inside = cell - first_cell_;
    const auto index = static_cast<std::size_t>(inside.y) * side + static_cast<std::size_t>(inside.x);
    return std::span(surfaces_).subspan(starts_[index], starts_[index + 1] - starts_[index]);
}

struct NavGrid::Cache {
    std::mutex mutex;
    HashMap<IVec2, std::shared_ptr<const NavBlock>> blocks;
};

NavGrid::NavGrid() : cache_(std::make_shared<Cache>()) {}

std::shared_ptr<const NavBlock> NavGrid::block(const Ground& ground, IVec2 key) const {
    if (auto known = cached(key); known && known->is_current(ground)) return known;
    // Without the lock: two searches may both build it, but neither waits for the other.
    auto built = std::make_shared<const NavBlock>(ground, key);
    const std::scoped_lock lock(cache_->mutex);
    if (cache_->blocks.size() >= most_cached_blocks) cache_->blocks.clear();
    return cache_->blocks[key] = std::move(built);
}

std::shared_ptr<const NavBlock> NavGrid::cached(IVec2 key) const {
    const std::scoped_lock lock(cache_->mutex);
    const auto* block = find_value(cache_->blocks, key);
    return block ? *block : nullptr;
}

std::size_t NavGrid::block_count() const {
    const std::scoped_lock lock(cache_->mutex);
    return cache_->blocks.size();
}

} // namespace veldra::render
