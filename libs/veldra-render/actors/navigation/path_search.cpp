/*
 * Looks for a walkable way in stages: a direct walk if the goal is near enough, else a weighted A*
 * over the surfaces of the navigation grid, followed by a pass that drops points a straight walk
 * can skip. `walk_test` serves both the first and the last stage, stepping along the ground and
 * probing for obstacles, so both judge a line alike. The search holds its costs, queue and nearest
 * node as members that a run does not clear, so `find_path` builds a new object for each call.
 */
#include "veldra-render/actors/navigation/path_search.hpp"

#include "veldra-base/log.hpp"
#include "veldra-base/value_text.hpp"

#include <algorithm>
#include <queue>

namespace veldra::render {
namespace {

constexpr Logger logger{"veldra_render::pathfinding"};

/// The longest straight walk that is worth testing.
constexpr float direct_range = 80.0f;
constexpr float walk_samples_per_unit = 2.0f;
constexpr float diagonal_cost = std::numbers::sqrt2_v<float>;
/// Above 1 it trades the shortest way for far fewer expansions.
constexpr float heuristic_weight = 1.25f;
// A queued entry is outdated only if its estimate exceeds the present one by more than this.
constexpr float stale_slack = 0.001f;

// Longer ways may cost more work: 100 units allow 160 * 800 = 128,000 expansions, and from 190
// units on the cap of 200,000 holds.
std::size_t expansion_budget(float distance) {
    return std::clamp<std::size_t>(saturate_cast<std::size_t>((distance + 60.0f) * 800.0f), 30'000, 200'000);
}

/// One surface of one cell.
struct Node {
    IVec2 cell;
    // Index into the surfaces of the cell's column, so a bridge and the ground below it are
    // different nodes.
    std::size_t level = 0;

    bool operator==(const Node&) const = default;
    friend std::size_t hash_value(const Node& node) { return hash_all(node.cell, node.level); }
};

/// Weighted A* over the surfaces.
class PathSearch {
public:
    PathSearch(const Ground& ground, const NavGrid& grid) : ground_(ground), grid_(grid) {}

    /// A point for every cell on the way.
    std::optional<Waypoints> run(Vec3 from, Vec3 to) {
        const auto start = snap(from);
        const auto goal = snap(to);
        if (!start || !goal) return std::nullopt;
        goal_ = *goal;
        const Node end = explore(*start, expansion_budget(distance(from, to)));
        // Either nothing nearer to the goal was reached, or the goal lies on the surface one
        // stands on.
        if (end == *start) return std::nullopt;

        Waypoints points;
        // Follows the parents back from the end. The start is its own parent and is left out.
        for (Node node = end; node != *start; node = visits_.at(node).parent) {
            const Surface* surface = surface_of(node);
            // The middle of the cell: cell (3, -2) gives x 3.5 and z -1.5.
            points.push_back(from_xz(Vec2(node.cell) + 0.5f, surface ? surface->y : to.y));
        }
        // The points still run backwards, so the front is the last one. It becomes the exact goal
        // only if the goal was reached.
        if (end == goal_) points.front() = to;
        std::ranges::reverse(points);
        return points;
    }

private:
    struct Visit {
        float cost = infinity;
        Node parent{};
    };
    struct Open {
        float estimate;
        Node node;

        // Reversed, because a priority queue puts its greatest element on top and the search wants
        // the lowest estimate.
        bool operator<(const Open& other) const { return estimate > other.estimate; }
    };

    std::span<const Surface> column(IVec2 cell) {
        const IVec2 key = NavBlock::key_of(cell);
        // A block is fetched when one of its cells is first asked for and then kept for the rest
        // of the run.
        auto& block = blocks_[key];
        if (!block) block = grid_.block(ground_, key);
        return block->column(cell);
    }

    const Surface* surface_of(Node node) {
        const auto surfaces = column(node.cell);
        return node.level < surfaces.size() ? &surfaces[node.level] : nullptr;
    }

    std::optional<Node> snap(Vec3 point) {
        const IVec2 cell = cell_of(xz(point), 1.0f);
        const auto surfaces = column(cell);
        if (surfaces.empty()) return std::nullopt;
        const auto nearest = std::ranges::min_element(
            surfaces, {}, [&](const Surface& surface) { return std::abs(surface.y - point.y); });
        return Node{cell, static_cast<std::size_t>(nearest - surfaces.begin())};
    }

    float heuristic(Node node) const {
        const Vec2 way = abs(Vec2(node.cell) - Vec2(goal_.cell));
        // Diagonal steps cover the shorter axis and straight ones the rest: 5 by 3 cells give 3 *
        // 0.414 + 5 = 6.24, or 7.8 with the weight.
        return (std::min(way.x, way.y) * (diagonal_cost - 1.0f) + std::max(way.x, way.y)) * heuristic_weight;
    }

    void reach(Node node, Node parent, float cost) {
        Visit& visit = visits_[node];
        // An unvisited node costs infinity, so its first visit passes. The start costs 0 and
        // therefore keeps itself as parent.
        if (cost >= visit.cost) return;
        visit = {cost, parent};
        if (heuristic(node) < heuristic(nearest_)) nearest_ = node;
        // An older, dearer entry for the same node stays in the queue; `explore` skips it when it
        // comes up.
        open_.push({cost + heuristic(node), node});
    }

    void expand(Node node, float cost) {
        const Surface* surface = surface_of(node);
        for (std::size_t direction = 0; surface && direction < nav_directions.size(); ++direction) {
            // Links count levels from 1, since 0 means that there is no way in this direction.
            const std::size_t link = surface->links[direction];
            const IVec2& step = nav_directions[direction];
            if (link != 0)
                reach({node.cell + step, link - 1}, node, cost + (step.x != 0 && step.y != 0 ? diagonal_cost : 1.0f));
        }
    }

    /// The goal, or else the node nearest to it.
    Node explore(Node start, std::size_t budget) {
        nearest_ = start;
        reach(start, start, 0.0f);
        std::size_t expansions = 0;
        while (!open_.empty()) {
            const auto [estimate, node] = open_.top();
            open_.pop();
            if (node == goal_) return node;
            const float cost = visits_.at(node).cost;
            // A cheaper way here has been queued since.
            if (estimate > heuristic(node) + cost + stale_slack) continue;
            // Outdated entries were skipped above and do not use up the budget.
            if (++expansions > budget) break;
            expand(node, cost);
        }
        logger.debug("goal not reached after {} expansions ({} still open); goal column {} (surface {})", expansions,
                     open_.size(), debug_text(std::optional(column(goal_.cell))), goal_.level);
        return nearest_;
    }

    const Ground& ground_;
    const NavGrid& grid_;
    /// They stay even if the shared cache is emptied meanwhile.
    HashMap<IVec2, std::shared_ptr<const NavBlock>> blocks_;
    HashMap<Node, Visit> visits_;
    std::priority_queue<Open> open_;
    Node goal_;
    Node nearest_;
};

bool is_straight_walk(const Ground& ground, Vec3 from, Vec3 to) {
    return distance(from, to) <= direct_range && !walk_test(ground, from, to).obstacle;
}

/// Keeps only the points at which a straight walk has to end.
Waypoints pull_string(const Ground& ground, Vec3 anchor, std::span<const Vec3> points) {
    Waypoints corners;
    std::optional<Vec3> farthest_reached;
    for (const Vec3& point : points) {
        // Say the anchor reaches the first two points but not the third: the second becomes a
        // corner and the new anchor, and the third is taken as reached from there.
        if (is_straight_walk(ground, anchor, point)) {
            farthest_reached = point;
            continue;
        }
        anchor = corners.emplace_back(farthest_reached.value_or(point));
        // The grid vouches for the one step from the new corner.
        if (farthest_reached) farthest_reached = point;
    }
    if (farthest_reached) corners.push_back(*farthest_reached);
    return corners;
}

std::optional<std::string_view> obstacle_to_step(const WorldCollision& collision, Vec3 from, Vec3 to) {
    // Drops count like rises.
    if (std::abs(to.y - from.y) > Walker::highest_step) return "step too high";
    if (collision_wall_probe(collision, from, to, Walker::radius, Walker::knee_height)) return "wall";
    if (collision_raycast(collision, to + axis_y * Walker::ankle_height, to + axis_y * Walker::height))
        return "low head room";
    return std::nullopt;
}

} // namespace

WalkOutcome walk_test(const Ground& ground, Vec3 from, Vec3 to) {
    // At least one sample, so that even a walk of no length tests its ground. 3.2 units take 7
    // samples.
    const int samples = std::max(ceil_to<int>(walk_samples_per_unit * horizontal_distance(from, to)), 1);
    Vec3 feet = from;
    for (int sample = 0; sample < samples; ++sample) {
        // Only x and z follow the line; the height comes from the feet, so the walk follows slopes
        // and stairs.
        const Vec3 ahead =
            with_y(from + (to - from) * static_cast<float>(sample + 1) / static_cast<float>(samples), feet.y);
        const auto floor = ground.height_under(ahead + axis_y * Walker::highest_step);
        if (!floor) return {ahead, "no ground"};
        const Vec3 next = with_y(ahead, *floor);
        if (const auto obstacle = obstacle_to_step(ground.collision, feet, next)) return {next, obstacle};
        feet = next;
    }
    // The walk can end right above or below the target, as under a bridge.
    if (std::abs(feet.y - to.y) > Walker::highest_step) return {feet, "ends on another level"};
    return {feet};
}

std::optional<Waypoints> find_path(const Ground& ground, const NavGrid& grid, Vec3 start, Vec3 goal) {
    if (is_straight_walk(ground, start, goal)) return Waypoints{goal};
    const auto points = PathSearch(ground, grid).run(start, goal);
    return points ? std::optional(pull_string(ground, start, *points)) : std::nullopt;
}

} // namespace veldra::render
