/*
 * Converts a request's level into a course when one can be read, and otherwise lays the course out
 * from a seed several times and picks a result by grade. Both ways first load their models into a
 * `ShapeTable` that is only read afterwards. Loading and laying out share one helper that hands
 * indices to threads; each index writes its own slot of a vector sized beforehand, so the results
 * need no lock. Attempts are judged again in index order once all threads are done, which keeps
 * the choice independent of timing.
 */
#include "course/build_job.hpp"

#include "course/layout/course_traps.hpp"
#include "course/layout/generator.hpp"
#include "course/level_conversion.hpp"
#include "course/model_roles.hpp"
#include "veldra-base/calendar.hpp"
#include "veldra-base/clock.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-base/os/system_info.hpp"
#include "veldra-base/thread.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <thread>
#include <tuple>
#include <utility>

#include <fmt/format.h>

namespace halvoria::course {
namespace {

constexpr Logger logger{"halvoria::course::systems"};

// Grading counts each kind at most once, so the size of this array is also the highest count and
// the one that `good_enough` asks for. The log line in `best_layout` writes that size out as 3.
constexpr std::array set_piece_traps{TrapKind::Pad, TrapKind::Ride, TrapKind::Mount};
constexpr std::size_t full_section_nodes = 4;
/// The share of its planned height that a layout must reach.
constexpr float wanted_share = 0.95f;
/// The distance between the seeds of two attempts.
constexpr std::uint64_t attempt_stride = 40503;
constexpr unsigned most_threads = 8;

// An upper bound: the first good layout ends the search sooner.
std::size_t attempt_limit(const Site& site) {
    return site.section_names.size() >= 6 ? 60 : 16;
}

// The function may be empty, and calling an empty `std::function` throws, hence the test before
// the call.
bool is_cancelled(const BuildInputs& inputs) {
    return inputs.cancelled && inputs.cancelled();
}

/// Half of the processors that the game may use, since it goes on drawing and streaming meanwhile.
unsigned thread_count(const BuildInputs& inputs) {
    // With 12 usable processors this gives 6; a single one gives 0, raised to 1; 32 give 16, cut
    // to 8. A number set by the caller is taken as it is.
    return inputs.threads > 0 ? inputs.threads : std::clamp(os::usable_processors() / 2, 1u, most_threads);
}

/// Hands the indices below `count` out in ascending order, to the calling thread and its helpers, until `work`
/// gives false. Every index that was handed out is finished.
void share_out(std::size_t count, unsigned threads, const std::function<bool(std::size_t)>& work) {
    std::atomic<std::size_t> next = 0;
    const auto take_turns = [&] {
        for (std::size_t index = next++; index < count; index = next++) {
            // Later fetches then give `count` or more and end every thread's loop, while indices
            // fetched before are still worked on.
            if (!work(index)) next = count;
        }
    };
    // Declared after `next` and `take_turns`, which the helpers use by reference: the vector is
    // destroyed first, and a `jthread` joins when destroyed. That join is also what makes all work
    // finished on return.
    std::vector<std::jthread> helpers;
    // The calling thread counts as one, so 3 indices and 8 threads start two helpers, and a single
    // index starts none.
    while (helpers.size() + 1 < std::min<std::size_t>(threads, count))
        helpers.push_back(start_thread("course-build", take_turns));
    take_turns();
}

std::optional<LevelFile> level_of(const BuiltFrom& request, const BuildInputs& inputs) {
    if (request.form == BuiltFrom::Form::Seed) return std::nullopt;
    // A custom level that cannot be read does not fall back on the site's built-in level; the
    // caller goes on to a layout from the seed.
    if (request.form == BuiltFrom::Form::Custom) return level_from_text(inputs.pending_level);

    auto level = level_from_text(builtin_level_text(request.site));
    // With HALVORIA_RELAYOUT set, even a readable level is passed over in favour of the seed.
    if (level && !env_is_set("HALVORIA_RELAYOUT")) return level;
    logger.warn("level file empty or unreadable: laying the course out from its seed");
    return std::nullopt;
}

std::optional<Course> build_from_level(const LevelFile& level, const Site& site, const BuildInputs& inputs) {
    std::vector<std::uint32_t> ids;
    ids.reserve(level.pieces.size());
    for (const PieceFile& piece : level.pieces)
        ids.push_back(piece.fdid);
    ShapeTable shapes = load_course_model(std::move(ids), inputs);
    // A cancelled load leaves null shapes for models that were never tried, so the table must not
    // be used for a conversion.
    if (is_cancelled(inputs)) return std::nullopt;

    auto course = course_from_level(level, std::move(shapes));
    if (course && env_is_set("HALVORIA_RETRAP")) {
        // The right side is worked out before the assignment, so the set pieces are still taken
        // from the old traps that it replaces.
        course->traps = lay_course_traps(*course, set_pieces_of(course->traps), course->sections.size(), inputs.ground,
                                         site, site.seed);
        logger.info("traps laid anew: {}", course->traps.size());
    }
    return course;
}

/// Runs the attempts side by side. All of them up to the first good one are finished; later ones are given up.
std::vector<std::optional<Course>> attempt_layouts(const Site& site, std::uint64_t seed, const BuildInputs& inputs) {
    const ShapeLookup shapes = load_course_model(layout_model_ids(), inputs);
    std::vector<std::optional<Course>> attempts(attempt_limit(site));
    // One flag for each attempt, polled by the thread that runs it while others may set it. A flag
    // is never cleared again.
    std::vector<std::atomic<bool>> needless(attempts.size());
    // The debug lines of two layouts would be impossible to tell apart.
    const unsigned threads = env_is_set("HALVORIA_DEBUG") ? 1 : thread_count(inputs);
    share_out(attempts.size(), threads, [&](std::size_t index) {
        const auto give_up = [&] { return needless[index] || is_cancelled(inputs); };
        // Attempt 0 uses the seed itself; with seed 7, attempt 1 uses 40510 and attempt 2 uses
        // 81013.
        attempts[index] = layout_course(shapes, inputs.ground, site, seed + index * attempt_stride, give_up);
        if (attempts[index] && !grade_layout(*attempts[index]).good_enough()) return true;
        // Only later attempts are marked. If attempt 5 is good while 3 still runs, 6 and up are
        // given up but 3 goes on, since an earlier good one takes precedence. An empty attempt
        // also gets here and ends the handing out in the same way.
        std::fill(needless.begin() + static_cast<std::ptrdiff_t>(index) + 1, needless.end(), true);
        return false;
    });
    return attempts;
}

/// Judges the attempts in their order, so that the choice does not depend on which finished first.
std::optional<Course> best_layout(const Site& site, std::uint64_t seed, const BuildInputs& inputs) {
    std::vector<std::optional<Course>> attempts = attempt_layouts(site, seed, inputs);
    std::size_t best = 0;
    LayoutGrade best_grade;
    for (std::size_t index = 0; index < attempts.size(); ++index) {
        // The loop breaks at the first good attempt, before the slots given up because of it, so
        // an empty slot met here ends the search without a course.
        if (!attempts[index]) return std::nullopt;
        const LayoutGrade grade = grade_layout(*attempts[index]);
        if (index > 0) {
            logger.info("layout attempt {}: {:.0f} yards (wanted {:.0f}), {} of {} sections, {} of 3 set pieces", index,
                        grade.climb, grade.wanted_climb, grade.full_sections, grade.wanted_sections, grade.set_pieces);
        }
        // The first attempt sets the mark for the rest. Later ones must be strictly better, so a
        // tie keeps the earlier attempt.
        if (index == 0 || grade.better_than(best_grade)) {
            best = index;
            best_grade = grade;
        }
        if (best_grade.good_enough()) break;
    }
    return std::move(attempts[best]);
}

} // namespace

std::optional<Course> build_course(const BuiltFrom& request, const BuildInputs& inputs) {
    const Site& site = site_row(request.site);
    if (const auto level = level_of(request, inputs)) {
        // A level that gives no course falls through to the layouts below, just like a missing
        // one.
        if (auto course = build_from_level(*level, site, inputs)) return course;
    }
    // Level and custom requests use the site's fixed seed here, not the one in the request.
    if (request.form != BuiltFrom::Form::Seed) return best_layout(site, site.seed, inputs);

    auto tower = best_layout(site, request.seed, inputs);
    // The week comes from the clock at the time of building, not from the seed.
    if (tower) tower->name = fmt::format("Wochenturm KW {}", iso_week(week_number(unix_seconds())));
    return tower;
}

ShapeTable::ShapeTable(std::vector<std::uint32_t> ids, std::vector<SharedShape> shapes)
    : ids_(std::move(ids)), shapes_(std::move(shapes)) {}

// The binary search relies on ascending ids, and the position found is used for `shapes_` too, so
// both vectors must keep the same order and length.
SharedShape ShapeTable::operator()(std::uint32_t fdid) const {
    const auto found = std::ranges::lower_bound(ids_, fdid);
    return found != ids_.end() && *found == fdid ? shapes_[static_cast<std::size_t>(found - ids_.begin())] : nullptr;
}

ShapeTable load_course_model(std::vector<std::uint32_t> ids, const BuildInputs& inputs) {
    // `unique` removes only neighbouring duplicates, so sorting comes first: 7, 3, 7 becomes 3, 7.
    // The lookup needs the same order.
    std::ranges::sort(ids);
    ids.erase(std::ranges::unique(ids).begin(), ids.end());
    std::vector<SharedShape> shapes(ids.size());
    share_out(ids.size(), thread_count(inputs), [&](std::size_t index) {
        // Stops the handing out; slots not reached stay null and get no warning.
        if (is_cancelled(inputs)) return false;
        shapes[index] = inputs.load_shape(ids[index]);
        if (!shapes[index]) logger.warn("course model {} could not be read", ids[index]);
        return true;
    });
    // `ids` may be moved only now, because the threads read it by reference until `share_out`
    // returns.
    return {std::move(ids), std::move(shapes)};
}

bool LayoutGrade::good_enough() const {
    return high_enough() && full_sections >= wanted_sections && set_pieces == set_piece_traps.size();
}

bool LayoutGrade::better_than(const LayoutGrade& other) const {
    // Compared from left to right: 5 full sections with a low climb beat 4 with a high one. The
    // climb itself decides last and as a whole number, so differences lost in the cast count as a
    // tie.
    const auto rank = [](const LayoutGrade& grade) {
        return std::tuple(grade.full_sections, grade.high_enough(), grade.set_pieces,
                          saturate_cast<std::int32_t>(grade.climb));
    };
    return rank(*this) > rank(other);
}

LayoutGrade grade_layout(const Course& course) {
    const Site& site = site_row(course.site);
    LayoutGrade grade{.climb = course.climb(), .wanted_sections = site.section_names.size()};

    float climbing_sections = 0.0f;
    for (std::size_t index = 0; index < grade.wanted_sections; ++index) {
        // Traverse sections add nothing to the wanted height: of 6 sections with one traverse, 5
        // count.
        if (!site.is_traverse_section(index)) climbing_sections += 1.0f;
    }
    grade.wanted_climb = climbing_sections * section_climb * site.climb_scale * wanted_share;

    for (std::size_t next = 1; next < course.section_starts.size(); ++next) {
        // The gap between neighbouring starts is the length of a section: starts 0, 5, 8, 12 have
        // gaps of 5, 3 and 4, which makes two full sections.
        if (course.section_starts[next] >= course.section_starts[next - 1] + full_section_nodes) ++grade.full_sections;
    }
    for (const TrapKind kind : set_piece_traps) {
        if (std::ranges::count(course.traps, kind, &CourseTrap::kind) > 0) ++grade.set_pieces;
    }
    return grade;
}

} // namespace halvoria::course
