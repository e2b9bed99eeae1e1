/*
 * Turns a step kind into pieces and route nodes. `route_walk` saves the builder's state,
 * `lay_step` picks the routine for the kind, and a failure rewinds to the saved state. The
 * routines can therefore give up halfway without tidying up the pieces they have already laid.
 */
#include "course/layout/steps.hpp"

#include "course/layout/fit.hpp"
#include "course/layout/placement.hpp"
#include "course/layout/set_pieces.hpp"

#include <algorithm>
#include <utility>

namespace halvoria::course {
namespace {

constexpr int stair_tries = 6;

bool lay_zigzag(CourseBuilder& builder, const StepParams& params) {
    const Vec3 heading = builder.heading;
    const float side = builder.rng.chance(0.5f) ? 0.75f : -0.75f;
    // Narrows the usual range: -1 to 1 becomes -0.6 to 0.8.
    const RiseRange rise{0.6f * params.rise.min, 0.8f * params.rise.max};
    for (const float yaw_offset : {side, -side, side}) {
        if (!place_hop(builder, builder.choose_list(&PieceSet::crates, params), rise, yaw_offset)) return false;
        // A hop leaves the heading along its jump. Without this reset the offsets would add up,
        // turning 0.75, 0, 0.75 from the start instead of 0.75, -0.75, 0.75.
        builder.heading = heading;
    }
    return true;
}

bool lay_up_down(CourseBuilder& builder, const StepParams& params) {
    constexpr RiseRange up{0.9f, 1.2f};
    constexpr RiseRange down{-2.6f, -1.4f};
    for (const RiseRange rise : {up, down, up}) {
        const ModelList crates = builder.choose_list(&PieceSet::crates, params);
        // At most 0.3 to either side. The heading is not reset here, so the turns accumulate.
        const float yaw_offset = (builder.rng.unit() - 0.5f) * 0.6f;
        if (!place_hop(builder, crates, rise, yaw_offset)) return false;
    }
    return true;
}

/// Sets a block right behind the cursor's piece, a step higher.
bool try_stair(CourseBuilder& builder, ModelList stairs) {
    const DrawnModel model = builder.draw_model(stairs);
    const auto spot = model.shape ? stand_point(*model.shape) : std::nullopt;
    if (!spot) return false;

    const RouteNode from = builder.cursor();
    const Vec3 extent = model.shape->extent();
    // Half the shorter horizontal side plus a small margin. A block of 2 by 1 at scale 1 gives
    // 0.55, so its spot is aimed 1 yard beyond the edge.
    const float half_depth = std::min(extent.x, extent.y) * model.scale * 0.5f + 0.05f;
    const float rise = 0.35f + 0.15f * builder.rng.unit();
    const Vec3 target = raised(builder.cursor_edge(builder.heading) + (0.45f + half_depth) * builder.heading, rise);
    PlacedPiece candidate = builder.place_piece_at(model, Orientation::Across, builder.heading, *spot, target);
    if (!piece_fits(builder, candidate, {.excluded = from.piece})) return false;

    // Measured before the candidate is moved away. It is empty when there is no top at the target,
    // and the block is then removed again below.
    const auto height = top_height_at(candidate, target);
    const std::size_t piece = builder.add_piece(std::move(candidate));
    // Walking is tested with the block already in place.
    if (!height || !builder.can_walk(from.position, with_y(target, *height))) {
        builder.pieces.pop_back();
        return false;
    }
    builder.walk_to(piece, with_y(target, *height));
    return true;
}

bool lay_stairs(CourseBuilder& builder, const StepParams& params) {
    if (!place_hop(builder, params.stairs, {0.2f, 0.6f})) return false;
    const std::size_t wanted = 2 + builder.rng.index(3);
    std::size_t laid = 0;
    // Two to four blocks are wanted, but the first one that cannot be laid ends the stairs, and a
    // single block is enough.
    while (laid < wanted && retry(stair_tries, [&] { return try_stair(builder, params.stairs); }))
        ++laid;
    return laid > 0;
}

/// May leave part of a step behind when it fails.
bool lay_step(CourseBuilder& builder, StepKind kind, const StepParams& params) {
    const auto any_of = [&](ModelList PieceSet::* family) { return builder.choose_list(family, params); };
    switch (kind) {
    case StepKind::Hop: return place_hop(builder, any_of(&PieceSet::crates), params.rise);
    case StepKind::Zigzag: return lay_zigzag(builder, params);
    case StepKind::Beam: return run_builder(builder, any_of(&PieceSet::beams), {-0.2f, 0.6f}, Hurdle::Never);
    case StepKind::Deck: return run_builder(builder, any_of(&PieceSet::decks), {-0.5f, 0.9f}, Hurdle::Maybe);
    case StepKind::Stairs: return lay_stairs(builder, params);
    case StepKind::Drop: return run_builder(builder, params.pieces.decks, {-2.5f, -0.8f}, Hurdle::Maybe);
    case StepKind::UpDown: return lay_up_down(builder, params);
    case StepKind::Launch: return lay_launch(builder, params);
    case StepKind::Ride: return lay_ride(builder, params);
    case StepKind::Gallop: return lay_gallop(builder, params);
    }
    // Reaching this is undefined behaviour, so a new step kind needs its own case above.
    std::unreachable();
}

} // namespace

bool route_walk(CourseBuilder& builder, StepKind kind, const StepParams& params) {
    const Checkpoint before = builder.checkpoint();
    if (lay_step(builder, kind, params)) return true;
    builder.rewind(before);
    return false;
}

} // namespace halvoria::course
