/*
 * Runs the game as a child process in a temporary home folder and turns the log and frame log it
 * leaves there into a GameRun that can be searched. run_game ties the parts together: it removes
 * the old frame log, rewrites the player's settings, waits for the command to end, copies both
 * files aside and then parses the originals. Parsing is lenient and drops lines it cannot read,
 * whereas settings that cannot be written or a game that cannot be started throw. Runs share one
 * home folder and one frame log path, so they must not overlap.
 */
#include "game_run.hpp"

#include "standin/testing/installation.hpp"
#include "veldra-base/files.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-base/os/process.hpp"
#include "veldra-base/testing/temp_folder.hpp"
#include "veldra-base/text.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fmt/format.h>
#include <ranges>
#include <stdexcept>

namespace bench {
namespace {

using Clock = std::chrono::system_clock;

/// "phase frame_ms busy_ms entities tiles waiting draws triangles pipelines sets set_writes gpu_ms", then the processor
/// times of the other threads and of the main one, then the passes.
constexpr std::size_t drawing_columns = 12;
constexpr std::size_t main_cpu_column = 13;
constexpr std::size_t first_columns = 6;

/// No run of the bench may hang it.
constexpr std::string_view run_limit_seconds = "1500";

/// "2026-12-29T01:51:16.569831Z", the start of every log line.
std::optional<Clock::time_point> log_time(std::string_view line) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    double second = 0;
    // A time with six decimals takes exactly 27 characters. A shorter line just gives a shorter
    // head, and whatever does not yield all six numbers counts as a line without a time.
    const std::string head(line.substr(0, 27));
    if (std::sscanf(head.c_str(), "%4d-%2d-%2dT%2d:%2d:%lfZ", &year, &month, &day, &hour, &minute, &second) != 6)
        return std::nullopt;
    const std::chrono::sys_days date{std::chrono::year(year) / month / day};
    // sys_days counts from the system clock's own epoch in UTC, so the result can be subtracted
    // directly from Clock::now(). The seconds carry a fraction as a double, which does not convert
    // implicitly to the clock's whole ticks, hence the cast.
    return date + std::chrono::hours(hour) + std::chrono::minutes(minute) +
           std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(second));
}

std::vector<FrameLine> read_frame_log(const std::filesystem::path& path) {
    std::vector<FrameLine> frames;
    const auto text = veldra::read_text_file(path);
    if (!text) return frames;
    for (const std::string_view line : veldra::split_lines(*text)) {
        auto words = veldra::split_white_space(line);
        // A game built before the drawing's figures were logged writes only the first columns.
        if (words.size() == first_columns) words.resize(drawing_columns, "0");
        // Lines of 7 to 11 words, such as one cut short, are dropped here, which also makes the
        // fixed indexes up to 11 below valid.
        if (words.size() < drawing_columns) continue;
        const auto frame = veldra::parse_number<double>(words[1]);
        const auto busy = veldra::parse_number<double>(words[2]);
        // Words 3 to 10 hold the eight whole numbers, in the order of FrameLine's fields from
        // entities to descriptor_writes; word 11 is the device's time.
        std::array<std::optional<std::size_t>, 8> counts;
        for (std::size_t index = 0; index < counts.size(); ++index)
            counts[index] = veldra::parse_number<std::size_t>(words[3 + index]);
        const auto gpu = veldra::parse_number<double>(words[11]);
        if (!frame || !busy || !gpu || std::ranges::any_of(counts, [](const auto& count) { return !count; })) continue;
        FrameLine parsed{std::string(words[0]),
                         *frame,
                         *busy,
                         *counts[0],
                         *counts[1],
                         *counts[2],
                         *counts[3],
                         *counts[4],
                         *counts[5],
                         *counts[6],
                         *counts[7],
                         *gpu};
        // A line without processor times has its passes from word 12 on, so a word 13 with an
        // equals sign is a pass and not a time. NAN then stays, which keeps "not logged" apart
        // from a real zero.
        if (words.size() > main_cpu_column && !words[main_cpu_column].contains('='))
            parsed.main_cpu_ms = veldra::parse_number<double>(words[main_cpu_column]).value_or(NAN);
        // The processor times pass through this loop too, and drop out below because they hold no
        // equals sign.
        for (std::string_view pass : words | std::views::drop(drawing_columns)) {
            // A word without a known prefix is a pass time. With one, the prefix is cut and the
            // list switched: "fragments:sky=12" adds ("sky", 12) to fragments, while "sky=0.4"
            // goes to gpu_passes.
            auto* figures = &parsed.gpu_passes;
            for (const auto& [prefix, counts] : {std::pair{std::string_view("fragments:"), &parsed.fragments},
                                                 std::pair{std::string_view("invocations:"), &parsed.invocations},
                                                 std::pair{std::string_view("kept:"), &parsed.kept}}) {
                if (!pass.starts_with(prefix)) continue;
                pass.remove_prefix(prefix.size());
                figures = counts;
            }
            // The last equals sign splits the word, so a name may contain one itself. Without any,
            // npos + 1 wraps to 0 and substr takes the whole word instead of throwing; the check
            // after it then skips the word.
            const auto equals = pass.rfind('=');
            const auto figure = veldra::parse_number<double>(pass.substr(equals + 1));
            if (equals == std::string_view::npos || !figure) continue;
            figures->emplace_back(pass.substr(0, equals), *figure);
        }
        frames.push_back(std::move(parsed));
    }
    return frames;
}

// Called before each run, so that whatever an earlier run left in the shared settings file does
// not carry over into the next measurement.
void seed_settings(const std::filesystem::path& home, const PlayerSettings& settings) {
    const auto written =
        veldra::replace_file(home / "saves" / "settings.toml",
                             fmt::format("quality = {}\nquality_known = true\nquality_auto = false\nvsync = {}\n"
                                         "full_screen = false\n",
                                         settings.quality, settings.vsync));
    if (!written) throw std::runtime_error("the settings of the bench's player cannot be written");
}

void keep_files(std::string_view name, const std::filesystem::path& home, const std::filesystem::path& frame_log) {
    const std::filesystem::path kept = standin::testing::program_dir().parent_path() / "bench";
    // Errors land in this code and are ignored: the copies are extras, and a run whose log is
    // missing still returns its result.
    std::error_code failed;
    std::filesystem::create_directories(kept, failed);
    std::filesystem::copy_file(home / "logs" / "halvoria.log", kept / fmt::format("{}.log", name),
                               std::filesystem::copy_options::overwrite_existing, failed);
    std::filesystem::copy_file(frame_log, kept / fmt::format("{}-frames.txt", name),
                               std::filesystem::copy_options::overwrite_existing, failed);
}

} // namespace

std::optional<double> GameRun::seconds_to(std::string_view text) const {
    // log and log_seconds run in parallel, one time for each line, so an index into one is valid
    // in the other.
    for (std::size_t index = 0; index < log.size(); ++index) {
        if (log[index].find(text) != std::string::npos) return log_seconds[index];
    }
    return std::nullopt;
}

std::vector<std::string> GameRun::lines_with(std::string_view text) const {
    std::vector<std::string> lines;
    for (const std::string& line : log) {
        if (line.find(text) != std::string::npos) lines.push_back(line);
    }
    return lines;
}

std::vector<FrameLine> GameRun::frames_in(std::string_view phase) const {
    std::vector<FrameLine> chosen;
    std::ranges::copy_if(frames, std::back_inserter(chosen),
                         [&](const FrameLine& line) { return line.phase == phase; });
    return chosen;
}

const std::filesystem::path& game_home() {
    // Both statics are set up once, on the first call, and folder must come first because the copy
    // goes into it. Being destroyed in reverse order, it also outlives home. The game works in the
    // copy, not in the installation's own home.
    static const veldra::TempFolder folder;
    static const std::filesystem::path home = [] {
        const std::filesystem::path copy = folder / "home";
        std::filesystem::copy(standin::testing::installation_dir() / "home", copy,
                              std::filesystem::copy_options::recursive);
        return copy;
    }();
    return home;
}

GameRun run_game(std::string_view name, const Switches& switches, const PlayerSettings& settings,
                 const std::vector<std::string>& wrapper) {
    const std::filesystem::path& home = game_home();
    const std::filesystem::path frame_log = home / "frames.txt";
    // Without this, a game that writes no frame log would be credited with the frames of the run
    // before. A file that is not there is no error.
    std::filesystem::remove(frame_log);
    seed_settings(home, settings);

    std::vector<std::string> line = wrapper;
    // The wrapper comes first and the time limit sits inside it, directly around the game. With no
    // wrapper, "timeout" itself is the program, so line.front() exists either way.
    line.insert(line.end(),
                {"timeout", std::string(run_limit_seconds), (standin::testing::program_dir() / "halvoria").string()});
    veldra::os::Command command{
        .program = line.front(),
        .arguments = {line.begin() + 1, line.end()},
        .environment = {{"HALVORIA_HIDDEN", settings.shown ? std::nullopt : std::optional<std::string>("1")},
                        {"VELDRA_REPAIR", "0"},
                        {"HALVORIA_FRAME_LOG", frame_log.string()},
                        {"HALVORIA_SAVES", std::nullopt},
                        {"HALVORIA_LANG", std::nullopt}},
        .working_folder = home,
    };
    // A switch replaces the default of the same name, and of two switches with one name the last
    // wins. The frame log is still read from frame_log below, whatever a switch sets for
    // HALVORIA_FRAME_LOG.
    for (const auto& change : switches) {
        std::erase_if(command.environment, [&](const auto& given) { return given.first == change.first; });
        command.environment.push_back(change);
    }
    // Taken before the launch, so the log's seconds include starting the process and any wrapper.
    // It has to be the wall clock, since the log's lines carry calendar times.
    const Clock::time_point start = Clock::now();
    const auto ended = veldra::os::run_process(command);
    // Only a failed start throws; a game that ends badly is reported through exit_code, which the
    // caller has to check.
    if (!ended) throw std::runtime_error("the game cannot be started");

    keep_files(name, home, frame_log);
    GameRun run{.exit_code = ended->exit_code, .frames = read_frame_log(frame_log)};
    // The lines below are views into this string, so it must stay alive through the loop; run.log
    // stores copies.
    const std::string text = veldra::read_text_file(home / "logs" / "halvoria.log").value_or("");
    for (const std::string_view line : veldra::split_lines(text)) {
        const auto written = log_time(line);
        // A line without a time gets no entry in either list, which keeps the two the same length.
        if (!written) continue;
        run.log.emplace_back(line);
        run.log_seconds.push_back(std::chrono::duration<double>(*written - start).count());
    }
    return run;
}

// Takes the first word after the first occurrence of the text and strips closing punctuation: in
// "(took 3.5), done", the text "took " leads to "3.5)," and so to 3.5.
std::optional<double> number_after(std::string_view line, std::string_view before) {
    const auto at = line.find(before);
    if (at == std::string_view::npos) return std::nullopt;
    const std::string_view rest = line.substr(at + before.size());
    const auto words = veldra::split_white_space(rest);
    if (words.empty()) return std::nullopt;
    std::string_view word = words.front();
    while (!word.empty() && (word.back() == ',' || word.back() == ')'))
        word.remove_suffix(1);
    return veldra::parse_number<double>(word);
}

// On Linux the first three words of this file are the load averages over 1, 5 and 15 minutes.
// Where it cannot be read, the text is empty and the answer is "load unknown".
std::string machine_load() {
    const std::string text = veldra::read_text_file("/proc/loadavg").value_or("");
    const auto words = veldra::split_white_space(text);
    if (words.size() < 3) return "load unknown";
    return fmt::format("load {} {} {}", words[0], words[1], words[2]);
}

// Picks an actual figure by nearest rank and does not interpolate: for four figures and a share of
// 0.5, 0.5 * 3 = 1.5 rounds to index 2, the third smallest. Sorting works on the parameter's own
// copy, so the caller's order stays. With no figures, size() - 1 would wrap around.
double quantile(std::vector<double> figures, double share) {
    std::ranges::sort(figures);
    const auto index = static_cast<std::size_t>(std::llround(share * static_cast<double>(figures.size() - 1)));
    return figures[std::min(index, figures.size() - 1)];
}

} // namespace bench
