/*
 * Decides where traps go along a finished route, in three passes over its steps: main traps, then
 * moving platforms, then ice. The later passes look at the traps already placed and keep their
 * distance from them. The passes share one random generator and one growing list, so changing the
 * order of passes, conditions or draws changes the outcome for a given seed. The traps are
 * returned sorted by node.
 */
#include "course/layout/trap_placement.hpp"

#include "course/layout/route_clearance.hpp"
#include "veldra-base/random.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

// Every draw decides all later traps, so each happens only where it does here: conditions are in a fixed order.
namespace halvoria::course {
namespace {

/// Nodes at each end of the route that stay free of traps.
constexpr std::size_t safe_nodes = 4;
/// The least distance, in nodes, between two main traps.
constexpr std::size_t main_trap_spacing = 3;
/// The most that a jump onto or off a moving stone may climb, and the farthest that the jump off it may go.
constexpr float platform_rise = 0.85f;
constexpr float platform_exit = 5.5f;
/// The least and the most that a stone sinks and slides.
constexpr float shortest_sink = 2.4f;
constexpr float longest_sink = 4.0f;
constexpr float shortest_slide = 4.0f;
constexpr float longest_slide = 6.5f;

/// Seconds.
struct PeriodRange {
    float fastest;
    float slowest;

    // With 2.6 and 3.4 seconds, a pace of 0.5 gives 3.0.
    [[nodiscard]] float at(float pace) const { return slowest - pace * (slowest - fastest); }
};

PeriodRange period_range(TrapKind kind) {
    switch (kind) {
    case TrapKind::Saw:
    case TrapKind::Wind: return {2.6f, 3.4f};
    case TrapKind::SawPad: return {3.6f, 4.4f};
    case TrapKind::Spikes: return {3.0f, 3.6f};
    case TrapKind::Fire: return {1.4f, 2.0f};
    case TrapKind::Roll: return {4.5f, 5.5f};
    case TrapKind::Float: return {5.5f, 6.5f};
    case TrapKind::Slide:
    case TrapKind::Spin: return {6.0f, 7.5f};
    // Both ends are equal, so the pace has no effect on the remaining kinds.
    default: return {1.0f, 1.0f};
    }
}

/// The step from one node to the next, with the node that follows.
struct Step {
    // The nodes are held by reference, so a step must not outlive the route's nodes.
    std::size_t index;
    const RouteNode& from;
    const RouteNode& to;
    const RouteNode& after;
    const Theme& theme;
    float difficulty;

    [[nodiscard]] float length() const { return horizontal_distance(from.step_start(), to.position); }
    [[nodiscard]] Vec3 direction() const { return horizontal_direction(from.step_start(), to.position); }
    [[nodiscard]] Vec3 middle() const { return midpoint(from.step_start(), to.position); }
    // Both conditions matter, because a walk may also lead from one piece onto the next.
    [[nodiscard]] bool is_walk_on_one_piece() const { return from.walk && from.piece == to.piece; }

    /// A jump onto a piece that is left again by a jump at once.
    [[nodiscard]] bool lands_on_stone() const { return !from.walk && !to.walk && after.piece != to.piece; }

    [[nodiscard]] float exit_length() const { return horizontal_distance(to.takeoff, after.position); }
    [[nodiscard]] float exit_rise() const { return after.position.y - to.takeoff.y; }
    /// The climb to the following node from where the step ends, not from the take-off.
    [[nodiscard]] float onward_rise() const { return after.position.y - to.position.y; }

    // There is no lower limit on the rise, so an exit that drops passes.
    [[nodiscard]] bool has_easy_exit() const { return exit_length() <= platform_exit && exit_rise() <= platform_rise; }

    [[nodiscard]] bool stays_level() const {
        // Tests the climb onto the stone as well as the climb away from it. The latter starts from
        // the landing point, unlike `exit_rise`.
        return to.position.y - from.takeoff.y <= platform_rise && onward_rise() <= platform_rise;
    }

    // Span, length, period and phase keep their defaults; callers set those the kind needs.
    [[nodiscard]] CourseTrap trap(TrapKind kind, Vec3 position, Vec3 across, float reach = 0.0f) const {
        return {.kind = kind, .node = index, .position = position, .across = across, .reach = reach};
    }
};

/// The distances to a top's edge in a direction and against it.
struct Width {
    float forth;
    float back;

    [[nodiscard]] float total() const { return forth + back; }
    [[nodiscard]] float larger() const { return std::max(forth, back); }
    /// From the measured point to the middle.
    [[nodiscard]] float offset() const { return (forth - back) / 2.0f; }
};

// Holds the state the passes share. It is made for a single run, which hands its list of traps
// away.
class TrapPlacer {
public:
    // An xorshift generator never leaves a state of zero, so the lowest bit is forced on. Seeds 6
    // and 7 therefore give the same traps.
    TrapPlacer(Route route, std::span<const std::size_t> reserved, const TrapSurvey& survey, std::uint64_t seed)
        : route_(route), reserved_(reserved), survey_(survey), rng_{seed | 1} {}

    std::vector<CourseTrap> run() && {
        for_each_step(&TrapPlacer::place_main_trap);
        for_each_step(&TrapPlacer::place_platform);
        for_each_step(&TrapPlacer::place_ice);
        // Each pass appends in its own order from the start of the route, so the list is sorted
        // only once they are done.
        std::ranges::stable_sort(traps_, {}, &CourseTrap::node);
        return std::move(traps_);
    }

private:
    void for_each_step(void (TrapPlacer::*place)(const Step&)) {
        // Adding on the left avoids wrapping below zero on short routes. With 20 nodes the steps 4
        // to 15 are visited, so the two nodes after each exist; with 8 or fewer, none are.
        for (std::size_t index = safe_nodes; index + safe_nodes < route_.size(); ++index) {
            // A reserved node 10 rules out steps 9, 10 and 11. The subtraction cannot wrap, as the
            // index starts at 4.
            if (std::ranges::any_of(reserved_,
                                    [&](std::size_t node) { return node >= index - 1 && node <= index + 1; }))
                continue;
            const std::size_t section = route_[index].section;
            const Step step{index,
                            route_[index],
                            route_[index + 1],
                            route_[index + 2],
                            survey_.section_theme(section),
                            survey_.section_difficulty(section)};
            // A section without difficulty makes no draws at all.
            if (step.difficulty > 0.0f) (this->*place)(step);
        }
    }

    // Both ends are included. The list is searched in full because it is not in node order after
    // the first pass.
    bool has_trap_between(std::size_t first, std::size_t last) const {
        return std::ranges::any_of(traps_,
                                   [&](const CourseTrap& trap) { return trap.node >= first && trap.node <= last; });
    }

    Width width_at(std::size_t piece, Vec3 point, Vec3 direction) const {
        return {survey_.edge_distance(piece, point, direction), survey_.edge_distance(piece, point, -direction)};
    }

    // The cap makes this the sink distance itself, not just the space available. `room_to_slide`
    // works the same way.
    float room_to_sink(const RouteNode& stone) const {
        return std::min(survey_.clear_run(stone.piece, stone.position, Vec3(0.0f, -1.0f, 0.0f)), longest_sink);
    }

    float room_to_slide(const RouteNode& stone, Vec3 direction) const {
        return std::min(survey_.clear_run(stone.piece, stone.position, direction), longest_slide);
    }

    /// `pace` runs from 0 for the kind's slowest cycle to 1 for its fastest.
    void keep_if_clear(CourseTrap trap, float pace) {
        trap.period = period_range(trap.kind).at(pace);
        // Drawn before the clearance check, so a trap that is dropped uses up the number too.
        trap.phase = rng_.unit();
        if (!check_route_clearance(trap, route_)) traps_.push_back(trap);
    }

    void place_main_trap(const Step& step) {
        // The last trap is the nearest one behind, since the first pass runs forwards. After a
        // trap at node 10 the next can be at 13.
        if (!traps_.empty() && step.index - traps_.back().node < main_trap_spacing) return;
        // The chance is 25% at a difficulty of 0.5 and 42% at 1. The draw comes first, so a step
        // that is too short still uses it up.
        if (rng_.unit() > 0.34f * step.difficulty + 0.08f || step.length() < 2.5f) return;

        const Vec3 across = rng_.chance(0.5f) ? left_of(step.direction()) : right_of(step.direction());
        const auto trap = step.from.walk ? walkway_trap(step, across) : jump_trap(step, across);
        // Half luck, half difficulty: at a difficulty of 1 the pace lies between 0.5 and 1, at 0.2
        // between 0.1 and 0.6.
        if (trap) keep_if_clear(*trap, 0.5f * rng_.unit() + 0.5f * step.difficulty);
    }

    std::optional<CourseTrap> walkway_trap(const Step& step, Vec3 across) {
        if (!step.is_walk_on_one_piece()) return std::nullopt;
        // The length is tested first, so a short walk makes no draw here.
        if (step.length() >= 5.0f && rng_.chance(0.35f)) {
            CourseTrap barrel = step.trap(TrapKind::Roll, step.middle(), right_of(step.direction()));
            barrel.length = step.length() / 2.0f;
            return barrel;
        }
        const Width width = width_at(step.from.piece, step.middle(), across);
        if (width.larger() <= 3.0f && rng_.chance(0.6f)) return step.trap(TrapKind::Saw, step.middle(), across);
        if (width.total() > 7.0f) return std::nullopt;

        // The spikes are centred on the top, not on the racer's line. With 3 yards across one way
        // and 1 the other, they move 1 yard over and get a span of 2.
        CourseTrap spikes = step.trap(TrapKind::Spikes, step.middle() + width.offset() * across, across);
        spikes.span = std::max(width.total() / 2.0f, 0.6f);
        return spikes;
    }

    std::optional<CourseTrap> jump_trap(const Step& step, Vec3 across) {
        // A stone that gets no trap of its own falls through to wind or fire.
        if (step.lands_on_stone()) {
            if (const auto trap = stone_trap(step, across)) return trap;
        }
        if (rng_.chance(0.2f * step.difficulty + 0.15f)) {
            CourseTrap gust = step.trap(TrapKind::Wind, raised(step.middle(), 0.6f), across);
            gust.span = 2.6f;
            gust.length = step.length() / 2.0f;
            return gust;
        }
        const Vec3 aim = raised(step.middle(), 1.1f);
        // Fire needs open space on the chosen side at the totem's distance; the other side is not
        // tried.
        if (!survey_.open_below(aim + totem_distance * across)) return std::nullopt;
        return step.trap(TrapKind::Fire, aim, across);
    }

    std::optional<CourseTrap> stone_trap(const Step& step, Vec3 across) {
        const RouteNode& stone = step.to;
        const bool is_small = width_at(stone.piece, stone.position, across).larger() <= 3.0f &&
                              width_at(stone.piece, stone.position, step.direction()).larger() <= 1.2f;
        if (is_small && rng_.chance(0.5f)) return step.trap(TrapKind::SawPad, stone.position, across);

        // One roll serves three thresholds. With a crumble weight of 1, a roll below 0.2 may
        // crumble, below 0.48 float and below 0.78 slide. When a kind's conditions fail the roll
        // goes on to the next, so 0.3 on a stone without room to sink can still slide.
        const float roll = rng_.unit();
        if (step.exit_length() <= 5.0f && step.exit_rise() <= 0.6f && roll < 0.2f * step.theme.crumble_weight) {
            return step.trap(TrapKind::Crumble, stone.position, across);
        }
        if (!step.has_easy_exit()) return std::nullopt;
        if (const float sink = room_to_sink(stone); roll < 0.48f && sink >= shortest_sink && step.stays_level()) {
            return step.trap(TrapKind::Float, stone.position, across, sink);
        }
        if (const float slide = room_to_slide(stone, across); roll < 0.78f && slide >= shortest_slide) {
            return step.trap(TrapKind::Slide, stone.position, across, slide);
        }
        return std::nullopt;
    }

    void place_platform(const Step& step) {
        // Tested before the draw, so steps next to a trap and those that do not land on a stone
        // leave the generator alone.
        if (has_trap_between(step.index - 1, step.index + 1) || !step.lands_on_stone()) return;
        if (rng_.unit() > (0.45f * step.difficulty + 0.3f) * step.theme.platform_weight) return;
        if (step.length() < 1.0f || !step.has_easy_exit()) return;
        if (const auto trap = platform_trap(step)) keep_if_clear(*trap, rng_.unit());
    }

    /// The side to which the stone could slide, and how far.
    std::pair<Vec3, float> choose_side(const Step& step) {
        const Vec3 left = left_of(step.direction());
        const float left_room = room_to_slide(step.to, left);
        const float right_room = room_to_slide(step.to, -left);
        // The roomier side wins, except that left may give way to a right side that also has
        // enough room. The coin is tossed only in that case; when right has more room, it is
        // always taken.
        const bool goes_left = left_room >= right_room && (right_room < shortest_slide || rng_.chance(0.5f));
        return goes_left ? std::pair(left, left_room) : std::pair(-left, right_room);
    }

    std::optional<CourseTrap> platform_trap(const Step& step) {
        const RouteNode& stone = step.to;
        const auto [side, slide] = choose_side(step);
        const bool is_small = width_at(stone.piece, stone.position, side).larger() <= 1.6f &&
                              width_at(stone.piece, stone.position, left_of(side)).larger() <= 1.6f;
        if (is_small && step.exit_length() <= 4.6f && rng_.chance(0.3f)) {
            const float speed = 0.6f + 0.6f * rng_.unit();
            // For this kind `reach` carries a signed speed of 0.6 to 1.2 instead of a distance,
            // and the sign sets the direction.
            return step.trap(TrapKind::Spin, stone.position, side, rng_.chance(0.5f) ? speed : -speed);
        }

        const float sink = room_to_sink(stone);
        const bool can_slide = slide >= shortest_slide;
        // The coin is tossed only when the stone could both sink and slide. With room for just
        // one, that one is taken.
        if (sink >= shortest_sink && step.stays_level() && (!can_slide || rng_.chance(0.5f))) {
            return step.trap(TrapKind::Float, stone.position, side, sink);
        }
        if (!can_slide) return std::nullopt;
        return step.trap(TrapKind::Slide, stone.position, side, slide);
    }

    /// Ice lies just before a jump, which must still be possible from a slither.
    static bool can_leave_ice(const Step& step) {
        // A long jump or a climb alone may pass, but not the two together.
        if (step.exit_length() > 5.2f && step.onward_rise() > 0.4f) return false;
        // On a walk the ice lies on the way to the jump, so the step must end in one.
        if (step.from.walk) return step.exit_length() <= platform_exit && !step.to.walk;
        const Vec3 onward = horizontal_direction(step.to.takeoff, step.after.position);
        // After a landing the racer slides on in the direction of arrival, so the next jump may
        // turn by at most about 32 degrees.
        return step.exit_length() <= 5.0f && step.onward_rise() <= 0.6f && dot(onward, step.direction()) >= 0.85f;
    }

    void place_ice(const Step& step) {
        // Looks one node further than the platform pass, because ice on a stone is stored under
        // the next node and its neighbours must be free too.
        if (has_trap_between(step.index - 1, step.index + 2)) return;
        if (rng_.unit() > (0.3f * step.difficulty + 0.12f) * step.theme.ice_weight) return;
        if (!step.is_walk_on_one_piece() && !step.lands_on_stone()) return;
        if (step.length() < 1.0f || !can_leave_ice(step)) return;

        const Vec3 point = step.from.walk ? step.middle() : step.to.position;
        const Vec3 across = left_of(step.direction());
        const Width width = width_at(step.to.piece, point, across);
        const Width depth = width_at(step.to.piece, point, step.direction());
        // On a walk the racer's line needs 0.9 yards of top on both sides, not merely enough in
        // total.
        if (step.from.walk && std::min(width.forth, width.back) < 0.9f) return;
        if (width.total() < 0.8f || depth.total() < 0.8f) return;

        // Added directly, without a period, a phase draw or a clearance check; ice has no danger
        // points to test. The patch is centred on the measured top, and span and length are half
        // its size.
        traps_.push_back({
            .kind = TrapKind::Ice,
            .node = step.from.walk ? step.index : step.index + 1,
            .position = point + width.offset() * across + depth.offset() * step.direction(),
            .across = across,
            .span = width.total() / 2.0f,
            .length = depth.total() / 2.0f,
        });
    }

    Route route_;
    std::span<const std::size_t> reserved_;
    // Not owned: the survey and the reserved nodes must outlive the placer.
    const TrapSurvey& survey_;
    Xorshift64 rng_;
    std::vector<CourseTrap> traps_;
};

} // namespace

std::vector<CourseTrap> lay_traps(Route route, std::span<const std::size_t> reserved, const TrapSurvey& survey,
                                  std::uint64_t seed) {
    // The placer is a temporary because `run` can only be called on an rvalue.
    return TrapPlacer(route, reserved, survey, seed).run();
}

} // namespace halvoria::course
