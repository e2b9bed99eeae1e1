#include "course/piece_grid.hpp"

#include "veldra-base/numbers.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace halvoria::course {
namespace {

/// The cell under a coordinate, far off ones saturating.
int cell_of(float coordinate) {
    return floor_to<int>(coordinate / PieceGrid::cell_size);
}

/// Where the piece's circle, grown by the reach and a little more for rounding, may lie: the cells from corner to
/// corner. Nothing when that is not finite.
std::optional<std::pair<IVec2, IVec2>> cells_under(const PlacedPiece& piece) {
    const float radius = piece.scale.x * piece.shape->radius;
    const float reach = radius + PieceGrid::reach_beyond + 0.01f * std::abs(radius) + 0.01f;
    const Vec2 centre = xz(piece.translation);
    if (!std::isfinite(reach) || !std::isfinite(centre.x) || !std::isfinite(centre.y)) return std::nullopt;
    const IVec2 low{cell_of(centre.x - reach), cell_of(centre.y - reach)};
    const IVec2 high{cell_of(centre.x + reach), cell_of(centre.y + reach)};
    const auto across = [](int from, int to) { return std::int64_t{to} - from; };
    if (across(low.x, high.x) >= PieceGrid::most_cells_across || across(low.y, high.y) >= PieceGrid::most_cells_across)
        return std::nullopt;
    return std::pair(low, high);
}

/// The heights of the piece's box and of its walkable top, grown by the reach. The top is worked out as `Surface` does,
/// which rounds the same way for a lower height of the shape as for a higher one.
PieceGrid::Entry entry_of(const PlacedPiece& piece, std::uint32_t index) {
    float low = piece.bottom;
    float high = piece.top;
    for (const float height : piece.shape->walk_top) {
        if (!std::isfinite(height)) continue;
        const float top = piece.translation.y + piece.scale.x * height;
        low = std::min(low, top);
        high = std::max(high, top);
    }
    if (!std::isfinite(low) || !std::isfinite(high)) return {index, -infinity, infinity};
    return {index, low - PieceGrid::reach_beyond, high + PieceGrid::reach_beyond};
}

} // namespace

PieceGrid::PieceGrid(Pieces pieces) : piece_count_(pieces.size()) {
    std::vector<std::optional<std::pair<IVec2, IVec2>>> covers;
    covers.reserve(pieces.size());
    IVec2 low(std::numeric_limits<int>::max());
    IVec2 high(std::numeric_limits<int>::min());
    for (std::uint32_t index = 0; index < pieces.size(); ++index) {
        const auto& cover = covers.emplace_back(cells_under(pieces[index]));
        if (!cover) {
            anywhere_.push_back({index, -infinity, infinity});
            continue;
        }
        low = glm::min(low, cover->first);
        high = glm::max(high, cover->second);
    }
    if (low.x > high.x) return;
    first_cell_ = low;
    cells_ = high - low + 1;
    const auto slot = [&](int x, int z) {
        return static_cast<std::size_t>(z - first_cell_.y) * static_cast<std::size_t>(cells_.x) +
               static_cast<std::size_t>(x - first_cell_.x);
    };
    const auto for_each_cell = [&](const std::pair<IVec2, IVec2>& cover, auto visit) {
        for (int z = cover.first.y; z <= cover.second.y; ++z)
            for (int x = cover.first.x; x <= cover.second.x; ++x)
                visit(slot(x, z));
    };
    // Counted into place, so that each cell lists its pieces in ascending order.
    starts_.assign(static_cast<std::size_t>(cells_.x) * static_cast<std::size_t>(cells_.y) + 1, 0);
    for (const auto& cover : covers)
        if (cover) for_each_cell(*cover, [&](std::size_t cell) { ++starts_[cell + 1]; });
    for (std::size_t cell = 1; cell < starts_.size(); ++cell)
        starts_[cell] += starts_[cell - 1];
    entries_.resize(starts_.back());
    std::vector<std::uint32_t> next(starts_.begin(), starts_.end() - 1);
    for (std::uint32_t index = 0; index < covers.size(); ++index) {
        if (!covers[index]) continue;
        const Entry entry = entry_of(pieces[index], index);
        for_each_cell(*covers[index], [&](std::size_t cell) { entries_[next[cell]++] = entry; });
    }
}

std::span<const PieceGrid::Entry> PieceGrid::near(Vec2 point) const {
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return {};
    const std::int64_t x = std::int64_t{cell_of(point.x)} - first_cell_.x;
    const std::int64_t z = std::int64_t{cell_of(point.y)} - first_cell_.y;
    if (x < 0 || z < 0 || x >= cells_.x || z >= cells_.y) return {};
    const auto cell = static_cast<std::size_t>(z * cells_.x + x);
    return std::span(entries_).subspan(starts_[cell], starts_[cell + 1] - starts_[cell]);
}

} // namespace halvoria::course
