/*
 * Decides whether a new piece has room in the course, and if not, why. A candidate is held against
 * the ground and shore, the other pieces, the steps of the route so far, jumps that would skip
 * part of the route, and finally the flights of the existing jumps. The first test that fails
 * gives the answer and is counted for the debug log, so the order of the tests also shapes those
 * counts. The builder ends up with the same pieces as before, though one test adds the candidate
 * for a moment.
 */
#include "course/layout/fit.hpp"

#include "course/movement.hpp"
#include "veldra-base/numbers.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace halvoria::course {
namespace {

/// Air that must be left between two pieces of which one is above the other.
constexpr float headroom = 2.4f;
/// Pieces this near to the water must keep off the shore, or they could be climbed from it.
constexpr float shore_height = 6.0f;
/// Room for a racer above the route, and the extra room at the middle of a jump.
constexpr float corridor_height = 1.9f;
constexpr float corridor_bulge = 1.7f;
/// No jump gains more height than this.
constexpr float shortcut_rise = 1.9f;
/// The latest pieces may come a yard nearer than a jump reaches: skipping one of them gains little.
constexpr std::size_t recent_pieces = 12;

/// The centre, corners and edge middles of a footprint, in half sizes.
const std::array<Vec2, 9> footprint_probes{
    {{0, 0}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}}};

bool share_height(const PlacedPiece& one, const PlacedPiece& other) {
    return !(one.bottom > other.top + headroom) && !(other.bottom > one.top + headroom);
}

// Made for one call and holding references only. The candidate's bounds are worked out once, as
// nearly every test needs them.
class FitTest {
public:
    FitTest(CourseBuilder& builder, const PlacedPiece& candidate, const FitRules& rules)
        : builder_(builder), candidate_(candidate), rules_(rules), print_(world_bounds(candidate)) {}

    /// The cheap tests come first.
    std::optional<Misfit> first_misfit() {
        if (touches_ground()) return Misfit::Ground;
        if (touches_shore()) return Misfit::Shore;
        if (touches_piece() || touches_ride()) return Misfit::Pieces;
        if (blocks_route()) return Misfit::Corridor;
        if (opens_shortcut()) return Misfit::Shortcut;
        if (spoils_jump()) return Misfit::Jumps;
        return std::nullopt;
    }

private:
    // Whether the ground at one of the nine probes is higher than the limit. Growing moves the
    // probes outward, to look beyond the piece's own edge.
    bool ground_above(float limit, float grow) const {
        return std::ranges::any_of(footprint_probes, [&](Vec2 probe) {
            return builder_.ground(from_xz(print_.point_at(probe, grow), candidate_.bottom)) > limit;
        });
    }

    bool touches_ground() const {
        const float limit = candidate_.bottom - ground_clearance;
        // The second round looks wider for rock beside the piece. The first is still needed, as
        // the wider probes could step over a narrow peak under its edge.
        return ground_above(limit, 0.0f) || (builder_.rock_margin > 0.0f && ground_above(limit, builder_.rock_margin));
    }

    bool touches_shore() const {
        // Water less than 0.3 deep counts as shore too. With water at 0, a piece whose bottom is
        // at 5 is tested and one at 6 is not.
        return candidate_.bottom < builder_.water_level + shore_height &&
               ground_above(builder_.water_level - 0.3f, 1.5f);
    }

    bool touches_piece() const {
        for (std::size_t index = 0; index < builder_.pieces.size(); ++index) {
            if (index != rules_.excluded && pieces_collide(candidate_, builder_.pieces[index])) return true;
        }
        return false;
    }

    // Tests the platform at four places along its travel. Its starting place needs no test here,
    // since touches_piece has met it among the pieces.
    bool touches_ride() const {
        for (const RideRecord& ride : builder_.set_pieces.rides) {
            if (ride.node >= builder_.route.size()) continue;
            const std::size_t platform = builder_.route[ride.node].piece;
            if (platform == rules_.excluded) continue;
            for (const float share : {0.25f, 0.5f, 0.75f, 1.0f}) {
                const Vec3 travel = ride.direction * ride.length * share;
                if (pieces_collide(candidate_, builder_.pieces.at(platform).moved_by(travel))) return true;
            }
        }
        return false;
    }

    bool blocks_step(const RouteNode& node, Vec3 to) const {
        const Vec3 from = node.step_start();
        const auto [low, high] = std::minmax(from.y, to.y);
        constexpr float ample = corridor_height + corridor_bulge + 0.1f;
        // A cheap way out by height alone. The 3.7 covers the corridor and its full bulge, so no
        // piece that the samples below could find is dropped.
        if (high + ample < candidate_.bottom || candidate_.top < low - ample) return false;

        // Two samples for each unit of length, and at least one interval so that a step of no
        // length does not divide by zero: 3.2 gives 7 intervals.
        const int intervals = std::max(ceil_to<int>(2.0f * distance(from, to)), 1);
        for (int sample = 0; sample <= intervals; ++sample) {
            const float t = static_cast<float>(sample) / static_cast<float>(intervals);
            const Vec3 point = from + (to - from) * t;
            // The distance to the centre rules out most far points before the exact footprint is
            // asked.
            if (distance(xz(point), print_.centre) > print_.radius() + 0.5f || !print_.contains(point, 0.35f)) continue;
            // A parabola that is 0 at both ends and 1.7 in the middle. For a jump whose middle is
            // at height 10, a piece blocks if its bottom is below 13.6 and its top above 9.8.
            const float bulge = node.walk ? 0.0f : 4.0f * corridor_bulge * t * (1.0f - t);
            if (point.y + corridor_height + bulge > candidate_.bottom && candidate_.top > point.y - 0.2f) return true;
        }
        return false;
    }

    // With 5 nodes there are 4 steps; leaving out the last one tests 3. The saturating subtraction
    // keeps an empty route at 0.
    bool blocks_route() const {
        const Route route = builder_.route;
        const std::size_t end = saturating_sub<std::size_t>(route.size(), rules_.skip_last_segment ? 1 : 0);
        for (std::size_t next = 1; next < end; ++next) {
            if (blocks_step(route[next - 1], route[next].position)) return true;
        }
        return false;
    }

    // Looks for earlier pieces from which a racer could jump straight onto the candidate. The
    // cursor's piece is left out, because the route itself leads on from there.
    bool opens_shortcut() const {
        const std::size_t cursor_piece = builder_.cursor().piece;
        const std::size_t first_recent = saturating_sub(builder_.pieces.size(), recent_pieces);
        for (std::size_t index = 0; index < builder_.pieces.size(); ++index) {
            const PlacedPiece& piece = builder_.pieces[index];
            const float rise = candidate_.top - piece.top;
            if (rise > shortcut_rise || index == cursor_piece || index == rules_.excluded) continue;
            // With 20 pieces, those from index 8 on are recent.
            const float allowance = index >= first_recent ? -1.0f : 0.0f;
            // A negative rise means that the candidate lies lower, which lengthens the reach;
            // drops beyond 30 count as 30.
            const float reach = jump_reach(std::max(rise, -30.0f)).value_or(0.0f);
            if (print_.overlaps(world_bounds(piece), allowance + reach)) return true;
        }
        return false;
    }

    bool spoils_jump() {
        // The flights must see the candidate, so it joins the list for as long as they take.
        builder_.pieces.push_back(candidate_);
        const float near = print_.radius() + 1.0f;
        // Only jumps that pass within a yard of the candidate's bounding circle are flown again,
        // since simulating each one would cost more. Walks have no flight to spoil.
        const auto is_spoilt = [&](const RouteNode& from, const RouteNode& to) {
            return !from.walk && distance_to_segment(print_.centre, xz(from.takeoff), xz(to.position)) < near &&
                   !jump_lands_at(builder_.pieces, from, to);
        };
        // Used to visit each pair of neighbouring nodes, which is one step of the route, and to
        // stop at the first spoilt one.
        const bool spoilt = std::ranges::adjacent_find(builder_.route, is_spoilt) != builder_.route.end();
        builder_.pieces.pop_back();
        return spoilt;
    }

    CourseBuilder& builder_;
    const PlacedPiece& candidate_;
    const FitRules& rules_;
    Footprint print_;
};

} // namespace

// The builder is not const because the jump test borrows its piece list and the reason is counted
// in it. The reason's value is the index of its counter, so Misfit and room_reasons must keep the
// same size and order.
std::optional<Misfit> find_misfit(CourseBuilder& builder, const PlacedPiece& candidate, const FitRules& rules) {
    const auto misfit = FitTest(builder, candidate, rules).first_misfit();
    if (misfit) ++builder.rejections.room_reasons[std::to_underlying(*misfit)];
    return misfit;
}

bool pieces_collide(const PlacedPiece& one, const PlacedPiece& other) {
    return share_height(one, other) && footprints_overlap(one, other, 0.3f);
}

// Flies the jump from the takeoff straight towards the node. Reaching the right piece is not
// enough: the landing must also be within 0.6 of the node, where the next step is planned from.
bool jump_lands_at(Pieces pieces, const RouteNode& from, const RouteNode& to) {
    const JumpOutcome jump = jump_sim(pieces, from.takeoff, horizontal_direction(from.takeoff, to.position));
    return jump.landed_on(to.piece) && distance(jump.landing, to.position) < 0.6f;
}

} // namespace halvoria::course
