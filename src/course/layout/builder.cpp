/*
 * Grows a course piece by piece: a model is drawn, turned and placed, added to the pieces, and
 * then joined to the route by a jump or a walk from the last node. Nodes refer to pieces by index,
 * so pieces are only appended or cut off at the end. A step that may fail takes a checkpoint first
 * and rewinds to it, while the random generator runs on. The start must be in the route before a
 * step or a checkpoint asks for the cursor.
 */
#include "course/layout/builder.hpp"

#include "course/movement.hpp"
#include "veldra-base/coordinates.hpp"

#include <algorithm>
#include <utility>

namespace halvoria::course {
namespace {

/// A theme with fewer models of a family would look monotonous, and is not drawn from.
constexpr std::size_t fewest_theme_models = 4;
constexpr int path_intervals = 16;
/// How far to each side a path keeps clear of the rock.
constexpr float path_half_width = 0.7f;

// Takeoff and walk describe the step that leaves a node, so they are written into the old last
// node. The new node takes its own position as takeoff until a later step overwrites it.
void extend_route(CourseBuilder& builder, Vec3 takeoff, bool walk, std::size_t piece, Vec3 point) {
    builder.route.back().takeoff = takeoff;
    builder.route.back().walk = walk;
    builder.route.push_back({.piece = piece, .section = builder.section, .position = point, .takeoff = point});
}

// The base yaw suits a model that is longer in x. One that is longer in y gets a quarter turn
// less, so that the orientation still refers to its longer side; a square one keeps the base yaw.
float yaw_for(const Shape& shape, Orientation orientation, Vec3 direction) {
    const float yaw = orientation == Orientation::Along ? yaw_of(-direction) : yaw_of(right_of(direction));
    return shape.extent().y > shape.extent().x ? yaw - half_pi : yaw;
}

} // namespace

const RouteNode& CourseBuilder::cursor() const {
    ensure(!route.empty(), "the start is placed first");
    return route.back();
}

Vec3 CourseBuilder::cursor_edge(Vec3 direction) const {
    return usable_edge(pieces.at(cursor().piece), cursor().position, direction);
}

std::size_t CourseBuilder::add_piece(PlacedPiece piece) {
    pieces.push_back(std::move(piece));
    return pieces.size() - 1;
}

void CourseBuilder::jump_to(Vec3 takeoff, std::size_t piece, Vec3 landing) {
    ensure(!route.empty(), "cursor");
    extend_route(*this, takeoff, false, piece, landing);
}

void CourseBuilder::walk_to(std::size_t piece, Vec3 point) {
    ensure(!route.empty(), "cursor");
    extend_route(*this, route.back().position, true, piece, point);
}

Checkpoint CourseBuilder::checkpoint() const {
    return {pieces.size(), route.size(), heading, cursor()};
}

// The minimum keeps a resize from growing a list that is already shorter than the checkpoint. The
// last node is restored as a whole, because the step built after it has overwritten its takeoff
// and walk.
void CourseBuilder::rewind(const Checkpoint& checkpoint) {
    const std::size_t nodes = checkpoint.route_count;
    pieces.resize(std::min(pieces.size(), checkpoint.piece_count));
    route.resize(std::min(route.size(), nodes));
    // A pad and a ride need the node after theirs too.
    std::erase_if(set_pieces.launch_pads, [&](std::size_t pad) { return pad + 1 >= nodes; });
    // With 5 nodes kept, a ride at node 4 goes, since node 5 is gone, and one at node 3 stays.
    std::erase_if(set_pieces.rides, [&](const RideRecord& ride) { return ride.node + 1 >= nodes; });
    std::erase_if(set_pieces.gallops, [&](const GallopWay& way) { return way.last >= nodes; });
    heading = checkpoint.heading;
    if (!route.empty()) route.back() = checkpoint.last_node;
}

bool CourseBuilder::reject(std::string_view label) {
    ++rejections.notes[label];
    return false;
}

// Tests 17 points along the way, each with four more 0.7 to its sides along the axes. A jump
// follows the parabola of its flight, held at the landing height once it would drop below it.
bool CourseBuilder::path_clear(Vec3 from, Vec3 to, bool arc) const {
    if (rock_margin <= 0.0f) return true;

    constexpr float side = path_half_width;
    const float flight_time = horizontal_distance(from, to) / run_speed;
    for (int sample = 0; sample <= path_intervals; ++sample) {
        const float fraction = static_cast<float>(sample) / path_intervals;
        Vec3 point = lerp(from, to, fraction);
        if (arc) {
            const float time = fraction * flight_time;
            point.y = std::max(to.y, from.y + jump_speed * time - gravity * time * time / 2.0f);
        }
        for (const Vec2& offset :
             {Vec2(0.0f), Vec2(side, 0.0f), Vec2(-side, 0.0f), Vec2(0.0f, side), Vec2(0.0f, -side)}) {
            // Written as a negated comparison, so that a height that is not a number also counts
            // as blocked. Minus infinity, where there is no ground, passes.
            if (!(ground(point + from_xz(offset)) < point.y - ground_clearance)) return false;
        }
    }
    return true;
}

bool CourseBuilder::can_walk(Vec3 from, Vec3 to) const {
    return walk_check(pieces, from, to) && is_dry(to.y) && path_clear(from, to, false);
}

// A theme with enough models gets three draws in four and the general list the fourth; the tier's
// list then plays no part. Without one, general and tier lists share the draws evenly.
ModelList CourseBuilder::choose_list(ModelList PieceSet::* family, const StepParams& params) {
    if (piece_set && (piece_set->*family).size() >= fewest_theme_models) {
        return rng.chance(0.75f) ? piece_set->*family : general_pieces.*family;
    }
    return rng.chance(0.5f) ? general_pieces.*family : params.pieces.*family;
}

// The scale is drawn even when the spread overrides it, which keeps the number of draws fixed. In
// a range of 1 to 2, a draw of 1.2 at spread 0.5 gives 1.6.
DrawnModel CourseBuilder::draw_model(ModelList list, std::optional<float> spread) {
    const ModelChoice& choice = pick(rng, list);
    const float scale = rng.range(choice.scale_min, choice.scale_max);
    return {choice.fdid, shapes(choice.fdid), spread ? lerp(choice.scale_max, scale, *spread) : scale};
}

Vec3 CourseBuilder::draw_direction(float fan, float offset) {
    return turned(heading, (rng.unit() - 0.5f) * fan + offset);
}

// The anchor's offset is turned and scaled like the model and then taken off the target, which
// leaves the model's origin. The model's shape must not be null here, as the yaw is read from its
// extent.
PlacedPiece CourseBuilder::place_piece_at(const DrawnModel& model, Orientation orientation, Vec3 direction, Vec3 anchor,
                                          Vec3 target) const {
    const float yaw = yaw_for(*model.shape, orientation, direction);
    const Vec3 position = target - model.scale * turned(wow_to_engine(anchor), yaw);
    return PlacedPiece::make(model.fdid, model.shape, model.scale, yaw, position, section);
}

} // namespace halvoria::course
