/*
 * Turns a finished course into its list of traps. Random traps come first, laid by a shared
 * routine that asks a survey of the course about difficulty, themes and free space, and that is
 * told which nodes the set pieces occupy. The set pieces then add their own traps, and the list is
 * sorted by node. The way back, from traps to set pieces, relies on how pads, rides and mounts
 * store their node, direction and reach, so both directions must change together.
 */
#include "course/layout/course_traps.hpp"

#include "course/layout/trap_placement.hpp"
#include "course/movement.hpp"
#include "veldra-base/numbers.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace halvoria::course {
namespace {

/// "trap" and "gall": they keep the two generators apart from the layout's.
constexpr std::uint64_t trap_salt = 0x74726170;
constexpr std::uint64_t gallop_salt = 0x67616c6c;
/// Room that totems and moving platforms leave around other pieces.
constexpr float piece_margin = 1.5f;
/// No piece farther away can be in a platform's way: its half size, its travel and the margin across a corner.
constexpr float platform_range = 3.0f + 8.0f + 1.5f * piece_margin;
constexpr float shortest_barrel_run = 4.0f;

// Answers the trap layer's questions from the course's pieces and the ground. It keeps references
// to its arguments, which must outlive it.
class CourseSurvey final : public TrapSurvey {
public:
    CourseSurvey(const Course& course, std::size_t section_count, const GroundQuery& ground, const Site& site)
        : course_(course), section_count_(section_count), ground_(ground), site_(site) {}

    // With 5 sections, section 1 gives 0, section 3 gives 0.5 and section 5 gives 1. Sections
    // outside 1 to the count give 0, and the divisor is at least 1 so that a single section does
    // not divide by zero.
    float section_difficulty(std::size_t section) const override {
        if (section == 0 || section > section_count_) return 0.0f;
        return static_cast<float>(section - 1) / static_cast<float>(std::max<std::size_t>(section_count_ - 1, 1));
    }

    const Theme& section_theme(std::size_t section) const override { return route_section_theme(site_, section); }

    // Pieces count whatever their height, as only their footprints, widened by the margin, are
    // asked. The ground must lie more than 2 below the point.
    bool open_below(Vec3 point) const override {
        const auto covers = [&](const PlacedPiece& piece) { return footprint_contains(piece, point, piece_margin); };
        return std::ranges::none_of(course_.pieces, covers) && ground_(point) < point.y - 2.0f;
    }

    float edge_distance(std::size_t piece, Vec3 origin, Vec3 direction) const override {
        return walk_extent(course_.pieces[piece], origin, direction).value_or(0.0f);
    }

    // Moves five points of a platform, its centre and four towards its rim but at most 3 out,
    // along the direction in steps of 0.25 until one is blocked. The result is the last free
    // distance: blocked first at 1.75 gives 1.5. It ends at 8, the travel that platform_range
    // allows for.
    float clear_run(std::size_t piece, Vec3 origin, Vec3 direction) const override {
        constexpr int most_probes = 32;
        constexpr float probe_spacing = 0.25f;

        // A vertical direction has no horizontal left, so the outline is then laid out along z
        // instead.
        const Vec3 forward = std::abs(direction.y) > 0.5f ? axis_z : direction;
        const Vec3 side = normalize_or(left_of(forward), axis_x);
        const auto rim = [&](Vec3 way) { return origin + way * std::min(edge_distance(piece, origin, way), 3.0f); };
        const std::array outline{origin, rim(forward), rim(-forward), rim(side), rim(-side)};
        std::vector<std::size_t> others = pieces_near(course_.pieces, origin.x, origin.z, platform_range);
        // The platform's own piece would block it at the first probe.
        std::erase(others, piece);
        for (int free = 0; free < most_probes; ++free) {
            const Vec3 travel = direction * (probe_spacing * static_cast<float>(free + 1));
            const auto blocked = [&](Vec3 point) { return is_blocked(others, point + travel); };
            if (std::ranges::any_of(outline, blocked)) return probe_spacing * static_cast<float>(free);
        }
        return probe_spacing * most_probes;
    }

private:
    /// Whether a point on the top of a moving platform, or below it, is too near to other pieces or the ground.
    bool is_blocked(std::span<const std::size_t> others, Vec3 point) const {
        for (const std::size_t index : others) {
            const PlacedPiece& piece = course_.pieces[index];
            // Checked for the top and for 1.2 below it. For a piece from 10 to 11 the band is 8.5
            // to 13.5, so a platform top at 14 is still too near, because 12.8 lies in the band.
            const auto beside = [&](float height) { return height > piece.bottom - 1.5f && height < piece.top + 2.5f; };
            const bool at_its_height = beside(point.y) || beside(point.y - 1.2f);
            if (at_its_height && footprint_contains(piece, point, piece_margin)) return true;
        }
        return max_num(ground_(point), course_.water_level) >= point.y - water_clearance;
    }

    const Course& course_;
    std::size_t section_count_;
    const GroundQuery& ground_;
    const Site& site_;
};

/// The nodes of the set pieces and of the steps onto them.
std::vector<std::size_t> reserved_nodes(const SetPieces& set_pieces, std::size_t route_length) {
    // Pads reserve just their own node. A ride at node 5 reserves 4 and 5, a gallop from 7 to 9
    // reserves 6 to 9. A node may appear twice, and the saturating subtraction keeps node 0 from
    // wrapping round.
    std::vector<std::size_t> nodes = set_pieces.launch_pads;
    const auto reserve = [&](std::size_t first, std::size_t last) {
        for (std::size_t node = saturating_sub(first, 1); node <= std::min(last, route_length); ++node)
            nodes.push_back(node);
    };
    for (const RideRecord& ride : set_pieces.rides)
        reserve(ride.node, ride.node);
    for (const GallopWay& way : set_pieces.gallops)
        reserve(way.first, way.last);
    return nodes;
}

// Falls back to z when one node is straight above the other and the step has no horizontal part.
Vec3 across_step(const RouteNode& from, const RouteNode& to) {
    return normalize_or(right_of(to.position - from.position), axis_z);
}

void add_pad(std::vector<CourseTrap>& traps, Route route, std::size_t node) {
    // The direction across comes from the step that leaves the pad, so a pad on the last node is
    // skipped.
    if (node + 1 >= route.size()) return;
    traps.push_back({.kind = TrapKind::Pad,
                     .node = node,
                     .position = route[node].position,
                     .across = across_step(route[node], route[node + 1])});
}

// The trap belongs to the node before the platform, where the racer waits for it, so a ride at
// node 0 has none. Across holds the direction of travel and reach its length; a length of 10 gives
// a period of 8.5, and 5 is held at 7.
void add_ride(std::vector<CourseTrap>& traps, Route route, const RideRecord& ride) {
    if (ride.node == 0 || ride.node >= route.size()) return;
    traps.push_back({
        .kind = TrapKind::Ride,
        .node = ride.node - 1,
        .position = route[ride.node].position,
        .across = ride.direction,
        .period = std::clamp(0.85f * ride.length, 7.0f, 10.0f),
        .reach = ride.length,
    });
}

/// The mount, and a barrel to jump on every long board.
void add_gallop(std::vector<CourseTrap>& traps, Route route, const GallopWay& way, CourseRng& rng) {
    // Reach counts the steps of the gallop, not a distance: nodes 7 to 9 give 2, from which
    // set_pieces_of finds the last node again.
    if (way.first > way.last || way.last >= route.size()) return;
    traps.push_back({
        .kind = TrapKind::Mount,
        .node = way.first,
        .position = route[way.first].position,
        .across = across_step(route[way.first], route[way.last]),
        .reach = static_cast<float>(way.last - way.first),
    });
    for (std::size_t node = way.first; node < way.last; ++node) {
        const RouteNode& from = route[node];
        const RouteNode& to = route[node + 1];
        const float run = horizontal_distance(from.position, to.position);
        // A barrel needs a walk from one end of a board to the other, so jumps, steps between
        // pieces and short runs are passed over without a draw.
        if (!from.walk || from.piece != to.piece || run < shortest_barrel_run) continue;
        // Drawn before the phase in a statement of its own, which fixes the order of the two
        // draws.
        const float period = 4.0f + rng.unit();
        traps.push_back({
            .kind = TrapKind::Roll,
            .node = node,
            .position = midpoint(from.position, to.position),
            .across = across_step(from, to),
            .period = period,
            .phase = rng.unit(),
            .length = run / 2.0f,
        });
    }
}

} // namespace

std::vector<CourseTrap> lay_course_traps(const Course& course, const SetPieces& set_pieces, std::size_t section_count,
                                         const GroundQuery& ground, const Site& site, std::uint64_t seed) {
    const CourseSurvey survey(course, section_count, ground, site);
    std::vector<CourseTrap> traps =
        lay_traps(course.route, reserved_nodes(set_pieces, course.route.size()), survey, seed ^ trap_salt);

    for (const std::size_t pad : set_pieces.launch_pads)
        add_pad(traps, course.route, pad);
    for (const RideRecord& ride : set_pieces.rides)
        add_ride(traps, course.route, ride);
    // The barrels have their own generator, so the number of draws that the random traps take does
    // not change them.
    CourseRng barrel_rng{seed ^ gallop_salt};
    for (const GallopWay& way : set_pieces.gallops)
        add_gallop(traps, course.route, way, barrel_rng);

    // Stable, so traps on the same node keep the order they were added in: random ones, pads,
    // rides, then gallops.
    std::ranges::stable_sort(traps, {}, &CourseTrap::node);
    return traps;
}

// Undoes the encoding of add_pad, add_ride and add_gallop. Other kinds, barrels among them, are
// passed over.
SetPieces set_pieces_of(std::span<const CourseTrap> traps) {
    SetPieces found;
    for (const CourseTrap& trap : traps) {
        if (trap.kind == TrapKind::Pad) found.launch_pads.push_back(trap.node);
        if (trap.kind == TrapKind::Ride) found.rides.push_back({trap.node + 1, trap.across, trap.reach});
        if (trap.kind == TrapKind::Mount) {
            // Reach is a float from the trap list; saturating keeps a huge one from wrapping round
            // to a low node.
            found.gallops.push_back({trap.node, saturating_add(trap.node, saturate_cast<std::size_t>(trap.reach))});
        }
    }
    return found;
}

} // namespace halvoria::course
