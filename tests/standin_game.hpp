#pragma once

#include "standin/testing/installation.hpp"
#include "veldra-base/files.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-base/os/process.hpp"
#include "veldra-base/testing/temp_folder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Runs of the whole game in a copy of the stand-in's player folder.
namespace game_runs {

using namespace veldra;

/// Environment switches of a run; a switch without a value is removed.
using Switches = std::vector<std::pair<std::string, std::optional<std::string>>>;

inline Path game_program() {
    return standin::testing::program_dir() / "halvoria";
}

/// A player's folder of the stand-in, in which the game plays and keeps its files.
class StandinGame : public testing::Test {
protected:
    StandinGame() { std::filesystem::copy(standin::testing::installation_dir() / "home", home.path(), copy_options); }

    /// Runs the game hidden, under a fixed step, until it ends by itself.
    os::ProcessOutput play(Switches switches) { return play_in(home.path(), std::move(switches)); }

    /// The same, in another player's folder: a copy of the stand-in's, as `home` is.
    static os::ProcessOutput play_in(const Path& folder, Switches switches) {
        return os::run_process(run_in(folder, std::move(switches))).value();
    }

    /// The game's run in a player's folder, hidden and stepped. A switch that the caller names itself, also as
    /// removed, stays as the caller has it.
    static os::Command run_in(const Path& folder, Switches switches) {
        const std::pair<std::string, std::optional<std::string>> defaults[] = {
            {"HALVORIA_HIDDEN", "1"}, {"VELDRA_STEP", "0.05"},          {"VELDRA_DRAW", "captures"},
            {"VELDRA_REPAIR", "0"},   {"HALVORIA_SAVES", std::nullopt}, {"HALVORIA_LANG", std::nullopt}};
        for (const auto& fallback : defaults) {
            if (std::ranges::none_of(switches, [&](const auto& given) { return given.first == fallback.first; }))
                switches.push_back(fallback);
        }
        return {.program = game_program(), .environment = std::move(switches), .working_folder = folder};
    }

    std::string log_text(std::string_view name = "halvoria.log") const {
        return read_text_file(home / "logs" / name).value_or("");
    }

    static constexpr auto copy_options = std::filesystem::copy_options::recursive;
    TempFolder home;
};

/// Waits until `holds` does; false if it has not within the limit.
inline bool eventually(const std::function<bool()>& holds, std::chrono::seconds limit = std::chrono::seconds(180)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!holds()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

/// Waits until the log file says every one of `parts`.
inline bool log_says(const Path& log, std::initializer_list<std::string_view> parts,
                     std::chrono::seconds limit = std::chrono::seconds(180)) {
    return eventually(
        [&] {
            const std::string text = read_text_file(log).value_or("");
            return std::ranges::all_of(parts, [&](std::string_view part) { return text.contains(part); });
        },
        limit);
}

/// A run of the game on a thread of its own, which the test ends, as the system ends a program, when its log says
/// what the test waited for, or when it would otherwise play on for ever. The runs that it starts end with it.
class BackgroundRun {
public:
    explicit BackgroundRun(os::Command command)
        : folder_(std::filesystem::weakly_canonical(command.working_folder)),
          thread_([this, command = std::move(command)] {
              // The pipe of its output ends only with the last run that inherited it.
              status_ = os::run_process(command).value().exit_code;
              ended_ = true;
          }) {}
    BackgroundRun(const BackgroundRun&) = delete;
    BackgroundRun& operator=(const BackgroundRun&) = delete;
    ~BackgroundRun() { (void)end(); }

    /// Waits until the run has ended by itself, for at most `limit`, and then ends it; gives its exit status.
    int wait(std::chrono::seconds limit) {
        (void)eventually([this] { return ended_.load(); }, limit);
        return end();
    }

    /// Ends every run of the game that plays in the folder, and gives the exit status of the one started here.
    int end() {
        // A run that another starts inherits its working folder, which is the test's own; one may be starting another
        // as it is ended.
        while (!ended_) {
            std::error_code unreadable;
            for (const auto& entry : std::filesystem::directory_iterator("/proc", unreadable)) {
                const auto id = parse_number<pid_t>(path_text(entry.path().filename()));
                std::error_code gone;
                if (id && std::filesystem::read_symlink(entry.path() / "cwd", gone) == folder_)
                    (void)kill(*id, SIGKILL);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (thread_.joinable()) thread_.join();
        return status_;
    }

private:
    Path folder_;
    std::atomic<bool> ended_ = false;
    int status_ = -1;
    std::thread thread_;
};

} // namespace game_runs
