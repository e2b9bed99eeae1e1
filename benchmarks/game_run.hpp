#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Runs of the game itself on the stand-in, hidden, and what their log and frame log say.
namespace bench {

using Switches = std::vector<std::pair<std::string, std::optional<std::string>>>;

/// One line of the game's frame log.
struct FrameLine {
    std::string phase;
    double frame_ms = 0.0;
    /// What the main thread spent, the wait for the device aside.
    double busy_ms = 0.0;
    std::size_t entities = 0;
    std::size_t tiles = 0;
    std::size_t waiting = 0;
    std::size_t draws = 0;
    std::size_t triangles = 0;
    std::size_t pipeline_binds = 0;
    std::size_t descriptor_binds = 0;
    std::size_t descriptor_writes = 0;
    /// The device's milliseconds for the frame, and for each of its passes.
    double gpu_ms = 0.0;
    std::vector<std::pair<std::string, double>> gpu_passes;
    /// Samples that passed the depth test, by fragment shader, where the passes were timed.
    std::vector<std::pair<std::string, double>> fragments;
    /// The fragment shader's invocations, likewise, where the device counts them.
    std::vector<std::pair<std::string, double>> invocations;
    /// The samples that the picture keeps of the opaque draws, by fragment shader, under `VELDRA_COUNT_KEPT`.
    std::vector<std::pair<std::string, double>> kept;
    /// The main thread's own processor time, which its being pre-empted leaves out; none from a game that does not
    /// log it.
    double main_cpu_ms = NAN;
};

struct GameRun {
    int exit_code = 0;
    std::vector<std::string> log;
    std::vector<FrameLine> frames;
    /// Seconds from the program's start at which each log line was written.
    std::vector<double> log_seconds;

    /// When the first line that holds `text` was written.
    std::optional<double> seconds_to(std::string_view text) const;
    /// Every line that holds `text`, the log's prefix cut off.
    std::vector<std::string> lines_with(std::string_view text) const;
    /// The frames of one phase, in order.
    std::vector<FrameLine> frames_in(std::string_view phase) const;
};

/// The settings that the bench's player starts with.
struct PlayerSettings {
    /// Graphics quality: 0 low, 2 high.
    std::uint8_t quality = 0;
    /// Off, the hidden window draws as fast as it can, as a shown one does without vsync.
    bool vsync = true;
    /// Shown in its window of 1600x900, never full screen, as a player sees it, rather than drawn hidden into a
    /// picture: each picture then also goes to the display.
    bool shown = false;
};

/// The run's log and frame log are kept as `bench/<name>.log` and `bench/<name>-frames.txt` in the build folder, for
/// a closer look. `wrapper` is a command line that the game's is appended to, such as one that gives it a display of
/// its own.
GameRun run_game(std::string_view name, const Switches& switches, const PlayerSettings& settings = {},
                 const std::vector<std::string>& wrapper = {});

/// A Wettkampf of six at 1600x900 on low quality, drawn as fast as it can, over its first minute of racing.
struct DrawnRace {
    double racers = 0;
    std::vector<FrameLine> frames;
    double frames_per_second = 0;
    double busy_median_ms = 0;
    double busy_worst_ms = 0;
    /// The most that the counts show the process to hold while racing, and its peak, loading included.
    double memory_mib = 0;
    double peak_mib = 0;
    int exit_code = 0;
};
/// With `times_passes` the device times each pass, which slows a software device. `shown` as in `PlayerSettings`.
DrawnRace drawn_race(std::string_view name, const std::vector<std::string>& wrapper = {}, bool times_passes = false,
                     bool shown = false);

/// The same race stepped at 60 steps a race second, drawing off, to the results.
struct SteppedRace {
    double race_seconds = 0;
    /// Race seconds per real second.
    double speed = 0;
    bool finished = false;
    double memory_mib = 0;
    double peak_mib = 0;
    int exit_code = 0;
};
SteppedRace stepped_race(std::string_view name);

/// Each run after the first finds the title clips, the texture cache and the site pictures of the runs before.
const std::filesystem::path& game_home();

/// The number after `before` in `line`, as in "peak memory 512.0 MiB".
std::optional<double> number_after(std::string_view line, std::string_view before);

/// The load of the machine, for the figures' margin: "load 3.1 2.5 2.0".
std::string machine_load();

/// The `share` quantile (0 to 1) of the figures, which must not be empty.
double quantile(std::vector<double> figures, double share);

} // namespace bench
