/*
 * Decides whether each move of a route can be made, and how, by playing it through against the
 * placed pieces and, if given, the scenery. `check_move` tries a walk, then simulated jumps from
 * the fastest run to the slowest, and returns the first that lands on the target piece.
 * `check_pad_throw` follows one computed arc instead. `check_route` chooses between these for
 * every move in a range, with a shifted start after a ride. All of it works from its arguments
 * alone, and the result is a `MoveCheck` with a text, a takeoff point and, on failure, a reason.
 */
#include "editor/move_check.hpp"

#include "base/i18n.hpp"
#include "course/geometry.hpp"
#include "course/movement.hpp"
#include "course/surface.hpp"
#include "veldra-base/text.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include <fmt/format.h>

namespace halvoria::editor {
namespace {

using course::PlacedPiece;
using course::RouteNode;

/// Closer than this, horizontally, two points are one.
constexpr float closest_move = 0.3f;
/// The largest rise tried on foot, and the step that walking, jumping and landing take up.
constexpr float walk_rise_limit = course::probe_height;
// Upper limit in metres between two ground samples of a walk; the real spacing divides the way
// evenly.
constexpr float walk_sample_spacing = 0.2f;
/// Ground this much below the ground so far ends a walk.
constexpr float walk_drop_limit = 0.35f;
// How far the ground at the end of a walk may differ in height from the target.
constexpr float walk_arrival_tolerance = 0.4f;
/// Shown as the most a jump makes.
constexpr float shown_jump_limit = 1.2f;
/// The jump-off edge lies at least this much short of the target.
constexpr float takeoff_margin = 1.0f;
/// Metres per second along the ground, fastest first.
constexpr std::array<float, 7> run_speeds{course::run_speed, 6.0f, 5.0f, 4.0f, 3.0f, 2.0f, 1.0f};
using course::gravity;
using course::jump_speed;
constexpr float time_step = 1.0f / 60.0f;
/// What a step of `time_step` takes from the vertical speed.
constexpr float speed_loss_per_step = 0.3215f;
// Four seconds of flight at 60 steps a second.
constexpr int longest_flight_steps = 240;
constexpr float deepest_fall = 15.0f;
// Metres ahead of the feet at which a flight looks for a piece in its way.
constexpr float probe_ahead = 0.3f;
constexpr float head_height = course::body_height;
// Height of a pad throw's highest point above the higher of its two ends.
constexpr float pad_apex = 2.5f;
constexpr int pad_samples = 19;
// A point of the throw closer than this beneath a piece's underside still counts as hitting it.
constexpr float pad_clearance = 0.5f;
/// Heights above the feet at which the body meets a wall of the scenery: what is lower is stepped over, as on a piece.
constexpr std::array<float, 2> body_probes{walk_rise_limit + 0.05f, head_height - 0.2f};
/// Flight steps that one straight probe of the scenery spans: at the fastest run under half a metre of the arc.
constexpr std::size_t scenery_chord_steps = 4;

std::string one_decimal(float value) {
    return decimal_text(value, 1);
}

std::string signed_decimal(float value) {
    return decimal_comma(fmt::format("{:+.1f}", value));
}

MoveCheck problem(MoveProblem kind, std::string text, Vec3 at) {
    return {.bad = true, .text = std::move(text), .problem = kind, .takeoff = at};
}

/// The farthest that a flight goes along the ground, at the fastest run, and what it looks at ahead of it.
constexpr float longest_flight = 7.0f * static_cast<float>(longest_flight_steps) * time_step + probe_ahead;
/// A height lookup reaches this far beside its point, and may be rounded up to it.
constexpr float lookup_margin = 0.3f;

/// The pieces, in list order, that a move along a horizontal line could touch: those whose footprint's circle comes
/// near the line. The others answer no height anywhere on it, so leaving them out changes no verdict.
class PieceSet {
public:
    /// A piece of the set with the lookups into its grids, worked out once for the whole move.
    struct Near {
        // Position in the full list, not in this set, so that it can be compared with the piece
        // indices of the route.
        std::size_t index;
        course::Surface surface;

        [[nodiscard]] const PlacedPiece& piece() const { return surface.piece(); }

        /// As `course::top_height_at`.
        [[nodiscard]] std::optional<float> top_height_at(Vec3 point) const {
            return course::may_be_within(piece(), xz(point), course::Surface::stance) ? surface.top_height_at(point)
                                                                                      : std::nullopt;
        }
    };

    PieceSet(course::Pieces pieces, Search search, Vec3 from, Vec3 direction, float length) {
        for (std::size_t index = 0; index < pieces.size(); ++index) {
            if (search == Search::Everywhere || near_line(pieces[index], from, direction, length))
                near_.push_back({index, course::Surface(pieces[index])});
        }
    }

    [[nodiscard]] std::span<const Near> pieces() const { return near_; }

private:
    // The circle is the shape's radius times `scale.x`, plus the lookup margin: radius 2 at scale
    // 1.5 gives a reach of 3.3. `shape` must not be null.
    static bool near_line(const PlacedPiece& piece, Vec3 from, Vec3 direction, float length) {
        const Vec2 a = xz(from);
        const Vec2 b = a + xz(direction) * length;
        const float reach = piece.scale.x * piece.shape->radius + lookup_margin;
        return course::distance_to_segment(xz(piece.translation), a, b) <= reach;
    }

    std::vector<Near> near_;
};

/// The highest walkable top at the point that is at most `step` above `level`.
std::optional<float> highest_top_within(const PieceSet& pieces, Vec3 point, float level,
                                        const PieceSet::Near** landed = nullptr) {
    std::optional<float> best;
    for (const PieceSet::Near& near : pieces.pieces()) {
        const auto top = near.top_height_at(point);
        // Tops above stepping height are ignored, so a roof overhead does not hide the floor.
        // There is no lower limit; callers judge the drop themselves.
        if (!top || *top > level + walk_rise_limit) continue;
        // Of two equal tops the later piece in the list wins, which decides what piece a flight is
        // said to land on.
        if (!best || *top >= *best) {
            best = top;
            if (landed) *landed = &near;
        }
    }
    return best;
}

// Follows the ground in short steps. Each sample is held against the ground of the sample before,
// not against the start, so small steps may add up along the way. Empty means that the move cannot
// be walked, and the caller goes on to jumps.
std::optional<MoveCheck> try_walk(const PieceSet& pieces, Vec3 start, Vec3 target, const std::string& distance) {
    const float samples = std::ceil(glm::distance(start, target) / walk_sample_spacing);
    // A way of 1.1 m gives 5.5, rounded up to 6 samples. At least one is kept, so the division
    // below never has a zero divisor.
    const auto count = std::max<std::size_t>(samples >= 1.0f ? static_cast<std::size_t>(samples) : 0, 1);
    float ground = start.y;
    for (std::size_t k = 1; k <= count; ++k) {
        const Vec3 sample = start + (target - start) * (static_cast<float>(k) / static_cast<float>(count));
        const auto highest = highest_top_within(pieces, sample, ground);
        if (!highest || *highest <= ground - walk_drop_limit) return std::nullopt;
        ground = *highest;
    }
    // Only the height is compared: a walk that ends on a floor well below the target has not
    // arrived.
    if (!(std::abs(ground - target.y) < walk_arrival_tolerance)) return std::nullopt;
    return MoveCheck{.text = translate("work-how-walk", {{"distance", distance}}), .takeoff = start, .walk = true};
}

/// Whether the scenery stands across the way of a body whose feet pass through `feet`, in straight pieces between
/// every `stride`-th point and the last.
bool scenery_in_way(const SceneryHit& scenery, std::span<const Vec3> feet, std::size_t stride) {
    if (!scenery || feet.size() < 2) return false;
    const auto across = [&](Vec3 from, Vec3 to) {
        return std::ranges::any_of(body_probes, [&](float height) {
            return scenery(from + Vec3(0.0f, height, 0.0f), to + Vec3(0.0f, height, 0.0f));
        });
    };
    // Ten points with a stride of 4 are probed from 0 to 4, 4 to 8 and 8 to 9; the shorter last
    // stretch makes sure that the end is reached.
    std::size_t from = 0;
    while (from + 1 < feet.size()) {
        const std::size_t to = std::min(from + stride, feet.size() - 1);
        if (across(feet[from], feet[to])) return true;
        from = to;
    }
    return false;
}

// Outcome of one simulated jump. `Blocked` covers both a piece in the way and a landing without
// room above it; `LandsEarly` means any piece other than the target; `Lost` means that the flight
// fell too deep or ran out of steps.
enum class Flight : std::uint8_t { Landed, Blocked, LandsEarly, Lost };

/// `path`, when given, receives where the feet are at every step, the takeoff first.
Flight fly(const PieceSet& pieces, Vec3 takeoff, Vec3 direction, float speed, std::size_t to_piece,
           std::vector<Vec3>* path = nullptr) {
    Vec3 at = takeoff;
    float vertical = jump_speed;
    // Replaces the former contents, so a vector reused for several speeds holds only the latest
    // flight.
    if (path) *path = {takeoff};
    for (int steps = 1;; ++steps) {
        at += direction * (speed * time_step);
        const float next = vertical - speed_loss_per_step;
        // Uses the mean of the speeds before and after the step, which follows a constant pull
        // exactly; using only one of them would make the arc too high or too low.
        at.y += 0.5f * (vertical + next) * time_step;
        vertical = next;
        if (path) path->push_back(at);

        const Vec3 probe = at + direction * probe_ahead;
        for (const PieceSet::Near& near : pieces.pieces()) {
            // A piece stops the body when its top is more than a step above the feet and its
            // underside is below the head. One that hangs entirely above the head lets the flight
            // pass beneath.
            const auto highest = near.surface.highest_at(probe);
            if (highest && *highest > at.y + walk_rise_limit && near.piece().bottom < at.y + head_height)
                return Flight::Blocked;
        }
        // Landing is tested only once the flight no longer rises, so tops passed on the way up do
        // not catch the feet.
        if (vertical <= 0.0f) {
            const PieceSet::Near* landed = nullptr;
            const auto top = highest_top_within(pieces, at, at.y, &landed);
            // The feet have reached or sunk below this top. The lookup allows tops up to a step
            // above the feet, so one crossed between two steps is still found.
            if (top && *top >= at.y) {
                if (!landed->surface.clear_above(with_y(at, *top))) return Flight::Blocked;
                return landed->index == to_piece ? Flight::Landed : Flight::LandsEarly;
            }
        }
        // Guarantees that the loop ends, even when there is no piece below.
        if (at.y < takeoff.y - deepest_fall || steps >= longest_flight_steps) return Flight::Lost;
    }
}

} // namespace

// The order of the tests matters: distance and indices first, because later lines divide by `h`
// and index `all`; then the walk, the height limit and the jumps. Failures report the start as
// takeoff, while a successful jump reports the point where it leaves the ground.
MoveCheck check_move(course::Pieces all, const RouteNode& from, std::size_t to_piece, Vec3 to_position, Search search,
                     const SceneryHit& scenery) {
    const Vec3 start = from.position;
    const float dx = to_position.x - start.x;
    const float dz = to_position.z - start.z;
    const float h = std::sqrt(dx * dx + dz * dz);
    const float rise = to_position.y - start.y;

    if (h < closest_move) return problem(MoveProblem::Close, translate("work-why-close"), start);
    if (from.piece >= all.size() || to_piece >= all.size())
        return problem(MoveProblem::Missing, translate("work-why-missing"), start);
    const std::string distance = one_decimal(h);
    const Vec3 direction(dx / h, 0.0f, dz / h);
    // The line runs 28.3 m past the target, since a jump may overshoot it and pieces there can
    // still be hit or landed on.
    const PieceSet pieces(all, search, start, direction, h + longest_flight);

    if (std::abs(rise) <= walk_rise_limit) {
        const std::array line{start, to_position};
        // A walk that only the scenery stops is not a failure yet: a jump may clear what stands in
        // the way.
        if (auto walked = try_walk(pieces, start, to_position, distance); walked && !scenery_in_way(scenery, line, 1))
            return *walked;
    }
    if (rise > highest_jump) {
        return problem(
            MoveProblem::High,
            translate("work-why-high", {{"rise", one_decimal(rise)}, {"max", one_decimal(shown_jump_limit)}}), start);
    }

    const Vec3 edge = course::usable_edge(all[from.piece], start, direction);
    // An edge less than a metre short of the target, or beyond it, is not used. With `h` at 3, an
    // edge 1.8 m along is the takeoff, but one at 2.5 m means jumping from the start.
    const Vec3 takeoff = dot(edge - start, direction) > h - takeoff_margin ? start : edge;

    // Keeps the reason of the fastest run that was blocked or landed early; slower runs do not
    // replace it.
    std::optional<MoveProblem> recorded;
    bool walled = false;
    std::vector<Vec3> path;
    // Slower runs are worth trying because a fast one can fly over the target or into a piece that
    // a shorter arc avoids.
    for (const float speed : run_speeds) {
        switch (fly(pieces, takeoff, direction, speed, to_piece, scenery ? &path : nullptr)) {
        case Flight::Landed: {
            // Only a flight that lands is held against the scenery: the others fail whatever stands there.
            if (scenery_in_way(scenery, path, scenery_chord_steps)) {
                walled = true;
                // Leaves only the switch, so the slower runs still get their turn.
                break;
            }
            const char* key = speed == run_speeds[0] ? "work-how-jump" : "work-how-jump-slower";
            return {.text = translate(key, {{"distance", distance}, {"rise", signed_decimal(rise)}}),
                    .takeoff = takeoff};
        }
        case Flight::Blocked:
            if (!recorded) recorded = MoveProblem::Blocked;
            break;
        case Flight::LandsEarly:
            if (!recorded) recorded = MoveProblem::LandsEarly;
            break;
        case Flight::Lost: break;
        }
    }

    // A flight that landed but for a wall could be made: the wall is the reason, however far the move is.
    if (walled) return problem(MoveProblem::Blocked, translate("work-why-scenery"), start);
    const float reach = course::jump_reach(rise).value_or(0.0f);
    // A recorded obstacle is named only if the distance itself could be jumped. With a reach of 4
    // m and a move of 5 m the answer is "too far", even if a flight also hit something.
    if (recorded && reach >= h) {
        if (*recorded == MoveProblem::LandsEarly)
            return problem(MoveProblem::LandsEarly, translate("work-why-lands-early"), start);
        return problem(MoveProblem::Blocked, translate("work-why-blocked"), start);
    }
    return problem(MoveProblem::Far,
                   translate("work-why-far",
                             {{"distance", distance}, {"rise", signed_decimal(rise)}, {"reach", one_decimal(reach)}}),
                   start);
}

// The arc is computed from both ends: its peak lies 2.5 m above the higher one, and the time is
// the rise to the peak plus the fall to the target. Heights 0 and 1 give a peak of 3.5. It ends at
// the target by construction, so only obstacles can make it fail.
MoveCheck check_pad_throw(course::Pieces all, const RouteNode& from, const RouteNode& to, Search search,
                          const SceneryHit& scenery) {
    const Vec3 p0 = from.position;
    const Vec3 p1 = to.position;
    const float dx = p1.x - p0.x;
    const float dz = p1.z - p0.z;
    const float apex = std::max(p0.y, p1.y) + pad_apex;
    const float vy = std::sqrt((apex - p0.y) * 2.0f * gravity);
    const float duration = vy / gravity + std::sqrt(2.0f * (apex - p1.y) / gravity);
    const float h = std::sqrt(dx * dx + dz * dz);
    // With both ends on one vertical line the direction is zero instead of a division by zero. The
    // line stops at the target because a throw does not overshoot.
    const PieceSet pieces(all, search, p0, h > 0.0f ? Vec3(dx / h, 0.0f, dz / h) : Vec3(0.0f), h);

    std::vector<Vec3> arc{p0};
    // The 19 samples lie at 1/20 to 19/20 of the flight time; the two ends are left out.
    for (int i = 1; i <= pad_samples; ++i) {
        const float t = static_cast<float>(i) * duration / static_cast<float>(pad_samples + 1);
        const Vec3 point(p0.x + dx / duration * t, p0.y + vy * t - gravity * t * t / 2.0f, p0.z + dz / duration * t);
        arc.push_back(point);
        for (const PieceSet::Near& near : pieces.pieces()) {
            // The arc starts and ends on these two pieces, so touching them is no obstacle.
            if (near.index == from.piece || near.index == to.piece) continue;
            const auto highest = near.surface.highest_at(point);
            // For a piece reaching from 3 to 4 m, heights above 2.5 and below 4 are hits.
            if (highest && *highest > point.y && point.y > near.piece().bottom - pad_clearance)
                return problem(MoveProblem::Blocked, translate("work-why-pad-hits"), p0);
        }
    }
    // Without the end point, the last twentieth of the arc would not be held against the scenery.
    arc.push_back(p1);
    if (scenery_in_way(scenery, arc, 1)) return problem(MoveProblem::Blocked, translate("work-why-pad-scenery"), p0);
    return {.text = translate("work-how-pad", {{"distance", one_decimal(h)}, {"rise", signed_decimal(p1.y - p0.y)}}),
            .takeoff = p0};
}

namespace {

// Null when no trap of that kind matches. The result points into the caller's `traps` and lives
// only as long as they do.
const course::CourseTrap* first_trap(std::span<const course::CourseTrap> traps, course::TrapKind kind, auto&& matches) {
    const auto found = std::ranges::find_if(
        traps, [&](const course::CourseTrap& trap) { return trap.kind == kind && matches(trap.node); });
    return found == traps.end() ? nullptr : &*found;
}

// Checks the move from where the ride has carried its piece: both the piece and the start are
// shifted by `across * reach`, so a reach of 4 along x puts them 4 m further on. The shift is made
// on a copy, which leaves the course untouched.
MoveCheck from_ride_end(course::Pieces pieces, const RouteNode& prev, const RouteNode& cur,
                        const course::CourseTrap& ride, Search search, const SceneryHit& scenery) {
    const Vec3 offset = ride.across * ride.reach;
    std::vector<PlacedPiece> moved(pieces.begin(), pieces.end());
    // An index outside the list is passed over here and reported as missing by `check_move`.
    if (prev.piece < moved.size()) moved[prev.piece] = moved[prev.piece].moved_by(offset);
    RouteNode end = prev;
    end.position += offset;
    MoveCheck verdict = check_move(moved, end, cur.piece, cur.position, search, scenery);
    if (verdict.bad) {
        verdict.text = translate("work-why-ride-end", {{"why", verdict.text}});
        verdict.takeoff = end.position;
    } else {
        verdict.text = translate("work-how-ride-end", {{"how", verdict.text}});
    }
    verdict.walk = false;
    return verdict;
}

} // namespace

// A ride at point n ends at point n + 1, so the trap is looked for one point earlier. A pad at the
// end point takes precedence. Adding to `node` rather than subtracting from `point` keeps point 0
// from wrapping round.
const course::CourseTrap* ride_end_move(std::span<const course::CourseTrap> traps, std::size_t point) {
    if (first_trap(traps, course::TrapKind::Pad, [&](std::size_t node) { return node == point; })) return nullptr;
    return first_trap(traps, course::TrapKind::Ride, [&](std::size_t node) { return node + 1 == point; });
}

// Entry k of the result judges the move that arrives at point `first + k`. `first` must be at
// least 1 and `end` at most the route's size: 3 and 6 give the moves 2 to 3, 3 to 4 and 4 to 5.
std::vector<MoveCheck> check_route(course::Pieces pieces, course::Route route,
                                   std::span<const course::CourseTrap> traps, std::size_t first, std::size_t end,
                                   Search search, const SceneryHit& scenery) {
    std::vector<MoveCheck> checks;
    for (std::size_t i = first; i < end; ++i) {
        const RouteNode& prev = route[i - 1];
        const RouteNode& cur = route[i];
        if (first_trap(traps, course::TrapKind::Pad, [&](std::size_t node) { return node == i - 1; })) {
            MoveCheck verdict = check_pad_throw(pieces, prev, cur, search, scenery);
            verdict.takeoff = prev.position;
            verdict.walk = false;
            checks.push_back(std::move(verdict));
        } else if (const auto* ride = ride_end_move(traps, i - 1)) {
            checks.push_back(from_ride_end(pieces, prev, cur, *ride, search, scenery));
        } else {
            MoveCheck verdict = check_move(pieces, prev, cur.piece, cur.position, search, scenery);
            if (verdict.bad) {
                verdict.takeoff = prev.position;
                verdict.walk = false;
            }
            checks.push_back(std::move(verdict));
        }
    }
    return checks;
}

// Uses the same line and reach as `PieceSet` does for `check_move`, and both must change together:
// a piece wrongly left out here could still alter a verdict. Very short moves give false because
// `check_move` rejects them without looking at a piece.
bool may_touch_move(const PlacedPiece& piece, Vec3 from, Vec3 to) {
    const Vec3 flat(to.x - from.x, 0.0f, to.z - from.z);
    const float h = length(flat);
    if (h < closest_move) return false;
    const Vec2 a = xz(from);
    const Vec2 b = a + xz(flat / h) * (h + longest_flight);
    const float reach = piece.scale.x * piece.shape->radius + lookup_margin;
    return course::distance_to_segment(xz(piece.translation), a, b) <= reach;
}

std::string plain_too_high() {
    return translate("work-plain-high", {{"max", one_decimal(shown_jump_limit)}});
}

std::string plain_problem(const MoveCheck& verdict) {
    switch (verdict.problem) {
    case MoveProblem::Far: return translate("work-plain-far");
    case MoveProblem::High: return plain_too_high();
    case MoveProblem::Blocked: return translate("work-plain-blocked");
    case MoveProblem::LandsEarly: return translate("work-plain-lands-early");
    case MoveProblem::Close: return translate("work-plain-close");
    case MoveProblem::Missing: return capitalise_first(verdict.text);
    }
    // Reached only by a value that none of the cases names.
    return verdict.text;
}

std::string capitalise_first(std::string_view text) {
    if (text.empty()) return {};
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the whole first character is
    // raised: "ü" takes two bytes and would be torn apart by a cut after one.
    std::size_t length = 1;
    while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        ++length;
    return to_upper(text.substr(0, length)) + std::string(text.substr(length));
}

// A rise of -0.04 is rounded to "-0.0", and the minus sign is turned into a plus here. Since the
// pattern includes the sign, "-10.0 m" stays as it is. Texts of failed moves are only capitalised.
std::string signed_metres(bool bad, std::string_view text) {
    std::string shown = capitalise_first(text);
    if (bad) return shown;
    if (current_language() == Language::English) return replace_all(shown, "-0.0 m", "+0.0 m");
    return replace_all(replace_all(shown, ".", ","), "-0,0 m", "+0,0 m");
}

} // namespace halvoria::editor
