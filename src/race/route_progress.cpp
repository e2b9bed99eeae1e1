#include "base/feed.hpp"
#include "base/i18n.hpp"
#include "base/race_clock.hpp"
#include "base/race_stats.hpp"
#include "course/queries.hpp"
#include "race/race_systems.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/log.hpp"

#include <algorithm>

namespace halvoria::race {
namespace {

constexpr Logger logger{"halvoria::race"};

/// A point more than this many beyond the best one reached is never accepted; a piece that begins beyond it is a
/// shortcut.
constexpr std::size_t reach_margin = 5;
/// A point found anywhere on the racer's own piece counts if it is no further back than this.
constexpr std::size_t own_piece_reach_back = 12;
/// Metres: a racer must stand higher than a candidate point less this.
constexpr float candidate_tolerance = 2.5f;
/// Seconds on a shortcut piece before the racer is put back.
constexpr float shortcut_dwell = 1.0f;
/// Seconds off the course, or too far below the point on a piece, before that counts as a fall.
constexpr float fall_time = 4.0f;
/// Metres below the point, off every piece, that count as a fall at once.
constexpr float off_course_drop = 0.8f;
/// Metres below the point: the first marks a deep drop, the second, after the first, is a fall.
constexpr float deep_drop = 4.0f;
constexpr float deepest_drop = 30.0f;
/// Metres below the water level that count as a fall.
constexpr float water_margin = 0.6f;
/// Seconds without progress after which a bot is put back.
constexpr float stuck_time = 12.0f;
/// Metres above the point at which a racer is put back.
constexpr float put_back_lift = 0.1f;

float height_of(const course::Course& course, std::size_t node) {
    return node < course.route.size() ? course.route[node].position.y : 0.0f;
}

/// The route point that a racer standing on the ground at `p` has got to, if any.
std::optional<std::size_t> candidate_point(const course::Course& course, Vec3 p, std::optional<std::size_t> piece,
                                           std::size_t node, std::size_t best) {
    const auto high_enough = [&](std::optional<std::size_t> k) {
        return k && p.y > height_of(course, *k) - candidate_tolerance;
    };
    const std::optional<std::size_t> ahead = course::advance_node(course, p, node);
    if (!piece) return high_enough(ahead) ? ahead : std::nullopt;
    const std::optional<std::size_t> near = course::node_near(course, p, *piece, node);
    if (high_enough(near)) return high_enough(ahead) ? std::max(*near, *ahead) : *near;
    if (high_enough(ahead)) return ahead;
    const std::optional<std::size_t> on_piece = course::node_on_piece(course, p, *piece);
    if (on_piece && *on_piece + own_piece_reach_back >= best) return on_piece;
    return std::nullopt;
}

/// The piece under a racer on the ground, and the route point that the race takes it to have reached there.
struct Landing {
    std::optional<std::size_t> piece;
    std::optional<std::size_t> reached;
};

Landing landing_at(const course::Course& course, const Racer& racer, Vec3 p) {
    const std::optional<std::size_t> piece = course::piece_under(course, p);
    const std::optional<std::size_t> candidate = candidate_point(course, p, piece, racer.node.value_or(0), racer.best);
    if (candidate && *candidate <= racer.best + reach_margin) return {piece, candidate};
    return {piece, std::nullopt};
}

/// Off every piece and reaching no point, this far below point `n` is a fall at once.
bool too_low_off_course(const course::Course& course, std::size_t n, Vec3 p) {
    return p.y < height_of(course, n) - off_course_drop;
}

std::optional<std::size_t> first_point_on(const course::Course& course, std::size_t piece) {
    for (std::size_t index = 0; index < course.route.size(); ++index)
        if (course.route[index].piece == piece) return index;
    return std::nullopt;
}

std::size_t return_point(const course::Course& course, std::size_t best) {
    std::size_t point = 0;
    for (const std::size_t start : course.section_starts)
        if (start <= best) point = std::max(point, start);
    return point;
}

/// Marks a deep drop below the racer's point, and tells whether it has gone too deep below point `n` or into the
/// water, which are falls wherever the racer is.
bool dropped_out(const course::Course& course, Racer& racer, Vec3 p, std::size_t n) {
    if (racer.node && !racer.progress_flag && p.y < height_of(course, *racer.node) - deep_drop)
        racer.progress_flag = true;
    const bool deep = racer.progress_flag && p.y < height_of(course, n) - deepest_drop;
    return deep || p.y < course.water_level - water_margin;
}

/// Landed off every piece, beside no point that the race would take, and below the racer's point: a fall at once.
bool landed_off_course(const course::Course& course, const Racer& racer, const render::Unit& unit, Vec3 p) {
    if (unit.airborne) return false;
    const Landing landing = landing_at(course, racer, p);
    return !landing.piece && !landing.reached && too_low_off_course(course, racer.node.value_or(0), p);
}

/// Puts a fallen racer back at the start of the furthest section it has reached.
void return_to_section(const course::Course& course, Racer& racer, Transform& transform, render::Unit& unit) {
    const std::size_t back = std::min(return_point(course, racer.best), course.route.size() - 1);
    racer.progress_time = 0.0f;
    put_back(transform, unit, course.route[back].position);
    racer.node = back;
    racer.progress_flag = false;
}

/// Puts a finished racer back on the last point, where it stood when it finished.
void return_to_summit(const course::Course& course, Racer& racer, Transform& transform, render::Unit& unit) {
    const std::size_t last = course.route.size() - 1;
    put_back(transform, unit, course.route[last].position);
    racer.node = last;
    racer.progress_flag = false;
}

} // namespace

void put_back(Transform& transform, render::Unit& unit, Vec3 point) {
    unit.put(transform, point + Vec3(0.0f, put_back_lift, 0.0f));
}

void take_shortcuts(Query<Entity, Racer, render::Unit, Transform, Has<Bot>, Without<online::RemoteRacer>> racers,
                    const course::Course& course, const RaceClock& clock, const GameClock& time, FallStats& fall_stats,
                    Mut<Feed> feed, Local<std::map<Entity, ProgressMemory>> memory) {
    const float dt = time.delta();
    const std::size_t last = course.route.empty() ? 0 : course.route.size() - 1;
    const bool debug = env_is_set("HALVORIA_DEBUG");
    const bool autopilot = autopilot_drives();

    for (auto [entity, racer, unit, transform, is_bot] : racers.in_spawn_order()) {
        const std::size_t n = racer.node.value_or(0);
        ProgressMemory& seen = memory->try_emplace(entity, ProgressMemory{n, racer.falls, 0.0f}).first->second;
        if (racer.falls != seen.seen_falls || n > seen.seen_node)
            seen = {n, racer.falls, 0.0f};
        else
            seen.stall += dt;

        bool stuck = false;
        if ((is_bot || (racer.is_player && autopilot)) && seen.stall > stuck_time && !racer.summit) {
            seen.stall = 0.0f;
            stuck = true;
        }

        const Vec3 p = transform.translation;
        bool ground_cause = false;
        if (!unit.airborne) {
            const auto [piece, reached] = landing_at(course, racer, p);
            if (reached) {
                const std::size_t k = *reached;
                racer.progress_time = 0.0f;
                if (racer.is_player && debug && racer.node != k)
                    logger.info("at node {} ({:.2f},{:.2f},{:.2f}, piece {})", k, p.x, p.y, p.z, course.route[k].piece);
                racer.node = k;
                racer.best = std::max(racer.best, k);
                racer.progress_flag = false;
                racer.pusher.reset();
                if (k == last && !racer.summit) racer.summit = clock.elapsed;
            } else if (piece) {
                const std::optional<std::size_t> first = first_point_on(course, *piece);
                if (first && *first > racer.best + reach_margin) {
                    racer.progress_time += dt;
                    if (racer.progress_time > shortcut_dwell && !racer.summit) {
                        logger.info("shortcut: {} at {:.1f},{:.1f},{:.1f} on piece Some({}), put back to point {} "
                                    "(best {})",
                                    racer.name, p.x, p.y, p.z, *piece, n, racer.best);
                        put_back(transform, unit, course.route[std::min(n, last)].position);
                        racer.progress_time = 0.0f;
                        if (racer.is_player) feed_push(feed.edit(), translate("race-shortcut"), true);
                    }
                } else if (p.y < height_of(course, n) - candidate_tolerance) {
                    racer.progress_time += dt;
                    ground_cause = racer.progress_time > fall_time;
                }
            } else {
                racer.progress_time += dt;
                ground_cause = too_low_off_course(course, n, p) || racer.progress_time > fall_time;
            }
        }

        racer.height = std::max(racer.height, p.y - course.water_level);
        const bool dropped = dropped_out(course, racer, p, n);

        if ((ground_cause || stuck || dropped) && !racer.summit && !course.route.empty()) {
            if (debug && racer.is_player) logger.info("fell from node {} at {:.2f},{:.2f},{:.2f}", n, p.x, p.y, p.z);
            racer.falls += 1;
            fall_stats.counts[n] += 1;
            return_to_section(course, racer, transform, unit);
        }
    }
}

void catch_falls_after_race(Query<Racer, render::Unit, Transform, Without<online::RemoteRacer>> racers,
                            const course::Course& course) {
    if (course.route.empty()) return;
    for (auto [racer, unit, transform] : racers) {
        const Vec3 p = transform.translation;
        if (!landed_off_course(course, racer, unit, p) && !dropped_out(course, racer, p, racer.node.value_or(0)))
            continue;
        // The results are shown over the summit, so one who reached it and then slid off goes back up there rather
        // than to the start of its last section.
        if (racer.summit)
            return_to_summit(course, racer, transform, unit);
        else
            return_to_section(course, racer, transform, unit);
    }
}

} // namespace halvoria::race
