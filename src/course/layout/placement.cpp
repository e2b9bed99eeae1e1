/*
 * Places single pieces ahead of the route's cursor and moves the route onto them. A try draws a
 * model, a direction and a rise, puts the piece where a jump should come down, and then simulates
 * the jump against all pieces; the route moves on only if that works. Hops end at the landing,
 * while runs also walk along the piece, perhaps over a hurdle. A failed try takes its pieces and
 * nodes back but not its random draws, so the next try differs.
 */
#include "course/layout/placement.hpp"

#include "course/layout/fit.hpp"
#include "course/movement.hpp"

#include <algorithm>
#include <optional>
#include <utility>

namespace halvoria::course {
namespace {

constexpr int placement_tries = 10;
constexpr int hurdle_tries = 8;
/// The most that a jump of the route may climb.
constexpr float highest_jump = 1.2f;
/// Half the reach of a level jump: taking off this far before a hurdle puts it under the top of the arc.
constexpr float hurdle_takeoff = 2.888543f;
/// A level jump and a yard to spare.
constexpr float shortest_hurdle_run = 6.777086f;

struct Jump {
    Vec3 takeoff;
    Vec3 landing;
};

/// The walk along one piece.
struct Run {
    // An index and not a reference, because a hurdle may be added to the list while the run is in
    // use.
    std::size_t piece;
    Vec3 start;
    Vec3 end;

    [[nodiscard]] Vec3 direction() const { return horizontal_direction(start, end); }
};

/// The jump from the cursor's piece, if it really lands on `piece`.
std::optional<Jump> jump_onto_piece(const CourseBuilder& builder, Vec3 direction, std::size_t piece) {
    const Vec3 edge = builder.cursor_edge(direction);
    const JumpOutcome jump = jump_sim(builder.pieces, edge, direction);
    // The simulated landing counts, not the planned one: the jump may come down on another piece,
    // too high above the edge or in the water.
    if (!jump.landed_on(piece) || jump.landing.y - edge.y > highest_jump || !builder.is_dry(jump.landing.y))
        return std::nullopt;
    // Checks the walk to the edge as well as the flight, since something may stand in the way of
    // either.
    if (!builder.path_clear(builder.cursor().position, edge, false) || !builder.path_clear(edge, jump.landing, true))
        return std::nullopt;
    return Jump{edge, jump.landing};
}

bool try_hop(CourseBuilder& builder, ModelList models, RiseRange rises, float yaw_offset) {
    const DrawnModel model = builder.draw_model(models, builder.progress);
    if (!model.shape) return builder.reject("hop: no shape");
    const auto spot = stand_point(*model.shape);
    if (!spot) return builder.reject("hop: no spot");

    const Vec3 direction = builder.draw_direction(0.3f, yaw_offset);
    const float rise = builder.rng.range(rises.min, rises.max);
    // Gives nothing for a rise that no jump can make, which ends this try.
    const auto reach = jump_reach(rise);
    if (!reach) return builder.reject("hop: no reach");

    // Later sections ask for more of a jump's full length.
    const float gap = *reach * (0.84f + 0.14f * builder.progress) - 0.3f * builder.rng.unit();
    const Orientation orientation = builder.rng.chance(0.5f) ? Orientation::Along : Orientation::Across;
    // For a level jump with a reach of about 5.78 yards, the gap is 4.55 to 4.85 at the start of
    // the course and 5.36 to 5.66 in its last section.
    const Vec3 target = raised(builder.cursor_edge(direction) + gap * direction, rise);
    PlacedPiece candidate = builder.place_piece_at(model, orientation, direction, *spot, target);
    // Tested before the piece joins the list, so that it is not compared with itself.
    if (!piece_fits(builder, candidate)) {
        ++builder.rejections.room_fails;
        return builder.reject("hop: fits");
    }

    // The piece has to be in the list for the jump simulation to land on it, so a failure below
    // must take it off again.
    const std::size_t piece = builder.add_piece(std::move(candidate));
    const auto jump = jump_onto_piece(builder, direction, piece);
    if (!jump || !open_around(builder, jump->landing)) {
        builder.pieces.pop_back();
        return builder.reject("hop: jump");
    }
    builder.jump_to(jump->takeoff, piece, jump->landing);
    builder.heading = direction;
    return true;
}

/// Walks from the cursor to the end of the run, if the route can go on from there.
bool finish_run(CourseBuilder& builder, const Run& run) {
    // Both checks come before the walk, so a refusal leaves the route as it was.
    if (!builder.can_walk(builder.cursor().position, run.end) || !open_around(builder, run.end)) return false;
    builder.walk_to(run.piece, run.end);
    return true;
}

/// A piece that spans the walkable width of the run at `middle` and is low enough to jump.
std::optional<PlacedPiece> draw_hurdle(CourseBuilder& builder, const Run& run, Vec3 middle) {
    const Vec3 side = left_of(run.direction());
    const float left = walk_extent(builder.pieces[run.piece], middle, side).value_or(0.0f);
    const float right = walk_extent(builder.pieces[run.piece], middle, -side).value_or(0.0f);
    const float width = left + right + 0.5f;
    // The standing point need not be in the middle of the piece. With 3 yards to the left and 1 to
    // the right, the hurdle is 4.5 wide and its centre moves 1 yard left.
    const Vec3 centre = middle + side * (left - right) * 0.5f;

    for (int tried = 0; tried < hurdle_tries; ++tried) {
        const ModelList models = builder.rng.chance(0.5f) ? ModelList(hurdles) : general_pieces.beams;
        const std::uint32_t fdid = pick(builder.rng, models).fdid;
        const SharedShape shape = builder.shapes(fdid);
        if (!shape) continue;

        // Scales the longer horizontal side to the width: a shape 6 long needs 0.75 for a width of
        // 4.5. The limits may leave a hurdle narrower or wider than asked.
        const float scale = std::clamp(width / std::max(shape->extent().x, shape->extent().y), 0.4f, 3.5f);
        const float height = (shape->highest - shape->min.z) * scale;
        // The height is checked after scaling, so a model may suit one run and not another.
        // Written as a negation, the test also turns down a height that is not a number.
        if (!(height >= 0.5f && height <= 1.4f)) continue;

        const Vec3 underside(Vec2(shape->centre()), shape->min.z);
        PlacedPiece hurdle =
            builder.place_piece_at({fdid, shape, scale}, Orientation::Across, run.direction(), underside, centre);
        // The hurdle stands on the run's piece and touches it, so that piece is left out of the
        // test.
        if (piece_fits(builder, hurdle, {.excluded = run.piece})) return hurdle;
    }
    return std::nullopt;
}

/// Takes the route over the hurdle, in one jump or by way of its top. The caller rewinds on failure.
bool cross_hurdle(CourseBuilder& builder, const Run& run, Vec3 middle, std::size_t hurdle) {
    const Vec3 direction = run.direction();
    Vec3 takeoff = middle - hurdle_takeoff * direction;
    const auto height = top_height_at(builder.pieces[run.piece], takeoff);
    if (!height) return false;
    // The piece may slope, so the height is read again at the takeoff point and not taken over
    // from the middle.
    takeoff.y = *height;
    if (!builder.can_walk(run.start, takeoff)) return false;
    builder.walk_to(run.piece, takeoff);

    JumpOutcome jump = jump_sim(builder.pieces, takeoff, direction);
    // Landing on top of the hurdle is fine if a second jump in the same direction leads down
    // again. Otherwise the jump must carry past the middle, which lies `hurdle_takeoff` ahead.
    if (jump.landed_on(hurdle)) {
        builder.jump_to(takeoff, hurdle, jump.landing);
        takeoff = jump.landing;
        jump = jump_sim(builder.pieces, takeoff, direction);
    } else if (!(dot(jump.landing - takeoff, direction) > hurdle_takeoff)) {
        return false;
    }
    // Holds for both ways over: the last jump has to come down on the piece that the run started
    // on.
    if (!jump.landed_on(run.piece)) return false;
    builder.jump_to(takeoff, run.piece, jump.landing);
    return finish_run(builder, run);
}

bool finish_run_over_hurdle(CourseBuilder& builder, const Run& run) {
    // The shortest run is twice `hurdle_takeoff` plus one yard, which leaves half a yard of walk
    // before the takeoff and after a level landing.
    if (!builder.rng.chance(0.7f) || horizontal_distance(run.start, run.end) <= shortest_hurdle_run) return false;
    Vec3 middle = midpoint(run.start, run.end);
    const auto height = top_height_at(builder.pieces[run.piece], middle);
    if (!height) return false;
    middle.y = *height;

    auto hurdle = draw_hurdle(builder, run, middle);
    if (!hurdle) return false;
    // Taken before the hurdle is added, so that going back removes it along with the nodes of a
    // crossing that failed halfway.
    const Checkpoint before = builder.checkpoint();
    if (cross_hurdle(builder, run, middle, builder.add_piece(std::move(*hurdle)))) return true;
    builder.rewind(before);
    return false;
}

/// Takes the route onto a piece that was just added, and along it to `end`.
bool route_along(CourseBuilder& builder, std::size_t piece, Vec3 direction, Vec3 end, Hurdle hurdle) {
    const auto jump = jump_onto_piece(builder, direction, piece);
    if (!jump || !builder.can_walk(jump->landing, end)) {
        ++(jump ? builder.rejections.walk_fails : builder.rejections.jump_fails);
        return false;
    }

    // Taken after the run's piece was added, so going back leaves that piece in the list;
    // `try_run` removes it.
    const Checkpoint before = builder.checkpoint();
    builder.jump_to(jump->takeoff, piece, jump->landing);
    builder.heading = direction;
    const Run run{piece, jump->landing, end};
    // A hurdle that can't be drawn or crossed does not spoil the run, which is then tried as a
    // plain walk.
    if ((hurdle == Hurdle::Maybe && finish_run_over_hurdle(builder, run)) || finish_run(builder, run)) return true;
    ++builder.rejections.way_off_fails;
    builder.rewind(before);
    return false;
}

bool try_run(CourseBuilder& builder, ModelList models, RiseRange rises, Hurdle hurdle) {
    const DrawnModel model = builder.draw_model(models);
    if (!model.shape) return false;
    // The route lands near the front end of the piece and walks to nine tenths of its length.
    const auto near_spot = spot_along(*model.shape, 0.12f);
    const auto far_spot = spot_along(*model.shape, 0.9f);
    if (!near_spot || !far_spot) return false;

    const Vec3 direction = builder.draw_direction(0.4f);
    const float rise = builder.rng.range(rises.min, rises.max);
    const auto reach = jump_reach(rise);
    if (!reach) return false;

    const Vec3 target = raised(builder.cursor_edge(direction) + (*reach - 0.2f) * direction, rise);
    PlacedPiece candidate = builder.place_piece_at(model, Orientation::Along, direction, *near_spot, target);
    if (!piece_fits(builder, candidate)) {
        ++builder.rejections.room_fails;
        return false;
    }

    // Has to be worked out before the next line moves the candidate away.
    const Vec3 end = candidate.to_world(*far_spot);
    if (route_along(builder, builder.add_piece(std::move(candidate)), direction, end, hurdle)) return true;
    builder.pieces.pop_back();
    return false;
}

} // namespace

bool place_hop(CourseBuilder& builder, ModelList models, RiseRange rise, float yaw_offset) {
    return retry(placement_tries, [&] { return try_hop(builder, models, rise, yaw_offset); });
}

bool run_builder(CourseBuilder& builder, ModelList models, RiseRange rise, Hurdle hurdle) {
    return retry(placement_tries, [&] { return try_run(builder, models, rise, hurdle); });
}

// Asks for three of eight directions, 45 degrees apart, in which a jump from the point is not
// blocked. This keeps the route from ending in a corner with no way on.
bool open_around(const CourseBuilder& builder, Vec3 point) {
    int open = 0;
    for (int eighth = 0; eighth < 8; ++eighth) {
        const Vec3 direction = horizontal(-yaw_direction(static_cast<float>(eighth) * pi / 4.0f));
        if (jump_sim(builder.pieces, point, direction).kind != JumpOutcome::Kind::Blocked && ++open == 3) return true;
    }
    return false;
}

} // namespace halvoria::course
