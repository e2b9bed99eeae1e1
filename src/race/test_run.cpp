/*
 * Gathers statistics per route point from the run of a single player racer and turns them into a
 * Markdown report. While racing, run_test_run reads the racer each frame and hands a RunFrame to
 * record_frame, which updates the shared VerifyLog. After it, write_test_report renders that log
 * to the path named by the environment variable, at intervals during the run and once more at its
 * end, and then asks the app to exit. The log's points match the route index by index, so
 * begin_run must size them before the first frame is recorded.
 */
#include "race/test_run.hpp"

#include "base/phase.hpp"
#include "base/race_choice.hpp"
#include "base/race_clock.hpp"
#include "base/racer.hpp"
#include "combat/abilities.hpp"
#include "combat/traps.hpp"
#include "course/site.hpp"
#include "course/trap.hpp"
#include "race/heroes.hpp"
#include "race/race_plugin.hpp"
#include "veldra-base/coordinates.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/files.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/time_text.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-render/actors/units/unit.hpp"

#include <algorithm>
#include <iterator>
#include <numeric>

#include <fmt/format.h>

namespace halvoria::course {
namespace {

constexpr Logger logger{"halvoria::verify"};

/// Slower than this over the ground, a racer stands.
constexpr float moving_speed = 0.3f;
/// A fall has ended once the racer stands again this long after it.
constexpr float landing_delay = 0.3f;

/// Real seconds between two interim reports, and the race time after which a run counts as over.
constexpr float report_interval = 5.0f;
constexpr float longest_run = 3600.0f;

/// Problem spots: what a fall, and each further jump at one point, weigh against seconds lost there.
constexpr float fall_weight = 20.0f;
constexpr float jump_weight = 2.0f;
// Seconds at a point that cost nothing in the score.
constexpr float fair_time_there = 3.0f;
constexpr float problem_score = 2.0f;
constexpr std::size_t most_problem_spots = 30;

std::string time_text(float seconds) {
    return race_time_text(seconds);
}

std::string place_text(Vec3 engine) {
    const Vec3 wow = engine_to_wow(engine);
    return fmt::format("{:.1f}, {:.1f}, {:.1f}", wow.x, wow.y, wow.z);
}

// Height above the course's water level. The point must lie within the route.
float height_of(const Course& course, std::size_t point) {
    return course.route[point].position.y - course.water_level;
}

// One fall, 5 s at the point and 3 jumps give 20 + (5 - 3) + 2 × 2 = 26. The first jump is free,
// and raising the count to at least 1 keeps the unsigned subtraction from wrapping at zero jumps.
float score_of(const PointStats& point) {
    return static_cast<float>(point.falls) * fall_weight + point.hanging +
           std::max(point.time_there - fair_time_there, 0.0f) +
           jump_weight * static_cast<float>(std::max(point.jumps, 1u) - 1);
}

// Section numbers count from 1, and 0 shares the first name. A number beyond the list, or a course
// without sections, gives "Start".
std::string section_name(const Course& course, std::size_t point) {
    const std::size_t section = course.route[point].section;
    const std::size_t index = section == 0 ? 0 : section - 1;
    return index < course.sections.size() ? course.sections[index] : std::string("Start");
}

// The walk flag is taken from the point being left. The second length is the height difference,
// negative when the next point lies lower.
std::string next_move(const Course& course, std::size_t point) {
    if (point + 1 >= course.route.size()) return "Ziel";
    const RouteNode& here = course.route[point];
    const RouteNode& next = course.route[point + 1];
    return fmt::format("{} {:.1f} m weit, {:.1f} m", here.walk ? "gehen" : "Sprung",
                       horizontal_distance(here.position, next.position), next.position.y - here.position.y);
}

// A summit time takes precedence over everything else, then come the wording for a run in progress
// and the one for a failed run. The route must not be empty, or size() - 1 would wrap; test_report
// checks this before the call.
std::string result_line(const Course& course, const VerifyLog& log, const ReportContext& context) {
    if (log.peak_time) return fmt::format("Gipfel erreicht in {}", time_text(*log.peak_time));
    const std::size_t last = course.route.size() - 1;
    const float reached = height_of(course, std::min<std::size_t>(log.best_point, last));
    if (!context.finished) {
        return fmt::format("läuft: Punkt {} von {} ({:.0f} m) nach {}", log.best_point, last, reached,
                           time_text(context.time));
    }
    return fmt::format("NICHT geschafft: höchster Punkt {} von {} ({:.0f} von {:.0f} m) nach {}", log.best_point, last,
                       reached, course.end.y - course.water_level, time_text(context.time));
}

// Hanging time is summed from the hang records, which include the seconds before a hang was
// recognised. It can therefore exceed the sum of the hanging times per point.
void append_totals(std::string& text, const VerifyLog& log) {
    float hanging = 0.0f;
    for (const HangRecord& hang : log.hangs)
        hanging += hang.duration;
    float standing = 0.0f;
    std::uint32_t jumps = 0;
    for (const PointStats& point : log.points) {
        standing += point.standing;
        jumps += point.jumps;
    }
    fmt::format_to(std::back_inserter(text),
                   "**Stürze:** {} · **Hänger** (über {:.0f} s ohne Fortschritt): {} ({:.0f} s) · **Stehzeit "
                   "gesamt:** {:.0f} s · **Sprünge:** {}\n\n",
                   log.falls.size(), hang_seconds, log.hangs.size(), std::max(hanging, 0.0f), standing, jumps);
}

void append_problem_spots(std::string& text, const Course& course, const VerifyLog& log) {
    text += "## Problemstellen\n\n";
    const auto spots = problem_spots(log.points);
    if (spots.empty()) {
        text += "Keine.\n\n";
        return;
    }
    text += "| Punkt | Abschnitt | Zeit dort | davon gestanden | Sprünge | Stürze | gehangen | nächster Zug | Teil "
            "(FDID) | "
            "Position (WoW) |\n|---|---|---|---|---|---|---|---|---|---|\n";
    for (const auto& [point, score] : spots) {
        // The same index is used for the log and the route, so the course must be the one the log
        // was sized for.
        const PointStats& stats = log.points[point];
        const RouteNode& node = course.route[point];
        fmt::format_to(
            std::back_inserter(text), "| {} | {} | {:.1f} s | {:.1f} s | {} | {} | {:.1f} s | {} | {} | {} |\n", point,
            section_name(course, point), stats.time_there, stats.standing, stats.jumps, stats.falls, stats.hanging,
            next_move(course, point), course.pieces[node.piece].fdid, place_text(node.position));
    }
    text += "\n";
}

void append_falls_and_hangs(std::string& text, const VerifyLog& log) {
    text += "## Stürze\n\n";
    if (log.falls.empty()) text += "Keine.\n\n";
    for (const FallRecord& fall : log.falls) {
        // A fall has no landing until record_frame has seen the racer back on its feet, so an
        // interim report may show it as still in the air.
        const std::string landing =
            fall.landed ? fmt::format("wieder bei Punkt {} ({})", fall.landed->first, place_text(fall.landed->second))
                        : std::string("(noch in der Luft)");
        fmt::format_to(std::back_inserter(text), "- {} von Punkt {} ({}) – {}\n", time_text(fall.time), fall.point,
                       place_text(fall.position), landing);
    }
    text += "\n## Hänger\n\n";
    if (log.hangs.empty()) text += "Keine.\n\n";
    for (const HangRecord& hang : log.hangs) {
        fmt::format_to(std::back_inserter(text), "- ab {} bei Punkt {}: {:.1f} s ({}){}\n", time_text(hang.start),
                       hang.point, hang.duration, place_text(hang.position), hang.open ? " – hängt noch" : "");
    }
}

// Fire and Float traps are named by the site's theme, the others by their general title. The theme
// pointer is followed without a check, so a site needs one.
std::string trap_name(const Course& course, TrapKind kind) {
    const Theme& theme = *site_row(course.site).theme;
    if (kind == TrapKind::Fire) return std::string(theme.fire_name);
    if (kind == TrapKind::Float) return std::string(theme.float_name);
    return std::string(names_of(kind).title);
}

void append_traps(std::string& text, const Course& course, const ReportContext& context) {
    text += "\n## Fallen\n\n";
    if (course.traps.empty()) {
        text += "Keine auf dieser Strecke.\n";
        return;
    }
    text += "| Falle | Anzahl | Treffer |\n|---|---|---|\n";
    // Each kind gets a row, even with a count of zero. Hits are matched by position, so trap_hits
    // must follow the order of trap_kinds; a missing entry counts as 0.
    for (std::size_t index = 0; index < trap_kinds.size(); ++index) {
        const TrapKind kind = trap_kinds[index].kind;
        const auto count = std::ranges::count(course.traps, kind, &CourseTrap::kind);
        const std::uint32_t hits = index < context.trap_hits.size() ? context.trap_hits[index] : 0;
        fmt::format_to(std::back_inserter(text), "| {} | {} | {} |\n", trap_name(course, kind), count, hits);
    }
}

void append_abilities(std::string& text, const ReportContext& context) {
    text += "\n## Fähigkeiten (alle Teilnehmer)\n\n";
    if (context.abilities.empty()) {
        text += "Keine eingesetzt.\n";
        return;
    }
    text += "| Fähigkeit | Einsätze | Gegner erreicht |\n|---|---|---|\n";
    for (const auto& [name, uses, reached] : context.abilities)
        fmt::format_to(std::back_inserter(text), "| {} | {} | {} |\n", name, uses, reached);
}

// Rows follow the route, not the order in which points were reached, and points never reached are
// left out.
void append_course_of_run(std::string& text, const VerifyLog& log) {
    text += "\n## Verlauf\n\n| Punkt | erreicht | Zeit dort | gestanden | Sprünge |\n|---|---|---|---|---|\n";
    for (std::size_t point = 0; point < log.points.size(); ++point) {
        const PointStats& stats = log.points[point];
        if (!stats.reached) continue;
        fmt::format_to(std::back_inserter(text), "| {} | {} | {:.1f} s | {:.1f} s | {} |\n", point,
                       time_text(stats.first_reached), stats.time_there, stats.standing, stats.jumps);
    }
}

using PlayerRacers = Query<const race::Racer, const Transform, const render::Unit, With<race::PlayerRacer>>;

void run_test_run(const race::RaceClock& clock, const Course& course, const GameClock& game_clock, PlayerRacers players,
                  VerifyLog& log, combat::TrapLog* traps, combat::AbilityLog* abilities) {
    if (!env_is_set("HALVORIA_VERIFY")) return;
    // Recording waits until the countdown has run out, so standing at the start before that does
    // not count as lost time.
    if (clock.countdown && *clock.countdown > 0.0f) return;
    // The log describes one racer, so nothing is recorded unless there is exactly one player
    // racer.
    if (players.count() != 1 || course.route.empty()) return;
    const auto [racer, place, unit] = *players.first();

    // A fresh log has no points, so the first recorded frame always starts a run. The trap and
    // ability logs are emptied along with it, so that their counts cover the same run.
    if (log.points.size() != course.route.size()) {
        begin_run(log, course.route.size(), clock.elapsed);
        if (traps) *traps = {};
        if (abilities) *abilities = {};
    }
    record_frame(log, {.time = clock.elapsed,
                       .step = game_clock.delta(),
                       .node = racer.node,
                       .best = racer.best,
                       .falls = racer.falls,
                       .summit = racer.summit,
                       .position = place.translation,
                       .airborne = unit.airborne,
                       .falling = unit.airborne && !unit.jumping});
}

// Later visits, for example after a fall, do not change the time of the first one.
void reach(PointStats& point, float time) {
    if (point.reached) return;
    point.reached = true;
    point.first_reached = time;
}

// Copies what the report needs into plain values. Pointers that are null leave their defaults:
// time 0, an empty mode and hero, no hits and no abilities.
ReportContext report_context(const race::RaceClock* clock, const Phase phase, const RaceChoice* choice,
                             const combat::TrapLog* traps, const combat::AbilityLog* abilities) {
    ReportContext context{.time = clock ? clock->elapsed : 0.0f};
    // A run also ends by time, so a racer that never gets to the results still yields a final
    // report after 3600 race seconds.
    context.finished = phase == Phase::Results || context.time > longest_run;
    if (choice) {
        context.mode = std::string(enum_name(choice->mode));
        // The remainder keeps the index inside the hero table.
        context.hero = std::string(race::heroes[choice->hero % race::heroes.size()].name);
    }
    for (const TrapKindNames& kind : trap_kinds) {
        const auto hits = [&]() -> std::uint32_t {
            if (!traps) return 0;
            const auto found = traps->hits.find(kind.kind);
            return found == traps->hits.end() ? 0 : found->second;
        };
        // One entry is pushed for each kind, including 0 for a kind without hits, which keeps the
        // positions aligned for append_traps.
        context.trap_hits.push_back(hits());
    }
    if (abilities) {
        for (const auto& [name, use] : abilities->uses)
            context.abilities.emplace_back(name, use.uses, use.hits);
    }
    return context;
}

// Kept between frames by the system itself, so the final report and the exit request happen once.
struct ReportDone {
    bool done = false;
};

void write_test_report(const Course* course, VerifyLog& log, const State<Phase>& phase, const race::RaceClock* clock,
                       const RealClock& real_clock, const RaceChoice* choice, const combat::TrapLog* traps,
                       const combat::AbilityLog* abilities, Commands commands, Local<ReportDone> state) {
    const auto path = env_text("HALVORIA_VERIFY");
    // Without a recorded point there is nothing to report, so phases before the race write no
    // file.
    if (!path || !course || state->done || log.points.empty()) return;
    const ReportContext context = report_context(clock, phase.get(), choice, traps, abilities);
    const float now = static_cast<float>(real_clock.elapsed());
    // Only interim reports wait for the interval, measured in real seconds. A finished run is
    // written at once.
    if (!context.finished && now - log.last_report < report_interval) return;
    // Set before the write, so a failed interim report is tried again only after the next
    // interval.
    log.last_report = now;

    if (const auto written = replace_file(path_from_text(*path), test_report(*course, log, context)); !written)
        logger.warn("test run report: {}", written.error().message());
    if (!context.finished) return;
    state->done = true;
    logger.info("test run done: {}", *path);
    commands.send(AppExit{0});
}

} // namespace

// The last report time survives the reset because it counts real seconds, not race time. Progress
// starts at the given time, so seconds before the run cannot count towards a hang.
void begin_run(VerifyLog& log, std::size_t points, float time) {
    log = VerifyLog{.points = std::vector<PointStats>(points), .progress_time = time, .last_report = log.last_report};
}

// Needs a log with at least one point, since size() - 1 would wrap on an empty one. The steps
// depend on their order: several compare this frame with values from the last one before
// overwriting them.
void record_frame(VerifyLog& log, const RunFrame& frame) {
    // A frame without a node counts for point 0, and a node beyond the log for its last point.
    const std::size_t point = std::min(frame.node.value_or(0), log.points.size() - 1);
    const float step = frame.step;
    const float time = frame.time;
    // Up there the racer waits for the others, up to the race's longest wait: that is no time lost on the course, and
    // no hang. The summit's own point may come a frame after the summit time, and is still reached.
    if (log.peak_time) {
        reach(log.points[point], time);
        return;
    }

    bool moving = frame.airborne;
    if (log.moved_from) {
        // The lower bound on the step avoids a division by zero in a frame without game time.
        // Moving 0.01 m in 0.02 s is 0.5 m/s and counts as moving; 0.004 m is 0.2 m/s and counts
        // as standing.
        const float speed = horizontal_distance(*log.moved_from, frame.position) / std::max(step, 0.0001f);
        moving = moving || speed >= moving_speed;
    }
    log.moved_from = frame.position;

    PointStats& stats = log.points[point];
    reach(stats, time);
    stats.time_there += step;
    if (!moving) stats.standing += step;
    // Counts only the frame of take-off, so a long jump is one jump. Leaving the ground without
    // jumping is excluded by the falling flag.
    if (moving && frame.airborne && !log.was_airborne && !frame.falling) ++stats.jumps;
    log.was_airborne = frame.airborne;

    // Compares with the racer's running fall counter, so one fall is recorded once however many
    // frames it lasts.
    if (frame.falls > log.seen_falls) {
        log.seen_falls = frame.falls;
        // Charged to the point and position of the previous frame, because by now the racer may
        // already be elsewhere. This is why log.last is updated only after this block.
        const std::size_t from = log.last ? log.last->first : point;
        const Vec3 where = log.last ? log.last->second : frame.position;
        ++log.points[from].falls;
        log.falls.push_back({.point = from, .time = time, .position = where});
    }
    log.last = std::pair(point, frame.position);

    if (!frame.airborne && !frame.falling && !log.falls.empty()) {
        FallRecord& fall = log.falls.back();
        // The delay keeps a grounded frame right at the fall from passing as the landing. Only the
        // newest fall can still receive one.
        if (!fall.landed && time - fall.time > landing_delay) {
            fall.landed = std::pair(point, frame.position);
            // Progress restarts from the landing. After a drop from point 40 to 12, reaching 13
            // must count as progress; otherwise the whole climb back to 40 would turn into a hang.
            log.progress_point = point;
            log.progress_time = time;
        }
    }
    log.best_point = std::max<std::uint64_t>(log.best_point, frame.best);

    // A new hang is added only when none is open, so only the last record can be.
    HangRecord* open = !log.hangs.empty() && log.hangs.back().open ? &log.hangs.back() : nullptr;
    // Progress means a higher point than the last progress point. Moving about or going back does
    // not stop the hang timer.
    if (point > log.progress_point) {
        log.progress_point = point;
        log.progress_time = time;
        if (open) open->open = false;
    } else if (time - log.progress_time > hang_seconds) {
        if (!open) {
            // The hang is dated back to the last progress. With progress at 60 s and this frame at
            // 65.02 s, it starts at 60 with a duration of 5.02 s.
            log.hangs.push_back({point, log.progress_time, frame.position, time - log.progress_time, true});
        } else {
            open->duration = time - open->start;
        }
        // Adds only the frames past the limit, so a point's hanging time leaves out the first five
        // seconds.
        stats.hanging += step;
    }
    // Comes last so that the summit frame itself is still recorded in full. From the next frame
    // on, the early return above applies.
    if (!log.peak_time && frame.summit) log.peak_time = frame.summit;
}

std::vector<std::pair<std::size_t, float>> problem_spots(const std::vector<PointStats>& points) {
    std::vector<std::pair<std::size_t, float>> spots;
    for (std::size_t index = 0; index < points.size(); ++index) {
        const float score = score_of(points[index]);
        // Two jumps alone score exactly 2 and are not listed; three score 4 and are.
        if (score > problem_score) spots.emplace_back(index, score);
    }
    // A stable sort keeps points with equal scores in route order. Cutting the list after sorting
    // drops the mildest ones.
    std::ranges::stable_sort(spots, std::greater{}, &std::pair<std::size_t, float>::second);
    if (spots.size() > most_problem_spots) spots.resize(most_problem_spots);
    return spots;
}

std::string test_report(const Course& course, const VerifyLog& log, const ReportContext& context) {
    std::string text = fmt::format("# Prüflauf: {} · {} · {}\n\n", course.name, context.mode, context.hero);
    // The two spaces before the line break are a Markdown hard break, which puts the totals on
    // their own line.
    if (!course.route.empty())
        fmt::format_to(std::back_inserter(text), "**Ergebnis:** {}  \n", result_line(course, log, context));
    append_totals(text, log);
    append_problem_spots(text, course, log);
    append_falls_and_hangs(text, log);
    append_traps(text, course, context);
    append_abilities(text, context);
    append_course_of_run(text, log);
    return text;
}

void VerifyPlugin::build(App& app) {
    app.init_resource<VerifyLog>();
    app.add(Update, group(run_test_run).after(race::RaceSet::Act).run_if(in_state(Phase::Racing)));
    // Has no phase condition, because the final report is due in the results phase. Running after
    // the recording lets it include the current frame.
    app.add(Update, group(write_test_report).after(run_test_run));
}

} // namespace halvoria::course
