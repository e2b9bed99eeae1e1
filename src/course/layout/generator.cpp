/*
 * Builds a course in one pass: a dock, the sections in order, a summit and finally the traps,
 * which need the finished route. All of these share one builder, whose cursor, heading and random
 * state move on as pieces are laid, so the order of the random draws is part of the result.
 * Climbing sections circle an axis until they reach a height; flat ones keep to one direction and
 * also work off the waiting set pieces. Too many failed steps in a row take back an earlier one
 * through the section's checkpoints.
 */
#include "course/layout/generator.hpp"

#include "course/layout/course_traps.hpp"
#include "course/layout/placement.hpp"
#include "course/layout/rock_start.hpp"
#include "course/layout/steps.hpp"
#include "veldra-base/coordinates.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/log.hpp"

#include <algorithm>
#include <deque>
#include <memory>
#include <ranges>
#include <utility>

#include <fmt/ranges.h>

namespace halvoria::course {
namespace {

constexpr Logger logger{"halvoria::course::layout"};

/// A section that has not got where it should after this many steps is left as it is.
constexpr int most_steps_per_section = 600;
/// One more failed step in a row than this takes back the last one that worked.
constexpr int patience = 6;
/// Yards that a flat section covers.
constexpr float traverse_distance = 45.0f;
// Replaces the tier's own rise on flat sections. The range leans upwards, with its middle at 0.15.
constexpr RiseRange traverse_rise{-0.3f, 0.6f};
constexpr StepChoice traverse_steps[] = {{StepKind::Beam, 3.0f},   {StepKind::Deck, 2.5f},   {StepKind::Hop, 2.0f},
                                         {StepKind::Zigzag, 1.2f}, {StepKind::UpDown, 1.2f}, {StepKind::Drop, 0.6f},
                                         {StepKind::Launch, 1.0f}, {StepKind::Ride, 1.0f},   {StepKind::Gallop, 1.0f}};
// Tries that one flat section gives a set piece before handing it back for a later flat section.
constexpr int set_piece_tries = 2;
/// The smallest radius of the spiral. Sections differ by as much, so that they do not stand over each other.
constexpr float spiral_radius = 12.0f;
/// A site with more sections than this is a tall tower.
constexpr std::size_t ordinary_sections = 5;
// Each failed pass gives up one route node, so the summit may cost the route up to eight of them.
constexpr int summit_passes = 8;
// Radians from the heading at which the sections ended, nearly straight ahead first and then wider
// to both sides, so the summit turns no more than it has to.
constexpr float summit_turns[] = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 1.5f, -1.5f, 2.2f, -2.2f, 3.0f};

void log_rock(const GroundQuery& ground, Vec3 axis) {
    for (int level = 0; level < 14; ++level) {
        // The levels run from 60 yards below the axis point to 96 above it, 12 yards apart.
        const float height = axis.y - 60.0f + 12.0f * static_cast<float>(level);
        std::vector<std::string> radii;
        for (int eighth = 0; eighth < 8; ++eighth) {
            const float angle = static_cast<float>(eighth) * tau / 8.0f;
            const Vec3 direction{portable_cos(angle), 0.0f, portable_sin(angle)};
            radii.push_back(fmt::format("{:.0f}", rock_radius(ground, axis, direction, height)));
        }
        logger.info("rock at {:.0f}: radii {} (ground at axis {:.0f})", height, radii, ground(axis));
    }
}

/// Of sixteen directions from `start`, which lies at the water level, the first with the most open water.
Vec3 towards_open_water(const GroundQuery& ground, Vec3 start) {
    // This direction stays when no probe finds water, since a count of 0 does not beat
    // `most_water`.
    Vec3 best = axis_z;
    int most_water = 0;
    for (int sixteenth = 0; sixteenth < 16; ++sixteenth) {
        const Vec3 direction = yaw_direction(static_cast<float>(sixteenth) * pi / 8.0f);
        int water = 0;
        for (int yards = 4; yards <= 30; yards += 2) {
            // Each of the 14 probes counts by itself, so water behind a strip of land still adds
            // to the score. Ground less than 0.3 yards under the water level counts as land.
            if (ground(start + direction * static_cast<float>(yards)) < start.y - 0.3f) ++water;
        }
        if (water > most_water) {
            best = direction;
            most_water = water;
        }
    }
    return best;
}

/// How `room_ahead` looks: a probe every `room_probe_spacing` yards, at most `room_probes` of them. A piece is in the
/// way when its top is less than `room_piece_below` yards under the cursor and the probe falls within
/// `room_piece_margin` yards of its footprint; the ground is when it is less than `room_ground_below` yards under it.
constexpr int room_probes = 27;
// With 27 probes the look reaches 54 yards, which is more than the 45 that a flat section covers.
constexpr float room_probe_spacing = 2.0f;
constexpr float room_piece_below = 6.0f;
constexpr float room_piece_margin = 2.0f;
constexpr float room_ground_below = 8.0f;
/// Yards of room that facing straight towards the wanted direction is worth, in `roomiest_direction`.
constexpr float wanted_direction_worth = 8.0f;

/// Yards from the cursor along `direction` that are free of pieces and high ground.
float room_ahead(const CourseBuilder& builder, Vec3 direction) {
    const Vec3 from = builder.cursor().position;
    const auto is_blocked = [&](Vec3 point) {
        const auto in_way = [&](const PlacedPiece& piece) {
            // There is no upper limit on the height, so a piece far overhead is in the way as
            // well.
            return piece.top >= from.y - room_piece_below && footprint_contains(piece, point, room_piece_margin);
        };
        return std::ranges::any_of(builder.pieces, in_way) || builder.ground(point) >= from.y - room_ground_below;
    };
    int free = 0;
    // The first probe lies one spacing out, not under the cursor. If the third probe, 6 yards out,
    // is the first one blocked, two were free and the result is 4 yards.
    while (free < room_probes && !is_blocked(from + direction * (room_probe_spacing * static_cast<float>(free + 1))))
        ++free;
    return room_probe_spacing * static_cast<float>(free);
}

/// The direction with the most room, leaning towards `wanted`.
Vec3 roomiest_direction(const CourseBuilder& builder, Vec3 wanted) {
    Vec3 best = wanted;
    float best_score = -infinity;
    for (int sixteenth = 0; sixteenth < 16; ++sixteenth) {
        const Vec3 direction = turned(wanted, to_radians(static_cast<float>(sixteenth) * 22.5f));
        // The dot product runs from 1 to -1, so going straight back needs at least 16 yards more
        // room than going on as wanted, and a right angle needs 8 more.
        const float score = wanted_direction_worth * dot(direction, wanted) + room_ahead(builder, direction);
        // Equal scores go to the later direction, so the comparison decides which way a route in
        // the open runs.
        if (score >= best_score) {
            best = direction;
            best_score = score;
        }
    }
    return best;
}

struct StepStats {
    StepKind kind;
    std::uint32_t tries = 0;
    std::uint32_t successes = 0;
};

struct QueuedSetPiece {
    StepKind kind;
    int tries_left = set_piece_tries;
};

/// How a section has got on so far.
struct SectionRun {
    StepParams params;
    // Counts failed steps too, which is what ends a section that can't get any further.
    int steps = 0;
    int failures_in_row = 0;
    /// The state before each step that was laid.
    std::vector<Checkpoint> checkpoints;
};

/// Decides where the route heads and which step comes next; the builder places the pieces.
class Layout {
public:
    // Keeps references to `site` and `cancelled`, so both must outlive the layout. The builder's
    // generator starts from an odd number: seeds 6 and 7 both give it 7, while the traps later get
    // the seed unchanged.
    Layout(const ShapeLookup& shapes, const GroundQuery& ground, const Site& site, std::uint64_t seed,
           const std::function<bool()>& cancelled)
        : site_(site),
          seed_(seed),
          cancelled_(cancelled),
          section_count_(site.section_names.size()),
          builder_{.shapes = shapes,
                   .ground = ground,
                   .rng = {seed | 1},
                   .water_level = site.water_level,
                   .rock_margin = site.rock ? 2.0f : 0.0f},
          unplaced_(site.special_steps.begin(), site.special_steps.end()) {}

    // Can run once, because it moves the pieces and the route out of the builder.
    std::optional<Course> run() && {
        place_dock();
        lay_sections();
        // The last time that cancelling is asked about; the summit and the traps then run to their
        // end.
        if (is_cancelled()) return std::nullopt;
        place_summit();
        if (debug_) log_totals();

        course_.name = site_.title;
        course_.pieces = std::move(builder_.pieces);
        course_.route = std::move(builder_.route);
        course_.water_level = site_.water_level;
        // The route has at least the dock's node here, as `drop_last_node` stops at two nodes and
        // the others come from steps.
        course_.end = course_.route.back().position;
        course_.site = site_.id;
        course_.traps = lay_course_traps(course_, builder_.set_pieces, section_count_, builder_.ground, site_, seed_);
        return std::move(course_);
    }

private:
    bool is_cancelled() const { return cancelled_ && cancelled_(); }
    Vec3 position() const { return builder_.cursor().position; }

    /// Also fixes the axis of a site with a rock.
    Vec3 find_start() {
        if (!site_.rock) return site_.start_position();
        course_.axis = rock_axis(site_);
        if (debug_) log_rock(builder_.ground, course_.axis);
        return start_beyond_rock(site_, builder_.ground);
    }

    void place_dock() {
        Vec3 start = find_start();
        DrawnModel dock{dock_model, builder_.shapes(dock_model), start_docks.front().scale_max};
        // The dock can't be skipped like other pieces, because the route starts on it. Without a
        // known shape it gets a flat one, 22 by 30 before scaling.
        if (!dock.shape)
            dock.shape = std::make_shared<const Shape>(Shape::flat({-11.0f, -15.0f, 0.1f}, {11.0f, 15.0f, 2.4f}));
        const Vec3 anchor = stand_point(*dock.shape).value_or(Vec3(0.0f));
        PlacedPiece placed;
        // The callback sets the heading and `placed` anew for each position it is asked about, so
        // afterwards both belong to the last one. The heading comes first because the piece is
        // placed along it.
        start = dock_clear_of_rock(site_, builder_.ground, start, [&](Vec3 at) {
            builder_.heading = towards_open_water(builder_.ground, at);
            placed = builder_.place_piece_at(dock, Orientation::Along, builder_.heading, anchor, raised(at, 0.5f));
            return placed;
        });
        // The axis lies one spiral radius ahead of the start, so the route begins on the innermost
        // ring, 12 yards out. With a rock, `find_start` has set the axis already.
        if (!site_.rock) course_.axis = start + builder_.heading * spiral_radius;
        builder_.add_piece(std::move(placed));

        const Vec3 target = raised(start, 0.5f);
        // The node stands on the dock's real top where one is found near the target, or else half
        // a yard above the start.
        const Vec3 first = with_y(start, top_height_at(builder_.pieces.front(), target).value_or(target.y));
        builder_.route.push_back({.position = first, .takeoff = first});
    }

    void lay_sections() {
        int climbs = 0;
        int short_in_row = 0;
        for (std::size_t index = 0; index < section_count_ && !is_cancelled(); ++index) {
            begin_section(index);
            bool reached = true;
            if (site_.is_traverse_section(index)) {
                traverse(index);
            } else {
                ++climbs;
                // The goal is measured from the water and not from where the last section ended.
                // At a scale of 1 the third climb aims for 36 yards, even if the second one fell
                // short. Flat sections don't raise it.
                reached =
                    climb(index, site_.water_level + static_cast<float>(climbs) * section_climb * site_.climb_scale);
            }
            short_in_row = reached ? 0 : short_in_row + 1;
            // Two climbs in a row that fall short end a tall tower early, and the summit goes
            // where the route stands. A flat section counts as reached and so starts the count
            // again.
            if (section_count_ > ordinary_sections && short_in_row == 2) break;
        }
    }

    void begin_section(std::size_t index) {
        builder_.section = index + 1;
        // Runs from 0 in the first section to 1 in the last: five sections get 0, 0.25, 0.5, 0.75
        // and 1. The lower bound of 1 avoids dividing by zero when there is a single section.
        builder_.progress =
            static_cast<float>(index) / static_cast<float>(std::max<std::size_t>(section_count_ - 1, 1));
        builder_.piece_set = section_theme(site_, index).piece_set;
        // The index of the node that the section's first successful step will add; the node under
        // the cursor still belongs to what came before.
        course_.section_starts.push_back(builder_.route.size());
        course_.sections.emplace_back(site_.section_names[index]);
        // The sense changes every two sections: 0 and 1 go one way, 2 and 3 the other. On a rock
        // `follow_rock` decides it instead.
        if (!site_.rock) side_ = (index & 2) == 0 ? 1.0f : -1.0f;
        if (debug_) log_section_start();
    }

    // Spreads the tiers evenly over the sections by whole-number division. Three tiers over six
    // sections would give 0, 0, 1, 1, 2, 2.
    const LayoutTier& tier_of(std::size_t index) const {
        return layout_tiers[std::min(tier_count * index / section_count_, tier_count - 1)];
    }

    bool has_steps_left(const SectionRun& run) const { return run.steps < most_steps_per_section && !is_cancelled(); }

    /// Spirals up around the axis. Gives whether the route got to `height`.
    bool climb(std::size_t index, float height) {
        // Neighbouring sections get different rings: radii of 12 and 24 yards in turn, and also 36
        // in a tall tower.
        const std::size_t rings = section_count_ > ordinary_sections ? 3 : 2;
        const float width = spiral_radius * static_cast<float>(index % rings + 1);
        SectionRun run{tier_of(index).params};
        while (position().y < height && has_steps_left(run)) {
            // Steering again before every try also draws a new jitter, so a failed step is not
            // repeated with the same heading.
            steer_around_axis(width);
            take_step(run, pick(builder_.rng, tier_of(index).steps).kind);
        }
        return position().y >= height;
    }

    void steer_around_axis(float width) {
        // The lower bound keeps the division below defined when the route stands on the axis
        // itself.
        const float away = std::max(horizontal_distance(position(), course_.axis), 0.01f);
        const Vec3 outwards = horizontal(position() - course_.axis) / away;
        const float radius = site_.rock ? follow_rock(outwards, away) : width;
        const Vec3 tangent = side_ * left_of(outwards);
        // The share by which the route is off its ring. At 18 yards from the axis with a radius of
        // 12 it is 0.5, which pulls inwards. The limit of 0.6 keeps the tangent stronger, so the
        // route goes on circling.
        const float too_far = std::clamp((away - radius) / radius, -0.6f, 0.6f);
        const float jitter = (builder_.rng.unit() - 0.5f) * 0.5f;
        steer(tangent - too_far * outwards + jitter * right_of(tangent), 0.6f, 0.4f);
    }

    /// Turns back before a ridge, and gives the radius to keep: farther out on the way back, to pass the way there.
    float follow_rock(Vec3 outwards, float away) {
        const auto radius_along = [&](Vec3 direction) {
            return rock_radius(builder_.ground, course_.axis, direction, position().y);
        };
        // Looks 0.35 radians, about 20 degrees, ahead. Rock that reaches more than 20 yards
        // farther out there than the route stands is a ridge to turn away from.
        if (away + 20.0f < radius_along(turned(outwards, side_ * 0.35f))) side_ = -side_;
        // Uses the sense after any turn: 11 yards off the rock one way and 21 the other, which
        // leaves 10 yards between the two tracks.
        return radius_along(outwards) + (side_ > 0.0f ? 11.0f : 21.0f);
    }

    void steer(Vec3 towards, float pull, float inertia) {
        const Vec3 wanted = normalize_or(towards, builder_.heading);
        // The weights set how quickly the route turns. With 0.6 and 0.4, a wish straight against
        // the heading leaves 0.2 of the wish and so turns it round at once. Equal weights would
        // cancel out there, and the fallback takes over.
        builder_.heading = normalize_or(pull * wanted + inertia * builder_.heading, wanted);
    }

    /// Runs flat in one direction, with this section's share of the set pieces.
    void traverse(std::size_t index) {
        const Vec3 start = position();
        const Vec3 outwards = horizontal_direction(course_.axis, start, axis_x);
        // Chosen once, from the room at the section's start, and kept for the whole section.
        const Vec3 direction = roomiest_direction(builder_, normalize_or(side_ * left_of(outwards), axis_x));
        std::deque<QueuedSetPiece> queue = take_set_pieces(index);

        SectionRun run{tier_of(index).params};
        run.params.rise = traverse_rise;
        // Measures the straight distance from the start, so a detour or a step back does not count
        // as progress.
        while (horizontal_distance(start, position()) < traverse_distance && has_steps_left(run)) {
            const float jitter = (builder_.rng.unit() - 0.5f) * 0.3f;
            steer(direction + jitter * right_of(direction), 0.7f, 0.3f);
            // A set piece needs an ordinary step laid before it in this section. After a failure,
            // ordinary steps follow until one works or `back_up` clears the count, so set pieces
            // don't use up their tries in a bad spot.
            if (run.failures_in_row == 0 && !run.checkpoints.empty() && !queue.empty()) {
                take_queued_step(run, queue);
            } else {
                take_step(run, pick<StepChoice>(builder_.rng, traverse_steps).kind);
            }
        }
        for (const QueuedSetPiece& left : queue)
            unplaced_.push_back(left.kind);
    }

    std::deque<QueuedSetPiece> take_set_pieces(std::size_t index) {
        const auto is_traverse = [&](std::size_t section) { return site_.is_traverse_section(section); };
        // Counts the flat sections from this one on. The caller must be in a flat section, or the
        // division below would be by zero.
        const auto sharers =
            static_cast<std::size_t>(std::ranges::count_if(std::views::iota(index, section_count_), is_traverse));
        std::deque<QueuedSetPiece> queue;
        // Rounding up places set pieces early and leaves later sections to catch up. Five of them
        // over three flat sections go 2, 2 and 1 if none come back.
        for (std::size_t share = div_ceil(unplaced_.size(), sharers); share > 0; --share) {
            queue.push_back({unplaced_.front()});
            unplaced_.pop_front();
        }
        return queue;
    }

    void take_queued_step(SectionRun& run, std::deque<QueuedSetPiece>& queue) {
        QueuedSetPiece next = queue.front();
        queue.pop_front();
        if (take_step(run, next.kind)) return;
        if (--next.tries_left > 0) {
            // Goes behind the others, so that its second try comes from a different spot if one of
            // them works.
            queue.push_back(next);
        } else {
            unplaced_.push_back(next.kind);
        }
    }

    bool take_step(SectionRun& run, StepKind kind) {
        ++run.steps;
        // Must be taken before the step, since going back to it has to undo that step.
        const Checkpoint before = builder_.checkpoint();
        const bool laid = route_walk(builder_, kind, run.params);
        count_step(kind, laid);
        if (laid) {
            run.checkpoints.push_back(before);
            // With a patience of 6, the seventh failure in a row takes a step back.
            run.failures_in_row = 0;
        } else if (++run.failures_in_row > patience) {
            back_up(run);
        }
        return laid;
    }

    // Stays within the section, since the checkpoints are its own. The count is cleared even when
    // there is nothing to take back, which gives the section a fresh round of tries.
    void back_up(SectionRun& run) {
        run.failures_in_row = 0;
        if (run.checkpoints.empty()) return;
        builder_.rewind(run.checkpoints.back());
        run.checkpoints.pop_back();
    }

    void place_summit() {
        const std::size_t summit = section_count_ + 1;
        builder_.section = summit;
        for (int pass = 0; pass < summit_passes && !try_summit(); ++pass)
            drop_last_node();

        const auto first = std::ranges::find(builder_.route, summit, &RouteNode::section);
        const auto index = static_cast<std::size_t>(first - builder_.route.begin());
        // If no summit was placed, the search gives the end of the route, and the summit is then
        // said to start at the last node.
        course_.section_starts.push_back(std::min(index, builder_.route.size() - 1));
        course_.sections.emplace_back(summit_section_name);
    }

    bool try_summit() {
        const Vec3 heading = builder_.heading;
        for (const float turn : summit_turns) {
            // Turns from the saved heading and not from the last one tried, so the angles don't
            // add up.
            builder_.heading = turned(heading, turn);
            if (run_builder(builder_, summit_docks, {0.3f, 0.7f}, Hurdle::Never)) return true;
        }
        builder_.heading = heading;
        return false;
    }

    /// Backs out of a spot where the summit has no room.
    void drop_last_node() {
        if (builder_.route.size() <= 2) return;
        const std::size_t piece = builder_.cursor().piece;
        builder_.route.pop_back();
        const bool still_used = std::ranges::count(builder_.route, piece, &RouteNode::piece) > 0;
        // Nodes refer to pieces by index, so a piece goes only if it is the last in the list and
        // no other node stands on it. Removing one from the middle would shift the indices behind
        // it.
        if (piece + 1 == builder_.pieces.size() && !still_used) builder_.pieces.pop_back();
    }

    void count_step(StepKind kind, bool laid) {
        auto stats = std::ranges::find(step_stats_, kind, &StepStats::kind);
        // Kinds are added when first tried, so the summary lists them in that order.
        if (stats == step_stats_.end()) stats = step_stats_.insert(stats, {kind});
        ++stats->tries;
        stats->successes += laid ? 1 : 0;
    }

    void log_section_start() const {
        const Rejections& counts = builder_.rejections;
        logger.info("layout: section {} starts at {:.1f} yd, node {}, fails {} {}", builder_.section,
                    position().y - site_.water_level, builder_.route.size(),
                    std::array{counts.room_fails, counts.jump_fails, counts.walk_fails, counts.way_off_fails},
                    counts.room_reasons);
    }

    void log_totals() const {
        std::vector<std::string> steps;
        steps.reserve(step_stats_.size());
        for (const StepStats& stats : step_stats_) {
            steps.push_back(fmt::format("({}, {}, {})", stats.tries, step_kind_name(stats.kind), stats.successes));
        }
        const Rejections& counts = builder_.rejections;
        logger.info("layout: tries failed for room {} {}, jump {}, walk {}, way off {}; top at {:.1f}; "
                    "segments (tried, worked) [{}]",
                    counts.room_fails, counts.room_reasons, counts.jump_fails, counts.walk_fails, counts.way_off_fails,
                    position().y - site_.water_level, fmt::join(steps, ", "));
        logger.info("layout notes: {}", counts.notes);
    }

    const Site& site_;
    std::uint64_t seed_;
    const std::function<bool()>& cancelled_;
    std::size_t section_count_;
    bool debug_ = env_is_set("HALVORIA_DEBUG");
    CourseBuilder builder_;
    /// Set pieces that wait for a flat section.
    std::deque<StepKind> unplaced_;
    /// The sense in which the route circles the axis: 1 or -1.
    float side_ = 1.0f;
    std::vector<StepStats> step_stats_;
    Course course_;
};

} // namespace

std::optional<Course> layout_course(const ShapeLookup& shapes, const GroundQuery& ground, const Site& site,
                                    std::uint64_t seed, const std::function<bool()>& cancelled) {
    return Layout(shapes, ground, site, seed, cancelled).run();
}

} // namespace halvoria::course
