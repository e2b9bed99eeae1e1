#include "course/queries.hpp"

#include "course/piece_grid.hpp"
#include "course/surface.hpp"
#include "veldra-base/numbers.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <ranges>
#include <span>
#include <vector>

namespace halvoria::course {
namespace {

/// A racer this near to a node, seen from above, is at it.
constexpr float node_radius = 1.6f;

/// The route indices from `behind` before `node` up to, but without, `ahead` after it.
auto window(const Course& course, std::size_t node, std::size_t behind, std::size_t ahead) {
    const std::size_t end = std::min(course.route.size(), saturating_add(node, ahead));
    return std::views::iota(std::min(saturating_sub(node, behind), end), end);
}

/// Whether the point is at the node, or beside the stretch that is walked from it on the same piece.
bool has_reached(Route route, std::size_t index, Vec3 point) {
    const RouteNode& node = route[index];
    if (horizontal_distance(point, node.position) < node_radius) return true;
    if (!node.walk || index + 1 >= route.size() || route[index + 1].piece != node.piece) return false;
    const float along = segment_fraction(xz(point), xz(node.position), xz(route[index + 1].position));
    return along >= 0.0f && along <= 1.0f;
}

/// Each piece's offset as `Course::offset_of` gives it, for a walk over all pieces.
std::vector<Vec3> piece_offsets(const Course& course) {
    std::vector<Vec3> offsets(course.pieces.size(), Vec3(0.0f));
    // Backwards, so that the first offset of a piece is the one kept.
    for (const MovingOffset& moving : course.moving_offsets | std::views::reverse) {
        if (moving.piece < offsets.size()) offsets[moving.piece] = moving.offset;
    }
    return offsets;
}

/// Seconds before and after a racer's arrival in which a trap must be harmless.
struct SafeWindow {
    float before;
    float after;
    /// A saw leaves only a short gap, which a wider margin would never fit into.
    float most_slack = infinity;
};

SafeWindow safe_window(TrapKind kind) {
    switch (kind) {
    case TrapKind::Saw: return {0.35f, 0.35f, 0.05f};
    case TrapKind::SawPad: return {0.2f, 0.9f, 0.05f};
    case TrapKind::Spikes: return {0.5f, 0.5f};
    case TrapKind::Float:
    case TrapKind::Slide:
    case TrapKind::Ride: return {0.2f, 0.3f};
    case TrapKind::Wind: return {0.55f, 0.6f};
    case TrapKind::Roll: return {0.9f, 0.9f};
    default: return {0.35f, 0.35f};
    }
}

bool strikes_on_arrival(const CourseTrap& trap, float now, float step_time, float slack) {
    const auto [before, after, most_slack] = safe_window(trap.kind);
    const float margin = std::min({slack, most_slack, std::max((trap.period - 0.4f - before - after) * 0.5f, 0.0f)});
    const int intervals = floor_to<std::uint16_t>(20.0f * margin) + 12;
    const float duration = before + after + 2.0f * margin;
    for (int sample = 0; sample <= intervals; ++sample) {
        const float offset = static_cast<float>(sample) * duration / static_cast<float>(intervals);
        if (trap_hits_at(trap, now + std::max(step_time - before - margin + offset, 0.0f))) return true;
    }
    return false;
}

/// A ride can be left only while it rests at the far end.
bool rests_throughout(const CourseTrap& ride, float now, float step_time) {
    return std::ranges::all_of(std::views::iota(0, 9), [&](int sample) {
        return trap_retracted_at(ride, now + 0.1f + static_cast<float>(sample) * step_time / 8.0f);
    });
}

/// The margin by which a piece's box may miss a point that it still carries.
constexpr float box_margin = 0.3f;
/// How far a walkable top may lie below and above a racer's feet and still carry them.
constexpr float top_below_feet = 0.6f;
constexpr float top_above_feet = 0.3f;
/// How far a racer's feet may lie below and above a piece's box that holds them.
constexpr float box_below_feet = 0.1f;
constexpr float box_above_feet = 0.3f;
/// With more pieces near a point than this, the piece under it is sought over all pieces.
constexpr std::size_t most_sought = 96;

/// The piece under a point, as the pieces are considered one after another in ascending order.
class PieceSearch {
public:
    explicit PieceSearch(Vec3 point) : point_(point) {}

    void consider(const PlacedPiece& piece, std::size_t index, Vec3 offset) {
        const Vec3 local = point_ - offset;
        if (may_be_within(piece, xz(local), Surface::stance)) {
            const auto top = top_height_at(piece, local);
            if (top && *top <= local.y + top_above_feet && *top >= local.y - top_below_feet &&
                *top + offset.y >= carrier_height_) {
                carrier_ = index;
                carrier_height_ = *top + offset.y;
            }
        }
        if (!carrier_ && local.y >= piece.bottom - box_below_feet && local.y <= piece.top + box_above_feet &&
            footprint_contains(piece, local, box_margin) && piece.top >= box_height_) {
            box_ = index;
            box_height_ = piece.top;
        }
    }

    std::optional<std::size_t> result() const { return carrier_ ? carrier_ : box_; }

private:
    Vec3 point_;
    std::optional<std::size_t> carrier_;
    float carrier_height_ = -infinity;
    std::optional<std::size_t> box_;
    float box_height_ = -infinity;
};

} // namespace

Vec3 start_spot(const Course& course, std::size_t slot) {
    constexpr float first_row = 1.4f;
    constexpr float drop_height = 0.1f;

    const RouteNode& start = course.route.front();
    const Vec3 forward = horizontal_direction(start.position, start.takeoff, Vec3(0.0f, 0.0f, -1.0f));
    const float column = static_cast<float>(slot % 3) - 1.0f;
    const std::size_t row_number = slot / 3;
    const auto row = static_cast<float>(row_number);
    for (const float spacing : {1.3f, 0.9f, 0.6f}) {
        const Vec3 spot = start.position + spacing * column * left_of(forward) - (first_row + spacing * row) * forward;
        const auto top = top_height_at(course.pieces[start.piece], spot);
        if (top && std::abs(*top - start.position.y) < 0.5f) return with_y(spot, *top + drop_height);
    }
    return raised(start.position, drop_height);
}

std::optional<std::size_t> piece_under(const Course& course, Vec3 point) {
    // The highest top at the feet wins, the later piece on a tie. Only where none is, the highest box that holds the
    // point: a racer can also stand on parts of a model that its coarse shape does not show. Both are sought in one
    // walk over the pieces in order, most of which lie too far off for either: the course's grid leaves those out.
    static_assert(Surface::stance <= PieceGrid::reach_beyond && 2.0f * box_margin <= PieceGrid::reach_beyond);
    static_assert(std::max({top_below_feet, top_above_feet, box_below_feet, box_above_feet}) <=
                  PieceGrid::reach_beyond);
    PieceSearch search{point};
    const PieceGrid* grid = course.piece_grid.get();
    std::array<std::uint32_t, most_sought> sought{};
    std::size_t count = 0;
    const auto seek = [&](std::uint32_t piece) {
        if (count < sought.size()) sought[count] = piece;
        ++count;
    };
    if (grid && grid->piece_count() == course.pieces.size()) {
        for (const std::span<const PieceGrid::Entry> entries : {grid->near(xz(point)), grid->anywhere()}) {
            for (const PieceGrid::Entry& entry : entries)
                if (point.y >= entry.low && point.y <= entry.high) seek(entry.piece);
        }
        // A moving piece is sought wherever it is.
        for (const MovingOffset& moving : course.moving_offsets)
            if (moving.piece < course.pieces.size()) seek(static_cast<std::uint32_t>(moving.piece));
    }
    if (!grid || grid->piece_count() != course.pieces.size() || count > sought.size()) {
        const std::vector<Vec3> offsets = piece_offsets(course);
        for (std::size_t index = 0; index < course.pieces.size(); ++index)
            search.consider(course.pieces[index], index, offsets[index]);
        return search.result();
    }
    const auto candidates = std::span(sought).first(count);
    std::ranges::sort(candidates);
    for (std::size_t at = 0; at < candidates.size(); ++at) {
        if (at > 0 && candidates[at] == candidates[at - 1]) continue;
        search.consider(course.pieces[candidates[at]], candidates[at], course.offset_of(candidates[at]));
    }
    return search.result();
}

std::optional<std::size_t> node_near(const Course& course, Vec3 point, std::size_t piece, std::size_t node) {
    const auto on_piece = [&](std::size_t index) { return course.route[index].piece == piece; };
    auto searched = window(course, node, 8, 8);
    if (std::ranges::none_of(searched, on_piece)) searched = window(course, 0, 0, course.route.size());

    const Vec3 local = point - course.offset_of(piece);
    std::optional<std::size_t> reached;
    std::optional<std::size_t> nearest_behind;
    for (const std::size_t index : searched | std::views::filter(on_piece)) {
        if (has_reached(course.route, index, local)) reached = index;
        if (!nearest_behind || index <= node) nearest_behind = index;
    }
    if (!reached) return nearest_behind;
    return nearest_behind == node ? std::max(*reached, node) : reached;
}

std::optional<std::size_t> node_on_piece(const Course& course, Vec3 point, std::size_t piece) {
    const Vec3 local = point - course.offset_of(piece);
    std::optional<std::size_t> nearest;
    float nearest_distance = infinity;
    for (std::size_t index = 0; index < course.route.size(); ++index) {
        const RouteNode& node = course.route[index];
        if (node.piece != piece || !(std::abs(node.position.y - local.y) < 2.5f)) continue;
        if (const float away = horizontal_distance(node.position, local); away < nearest_distance) {
            nearest = index;
            nearest_distance = away;
        }
    }
    return nearest;
}

std::optional<std::size_t> advance_node(const Course& course, Vec3 point, std::size_t node) {
    for (const std::size_t index : window(course, node, 4, 6) | std::views::reverse) {
        const Vec3 position = course.route[index].position;
        if (horizontal_distance(point, position) < node_radius && std::abs(point.y - position.y) < 0.8f) return index;
    }
    return std::nullopt;
}

bool trap_in_way(const Course& course, std::size_t node, float now, float step_time, float slack) {
    return std::ranges::any_of(course.traps, [&](const CourseTrap& trap) {
        if (trap.node == node) return strikes_on_arrival(trap, now, step_time, slack);
        // The piece that a platform trap moves is that of the following node, so it matters when leaving too.
        if (trap.node + 1 != node) return false;
        if (trap.kind == TrapKind::Ride) return !rests_throughout(trap, now, step_time);
        return (trap.kind == TrapKind::Float || trap.kind == TrapKind::Slide) &&
               strikes_on_arrival(trap, now, step_time, slack);
    });
}

} // namespace halvoria::course
