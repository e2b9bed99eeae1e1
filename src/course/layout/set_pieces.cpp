/*
 * Builds the launch, ride and gallop scenes by trial. A first piece is laid through the shared
 * placement functions, then a retried attempt draws a candidate, tests it against the course and
 * commits it. An attempt that fails takes back the piece it added, so the next try starts from the
 * same pieces and route, though with a generator that has moved on. Scene records are written only
 * once the attempt, or for a gallop the whole row, has succeeded. What the first piece left behind
 * is not undone here.
 */
#include "course/layout/set_pieces.hpp"

#include "course/layout/fit.hpp"
#include "course/layout/placement.hpp"
#include "course/movement.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace halvoria::course {
namespace {

constexpr int launch_tries = 12;
constexpr int ride_tries = 8;
constexpr int board_tries = 8;
/// How far a launch rises above the higher of its two ends.
constexpr float launch_apex = 2.5f;
constexpr int arc_intervals = 20;
/// The samples after this one may be inside the target's box: they come down onto it over its rim.
constexpr int last_sample_outside_target = 17;
constexpr int ride_samples = 8;

/// By `Misfit`.
constexpr std::array<std::string_view, 6> board_labels{"gallop: board ground",   "gallop: board shore",
                                                       "gallop: board pieces",   "gallop: board corridor",
                                                       "gallop: board shortcut", "gallop: board jumps"};

// Follows the racer's ballistic flight from pad to landing and reports whether pieces, the
// target's underside or the ground get in its way. The target is passed separately because it has
// not joined `pieces` yet.
bool arc_blocked(const CourseBuilder& builder, const RouteNode& pad, const PlacedPiece& target, Vec3 landing) {
    const float apex = std::max(pad.position.y, landing.y) + launch_apex;
    // The climb speed is what gravity uses up exactly at the apex, and the flight time adds the
    // climb to the fall. From a pad at 0 to a landing at 4 the apex is 6.5, so the racer climbs
    // 6.5 yards and falls 2.5.
    const float climb_speed = std::sqrt((apex - pad.position.y) * (2.0f * gravity));
    const float flight_time = climb_speed / gravity + std::sqrt(2.0f * (apex - landing.y) / gravity);
    const Vec3 velocity = with_y((landing - pad.position) / flight_time, climb_speed);

    // The two ends are skipped, since they lie on the pad and on the target.
    for (int sample = 1; sample < arc_intervals; ++sample) {
        const float time = static_cast<float>(sample) * flight_time / arc_intervals;
        const Vec3 point = raised(pad.position + velocity * time, -gravity * time * time / 2.0f);
        for (std::size_t index = 0; index < builder.pieces.size(); ++index) {
            const PlacedPiece& piece = builder.pieces[index];
            // A piece counts from half a yard above its top down to two yards below its bottom,
            // which leaves headroom for a racer passing underneath.
            const bool at_its_height = point.y > piece.bottom - 2.0f && piece.top + 0.5f > point.y;
            if (index != pad.piece && at_its_height && footprint_contains(piece, point, 0.6f)) return true;
        }
        // There is no lower limit here: passing anywhere beneath the target's footprint blocks the
        // arc as well.
        const bool below_target = sample <= last_sample_outside_target && target.top - 0.2f > point.y;
        if (below_target && footprint_contains(target, point, 0.6f)) return true;
        // Being a negated comparison, this would also count a NaN ground height as blocked.
        if (!(point.y - 1.0f > builder.ground(point))) return true;
    }
    return false;
}

bool try_launch_target(CourseBuilder& builder, ModelList crates) {
    const DrawnModel model = builder.draw_model(crates);
    const auto spot = model.shape ? stand_point(*model.shape) : std::nullopt;
    if (!spot) return false;

    const RouteNode pad = builder.cursor();
    const Vec3 direction = builder.draw_direction(0.5f);
    // The target ends up 3.5 to 6 yards above the pad and 4.5 to 7.5 yards away from it.
    const float height = 3.5f + 2.5f * builder.rng.unit();
    const float gap = 4.5f + 3.0f * builder.rng.unit();
    const Vec3 target = raised(pad.position + gap * direction, height);
    PlacedPiece candidate = builder.place_piece_at(model, Orientation::Along, direction, *spot, target);
    if (!piece_fits(builder, candidate) || !builder.is_dry(target.y)) return builder.reject("launch: target fits");

    // Taken while the candidate is still intact, because it is moved into the builder below.
    const Vec3 landing = candidate.to_world(*spot);
    if (arc_blocked(builder, pad, candidate, landing)) return builder.reject("launch: arc");

    const std::size_t piece = builder.add_piece(std::move(candidate));
    if (!open_around(builder, landing)) {
        builder.pieces.pop_back();
        return builder.reject("launch: leave");
    }
    // The pad is still the last node here; the jump that follows would make this index point to
    // the landing.
    builder.set_pieces.launch_pads.push_back(builder.route.size() - 1);
    builder.jump_to(pad.position, piece, landing);
    builder.heading = direction;
    return true;
}

/// Whether the platform with this index cannot be where `moved` is.
bool ride_way_blocked(const CourseBuilder& builder, std::size_t platform, const PlacedPiece& moved) {
    const Footprint print = world_bounds(moved);
    // The centre and the four corners of the bounds are probed.
    for (const Vec2& probe : {Vec2(0, 0), Vec2(1, 1), Vec2(1, -1), Vec2(-1, 1), Vec2(-1, -1)}) {
        const float ground = builder.ground(from_xz(print.point_at(probe), moved.bottom));
        if (!(ground < moved.bottom - ground_clearance)) return true;
    }
    if (!builder.is_dry(moved.bottom)) return true;
    for (std::size_t index = 0; index < builder.pieces.size(); ++index) {
        // The platform itself is left out, as its resting place would collide with the first moved
        // positions.
        if (index != platform && pieces_collide(moved, builder.pieces[index])) return true;
    }
    return false;
}

bool try_ride(CourseBuilder& builder, ModelList crates) {
    // Recorded before the hop off is laid, while the last node is still the one on the platform.
    // The ride is 7 to 11 yards long.
    const RideRecord ride{builder.route.size() - 1, builder.heading, 7.0f + 4.0f * builder.rng.unit()};
    const RouteNode boarding = builder.cursor();
    // A copy, because the original entry is overwritten below and has to be restored from it.
    const PlacedPiece platform = builder.pieces[boarding.piece];
    const Vec3 travel = ride.direction * ride.length;
    for (int sample = 1; sample <= ride_samples; ++sample) {
        // An 8-yard ride is tested at each yard from 1 to 8; the resting position is not tested
        // again.
        const PlacedPiece moved = platform.moved_by(travel * (static_cast<float>(sample) / ride_samples));
        if (ride_way_blocked(builder, boarding.piece, moved)) return builder.reject("ride: way");
    }

    // The hop off is made from the far end, but the course stores the platform and its take-off at rest.
    builder.pieces[boarding.piece] = platform.moved_by(travel);
    builder.route[ride.node].position += travel;
    const bool left = place_hop(builder, crates, {-0.2f, 0.7f});
    // Put back before the result is looked at, so a failed hop also leaves the platform at rest
    // for the next try.
    builder.pieces[boarding.piece] = platform;
    builder.route[ride.node].position = boarding.position;
    if (!left) return builder.reject("ride: off");

    // The hop set out from the moved platform, so its take-off is shifted back by the same travel.
    builder.route[ride.node].takeoff -= travel;
    builder.set_pieces.rides.push_back(ride);
    return true;
}

/// The label of what keeps the route from going on over a board; nothing when it can.
std::optional<std::string_view> board_obstacle(const CourseBuilder& builder, Vec3 back, Vec3 front) {
    // Checked in the order the racer meets them: onto the board, along it, then away from its
    // front.
    if (!builder.can_walk(builder.cursor().position, back)) return "gallop: walk onto";
    if (!builder.can_walk(back, front)) return "gallop: walk along";
    if (!open_around(builder, front)) return "gallop: leave";
    return std::nullopt;
}

bool try_board(CourseBuilder& builder, ModelList decks) {
    const DrawnModel model = builder.draw_model(decks);
    if (!model.shape) return false;
    const auto back_spot = spot_along(*model.shape, 0.06f);
    const auto front_spot = spot_along(*model.shape, 0.94f);
    if (!back_spot || !front_spot) return false;

    const float rise = 0.15f + 0.25f * builder.rng.unit();
    // The board's back spot is aimed half a yard beyond the edge of the current piece and 0.15 to
    // 0.4 yards higher.
    const Vec3 target = raised(builder.cursor_edge(builder.heading) + 0.5f * builder.heading, rise);
    PlacedPiece candidate = builder.place_piece_at(model, Orientation::Along, builder.heading, *back_spot, target);
    const FitRules rules{.excluded = builder.cursor().piece, .skip_last_segment = true};
    // The misfit's value is the index into `board_labels`, so the labels must keep the order of
    // the enumerators.
    if (const auto misfit = find_misfit(builder, candidate, rules))
        return builder.reject(board_labels[std::to_underlying(*misfit)]);

    const Vec3 back = candidate.to_world(*back_spot);
    const Vec3 front = candidate.to_world(*front_spot);
    const std::size_t piece = builder.add_piece(std::move(candidate));
    // The board is already among the pieces for these checks, so a failure has to remove it again.
    if (const auto obstacle = board_obstacle(builder, back, front)) {
        builder.pieces.pop_back();
        return builder.reject(*obstacle);
    }
    builder.walk_to(piece, back);
    builder.walk_to(piece, front);
    return true;
}

} // namespace

bool lay_launch(CourseBuilder& builder, const StepParams& params) {
    const ModelList crates = builder.choose_list(&PieceSet::crates, params);
    if (!place_hop(builder, launch_pads, {-0.2f, 0.4f})) return builder.reject("launch: onto pad");
    // Each try draws a new crate, direction, height and gap, but the pad stays the same.
    return retry(launch_tries, [&] { return try_launch_target(builder, crates); });
}

bool lay_ride(CourseBuilder& builder, const StepParams& params) {
    const ModelList decks = builder.choose_list(&PieceSet::decks, params);
    const ModelList crates = builder.choose_list(&PieceSet::crates, params);
    if (!place_hop(builder, decks, {-0.3f, 0.3f})) return builder.reject("ride: onto");
    return retry(ride_tries, [&] { return try_ride(builder, crates); });
}

bool lay_gallop(CourseBuilder& builder, const StepParams& params) {
    const ModelList decks = builder.choose_list(&PieceSet::decks, params);
    if (!run_builder(builder, decks, {-0.2f, 0.4f}, Hurdle::Never)) return builder.reject("gallop: first board");

    // The first board adds two nodes, its near and its far end. A route that grew from 10 nodes to
    // 12 gives 10, the near end.
    const std::size_t first_node = builder.route.size() - 2;
    const std::size_t wanted = 3 + builder.rng.index(3);
    std::size_t added = 0;
    while (added < wanted && retry(board_tries, [&] { return try_board(builder, decks); }))
        ++added;
    // Three to five further boards are wanted, but two are enough: with the first they make the
    // row of three.
    if (added < 2) return false;
    builder.set_pieces.gallops.push_back({first_node, builder.route.size() - 1});
    return true;
}

} // namespace halvoria::course
