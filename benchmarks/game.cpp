#include "figure.hpp"
#include "game_run.hpp"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>

// The game itself on the stand-in, hidden, on whatever graphics device the machine has: its start, a race drawn and
// the same race stepped without drawing, and a walk through all sites.

namespace {

using namespace bench;

constexpr std::uint8_t low_quality = 0;
/// Of the drawn race's picture.
constexpr double picture_pixels = 1600.0 * 900;
/// Seconds of racing that are measured, after the countdown; the run ends a little later.
constexpr double measured_race_seconds = 60.0;
/// Of every drawn race, which would otherwise take its seed from the clock: each run meets the same rivals, on the same
/// heroes, making the same choices, and so has much the same in view.
constexpr std::string_view drawn_race_seed = "1";
constexpr double race_step_seconds = 1.0 / 60;
/// Seconds on each site of the walk: long enough for the site to stream in and the models of the one before, idle
/// for 20 seconds, to be forgotten.
constexpr int seconds_per_site = 32;
constexpr std::size_t site_count = 6;
/// The counts on the first site are compared after the first round, when every site has been visited, and after two
/// rounds more: twelve more changes of site.
constexpr std::size_t first_round = 1;
constexpr std::size_t last_round = 3;
/// More entities than this gone in one frame: a frame that lets a site go, or a part of it.
constexpr std::size_t released_entities = 200;

/// The log line of `HALVORIA_COUNTS` once every piece of the standing course has its model.
constexpr std::string_view course_built = "halvoria::dev: course ";

void note_load(std::string_view what) {
    fmt::print("  ({} {})\n", what, machine_load());
    std::fflush(stdout);
}

std::string shot_path(std::string_view name) {
    return (game_home() / fmt::format("{}.png", name)).string();
}

/// Ends a run once the phase has lasted `seconds`, by the picture that is then taken.
Switches shot_at(std::string_view phase, double seconds, std::string_view name) {
    return {{"HALVORIA_SHOT", shot_path(name)},
            {"HALVORIA_SHOT_PHASE", std::string(phase)},
            {"HALVORIA_SHOT_AT", fmt::format("{}", seconds)}};
}

Switches joined(Switches first, const Switches& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

/// A start into the title menu that begins a race as soon as the menu's course is built.
GameRun start_once() {
    return run_game("start",
                    joined({{"HALVORIA_AUTOSTART", "1"}, {"HALVORIA_AUTOPILOT", "1"}, {"HALVORIA_COUNTS", "1"}},
                           shot_at("Countdown", 0, "start")));
}

/// The first line holding `text` from line `from` on.
std::optional<std::size_t> line_with(const GameRun& run, std::string_view text, std::size_t from) {
    for (std::size_t index = from; index < run.log.size(); ++index) {
        if (run.log[index].find(text) != std::string::npos) return index;
    }
    return std::nullopt;
}

/// The steps of a start to the title menu, for telling what the rules make it wait for from the rest. Before the
/// title shows, the loading screen waits for readiness and meshes to hold still 1.5 s; on a first start it also waits
/// for the title clips, each filmed in 11.4 s of a bot race once its course has stood still 2 s.
void print_start_steps(const GameRun& run) {
    const double title = run.seconds_to("phase: Title").value_or(NAN);
    std::string takes;
    double filming = 0.0;
    double last_take = 0.0;
    // Lines are walked by number: two lines of one take may carry the same time.
    for (std::size_t line = 0;;) {
        const auto begun = line_with(run, "title clips: filming ", line);
        if (!begun || run.log_seconds[*begun] > title) break;
        const auto ended = line_with(run, " filmed, ", *begun + 1);
        if (!ended) break;
        const double from = run.log_seconds[*begun];
        last_take = run.log_seconds[*ended];
        filming += last_take - from;
        takes += fmt::format("{}{:.1f}-{:.1f}", takes.empty() ? "" : ", ", from, last_take);
        line = *ended + 1;
    }
    if (!takes.empty())
        fmt::print("    (takes of the title clips at {} s: {:.1f} s of filming, {:.1f} s besides)\n", takes, filming,
                   title - filming);
    // The course that the title menu stands on is the last one built before it.
    double built = NAN;
    for (std::size_t line = 0;;) {
        const auto next = line_with(run, "halvoria::dev: course ", line);
        if (!next || run.log_seconds[*next] > title) break;
        built = run.log_seconds[*next];
        line = *next + 1;
    }
    const bool after_take = last_take > built;
    fmt::print("    (loading screen at {:.2f} s, its course's models answered at {:.2f} s, {:.2f} s from the {} to "
               "the title)\n",
               run.seconds_to("phase: Loading").value_or(NAN), built, title - (after_take ? last_take : built),
               after_take ? "last take" : "models");
}

/// The first run films the title clips and fills the caches, which every later run finds.
void warm_caches() {
    static const bool warmed = [] {
        const GameRun cold = start_once();
        fmt::print(
            "  first start, cold caches: the menu's course built after {:.1f} s, the title menu after {:.1f} s\n",
            cold.seconds_to(course_built).value_or(NAN), cold.seconds_to("phase: Title").value_or(NAN));
        print_start_steps(cold);
        return true;
    }();
    (void)warmed;
}

std::vector<double> busy_times(const std::vector<FrameLine>& frames) {
    std::vector<double> times;
    std::ranges::transform(frames, std::back_inserter(times), &FrameLine::busy_ms);
    return times;
}

/// The racing frames within the first `seconds` after the countdown.
std::vector<FrameLine> first_racing_seconds(const GameRun& run, double seconds) {
    std::vector<FrameLine> frames;
    double elapsed = 0.0;
    for (const FrameLine& frame : run.frames_in("Racing")) {
        elapsed += frame.frame_ms / 1000;
        if (elapsed > seconds) break;
        frames.push_back(frame);
    }
    return frames;
}

double racers_of(const GameRun& run) {
    const auto lines = run.lines_with("halvoria::diag: race: ");
    if (lines.empty()) return 0;
    const std::string& line = lines.front();
    const auto at = line.find(" racers [");
    const auto from = line.rfind(", ", at);
    if (at == std::string::npos || from == std::string::npos) return 0;
    return std::stod(line.substr(from + 2, at - from - 2));
}

/// The most memory that the counts lines of the race show the process to hold, in MiB. The process's own peak may
/// lie before the race, in the loading screen.
double race_memory_of(const GameRun& run) {
    double most = 0.0;
    bool racing = false;
    for (const std::string& line : run.log) {
        if (line.find("phase: ") != std::string::npos) racing = line.find("phase: Racing") != std::string::npos;
        if (racing && line.find("counts: ") != std::string::npos)
            most = std::max(most, number_after(line, "MiB, memory ").value_or(0.0));
    }
    return most;
}

/// The process's own peak, loading included, by the last counts line.
double peak_memory_of(const GameRun& run) {
    const auto counts = run.lines_with("counts: ");
    return counts.empty() ? NAN : number_after(counts.back(), "MiB, peak ").value_or(NAN);
}

void measure_start() {
    warm_caches();
    const GameRun warm = start_once();
    at_most("start until the menu's course is built, warm caches", warm.seconds_to(course_built).value_or(NAN), 6, "s");
    fmt::print("  (the loading screen gave way to the title menu after {:.1f} s)\n",
               warm.seconds_to("phase: Title").value_or(NAN));
    print_start_steps(warm);
    note_load("start");
}

const Switches wettkampf_of_six{
    {"HALVORIA_MODE", "Wettkampf"}, {"HALVORIA_AUTOSTART", "1"}, {"HALVORIA_AUTOPILOT", "1"}, {"HALVORIA_COUNTS", "1"}};

/// The median of each pass's device time, and of the frame's counts.
void print_frame_profile(const std::vector<FrameLine>& frames) {
    const auto median_of = [&](auto figure) {
        std::vector<double> figures;
        std::ranges::transform(frames, std::back_inserter(figures), figure);
        return quantile(figures, 0.5);
    };
    fmt::print("  (median per frame: {:.0f} draws of {:.0f} triangles, {:.0f} pipelines and {:.0f} descriptor sets "
               "bound, {:.0f} sets written; device {:.1f} ms",
               median_of(&FrameLine::draws), median_of(&FrameLine::triangles), median_of(&FrameLine::pipeline_binds),
               median_of(&FrameLine::descriptor_binds), median_of(&FrameLine::descriptor_writes),
               median_of(&FrameLine::gpu_ms));
    using Figures = std::vector<std::pair<std::string, double>>;
    const auto print_medians = [&](Figures FrameLine::* figures, auto print) {
        std::vector<std::string> names;
        for (const FrameLine& frame : frames) {
            for (const auto& figure : frame.*figures) {
                if (std::ranges::count(names, figure.first) == 0) names.push_back(figure.first);
            }
        }
        for (const std::string& name : names) {
            print(name, median_of([&](const FrameLine& frame) {
                      const auto found = std::ranges::find(frame.*figures, name, &Figures::value_type::first);
                      return found == (frame.*figures).end() ? 0.0 : found->second;
                  }));
        }
    };
    print_medians(&FrameLine::gpu_passes,
                  [](const std::string& pass, double ms) { fmt::print(", {} {:.1f}", pass, ms); });
    fmt::print(")\n");
    // In whole pictures: what each material's shader has shaded, overdraw included.
    fmt::print("  (median per frame of the samples past the depth test, in pictures:");
    print_medians(&FrameLine::fragments, [](const std::string& shader, double samples) {
        fmt::print(" {} {:.2f}", shader, samples / picture_pixels);
    });
    fmt::print(")\n");
    // A software device counts every block of 4x4 that a triangle touches, the early depth test's rejects included.
    fmt::print("  (median per frame of the fragment shaders' invocations, in pictures:");
    print_medians(&FrameLine::invocations, [](const std::string& shader, double invocations) {
        fmt::print(" {} {:.2f}", shader, invocations / picture_pixels);
    });
    fmt::print(")\n");
    if (std::ranges::all_of(frames, [](const FrameLine& frame) { return frame.kept.empty(); })) return;
    fmt::print("  (median per frame of the opaque samples that the picture keeps, in pictures:");
    print_medians(&FrameLine::kept, [](const std::string& shader, double samples) {
        fmt::print(" {} {:.2f}", shader, samples / picture_pixels);
    });
    fmt::print(")\n");
}

void measure_drawn_race() {
    const DrawnRace race = drawn_race("race");
    at_least("racers in the Wettkampf", race.racers, 6, "");
    if (race.frames.empty()) {
        fmt::print("  the race did not get under way (exit status {})\n", race.exit_code);
        return;
    }
    at_least("a Wettkampf of six at 1600x900, low quality, drawn", race.frames_per_second, 30, "frames/s");
    at_most("main-thread time of such a frame, rasterising aside, median", race.busy_median_ms, 2, "ms");
    at_most("main-thread time of such a frame, worst after the countdown", race.busy_worst_ms, 8, "ms");
    at_most("peak memory in that race", race.memory_mib, 700, "MiB");
    fmt::print("  (the process's peak, loading included: {:.0f} MiB)\n", race.peak_mib);
    note_load("drawn race");
    const DrawnRace timed = drawn_race("race-passes", {}, true);
    fmt::print("  (the same race with each pass timed on the device: {:.2f} frames/s)\n", timed.frames_per_second);
    print_frame_profile(timed.frames);
    note_load("timed race");
}

void measure_stepped_race() {
    const SteppedRace race = stepped_race("stepped");
    if (race.race_seconds == 0) {
        fmt::print("  the race did not get under way (exit status {})\n", race.exit_code);
        return;
    }
    at_least("the same race stepped, drawing off, race seconds per real second", race.speed, 50, "x");
    fmt::print("  ({:.0f} race seconds{})\n", race.race_seconds, race.finished ? "" : ", cut off before the results");
    at_most("peak memory in that race", race.memory_mib, 700, "MiB");
    note_load("stepped race");
}

/// The counts line last written before the walk moved on from the `visit`-th arrival, from 0, at its first site.
std::optional<std::string> counts_on_first_site(const GameRun& run, std::size_t visit) {
    std::size_t moves = 0;
    std::optional<std::string> last;
    for (const std::string& line : run.log) {
        if (line.find("counts: ") != std::string::npos) last = line;
        if (line.find("site tour: to ") == std::string::npos) continue;
        if (moves == visit * site_count) return last;
        ++moves;
    }
    return std::nullopt;
}

void compare_counts(const std::string& first, const std::string& last) {
    for (const std::string_view figure :
         {"entities", "meshes", "images", "buffers", "materials", "models cached", "pipelines"}) {
        const auto before = [&](const std::string& line) {
            const auto at = line.find(fmt::format(" {}", figure));
            const auto from = line.rfind(' ', at - 1);
            return std::stod(line.substr(from + 1, at - from - 1));
        };
        at_most(
            fmt::format("{} on the first site after two more rounds (after the first: {:g})", figure, before(first)),
            before(last), before(first), "");
    }
    at_most("GPU memory used there after two more rounds", number_after(last, "GPU ").value_or(NAN),
            number_after(first, "GPU ").value_or(NAN), "MiB");
}

void measure_site_walk() {
    warm_caches();
    const GameRun run = run_game("sites",
                                 joined({{"HALVORIA_SITE_TOUR", fmt::format("{}", seconds_per_site)},
                                         {"HALVORIA_COUNTS", "2"},
                                         {"HALVORIA_SHOT_SIZE", "1600 900"}},
                                        shot_at("Title", seconds_per_site * (site_count * last_round + 1.5), "walk")),
                                 {.quality = low_quality});
    // The frames of the title menu once the walk has begun: the first site streams in during the loading screen.
    std::vector<FrameLine> walk = run.frames_in("Title");
    std::vector<double> streaming, releasing, streaming_cpu, releasing_cpu;
    for (std::size_t index = 1; index < walk.size(); ++index) {
        const FrameLine& frame = walk[index];
        const FrameLine* next = index + 1 < walk.size() ? &walk[index + 1] : nullptr;
        if (walk[index - 1].entities > frame.entities + released_entities) {
            releasing.push_back(std::max(frame.busy_ms, next ? next->busy_ms : 0.0));
            releasing_cpu.push_back(std::max(frame.main_cpu_ms, next ? next->main_cpu_ms : 0.0));
        } else if (frame.waiting > 0) {
            streaming.push_back(frame.busy_ms);
            streaming_cpu.push_back(frame.main_cpu_ms);
        }
    }
    // The wall time counts what the machine's other work pre-empted; the processor time of the thread does not.
    const auto print_cpu = [](const std::vector<double>& times) {
        if (std::ranges::any_of(times, [](double time) { return std::isnan(time); })) return;
        fmt::print(
            "  (the main thread's own processor time: worst {:.1f} ms, median {:.1f} ms, 90 % within {:.1f} ms)\n",
            quantile(times, 1.0), quantile(times, 0.5), quantile(times, 0.9));
    };
    if (!streaming.empty()) {
        at_most("slowest main-thread frame while a site streams in, drawing aside", quantile(streaming, 1.0), 16, "ms");
        fmt::print("  ({} such frames: median {:.1f} ms, 90 % within {:.1f} ms)\n", streaming.size(),
                   quantile(streaming, 0.5), quantile(streaming, 0.9));
        // What the slowest frame did not spend on the processor, it waited for, or stood pre-empted.
        const double slowest_cpu =
            streaming_cpu[static_cast<std::size_t>(std::ranges::max_element(streaming) - streaming.begin())];
        if (!std::isnan(slowest_cpu))
            fmt::print("  (the slowest of them: {:.1f} ms of the main thread's own processor time)\n", slowest_cpu);
        print_cpu(streaming_cpu);
    }
    if (!releasing.empty()) {
        at_most(fmt::format("slowest frame that lets a site or a part of it go ({} of them)", releasing.size()),
                quantile(releasing, 1.0), 16, "ms");
        fmt::print("  (median {:.1f} ms)\n", quantile(releasing, 0.5));
        print_cpu(releasing_cpu);
    }
    const auto first = counts_on_first_site(run, first_round);
    const auto last = counts_on_first_site(run, last_round);
    if (!first || !last) {
        fmt::print("  the walk did not come round (exit status {})\n", run.exit_code);
        return;
    }
    compare_counts(*first, *last);
    for (std::size_t round = first_round; round <= last_round; ++round) {
        if (const auto counts = counts_on_first_site(run, round))
            fmt::print("  (round {}: {})\n", round, counts->substr(counts->find("counts: ")));
    }
    note_load("site walk");
}

const Subject start{"game-start", measure_start};
const Subject drawn{"game-race", measure_drawn_race};
const Subject stepped{"game-stepped", measure_stepped_race};
const Subject site_walk{"game-sites", measure_site_walk};

} // namespace

namespace bench {

DrawnRace drawn_race(std::string_view name, const std::vector<std::string>& wrapper, bool times_passes, bool shown) {
    warm_caches();
    Switches switches = joined(wettkampf_of_six, {{"HALVORIA_RACE_SEED", std::string(drawn_race_seed)}});
    // A shown window is pictured as it is; a hidden one draws into a picture of this size.
    if (!shown) switches.emplace_back("HALVORIA_SHOT_SIZE", "1600 900");
    if (times_passes) switches.emplace_back("VELDRA_PASS_TIMES", "1");
    const GameRun run = run_game(name, joined(switches, shot_at("Racing", measured_race_seconds + 5, name)),
                                 {.quality = low_quality, .vsync = false, .shown = shown}, wrapper);
    DrawnRace race{.racers = racers_of(run),
                   .frames = first_racing_seconds(run, measured_race_seconds),
                   .memory_mib = race_memory_of(run),
                   .exit_code = run.exit_code};
    race.peak_mib = peak_memory_of(run);
    if (race.frames.empty()) return race;
    const double seconds =
        std::accumulate(race.frames.begin(), race.frames.end(), 0.0,
                        [](double sum, const FrameLine& frame) { return sum + frame.frame_ms / 1000; });
    const std::vector<double> busy = busy_times(race.frames);
    race.frames_per_second = static_cast<double>(race.frames.size()) / seconds;
    race.busy_median_ms = quantile(busy, 0.5);
    race.busy_worst_ms = quantile(busy, 1.0);
    return race;
}

SteppedRace stepped_race(std::string_view name) {
    warm_caches();
    const GameRun run =
        run_game(name, joined(joined(wettkampf_of_six, {{"VELDRA_STEP", fmt::format("{}", race_step_seconds)},
                                                        {"VELDRA_DRAW", "off"},
                                                        {"HALVORIA_NO_FILM", "1"}}),
                              shot_at("Results", 0, name)));
    const std::vector<FrameLine> frames = run.frames_in("Racing");
    SteppedRace race{.finished = !run.lines_with("phase: Results").empty(),
                     .memory_mib = race_memory_of(run),
                     .peak_mib = peak_memory_of(run),
                     .exit_code = run.exit_code};
    if (frames.empty()) return race;
    const double real_seconds =
        std::accumulate(frames.begin(), frames.end(), 0.0,
                        [](double sum, const FrameLine& frame) { return sum + frame.frame_ms / 1000; });
    race.race_seconds = static_cast<double>(frames.size()) * race_step_seconds;
    race.speed = race.race_seconds / real_seconds;
    return race;
}

} // namespace bench
