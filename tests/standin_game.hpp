#pragma once

#include "standin/testing/installation.hpp"
#include "veldra-base/files.hpp"
#include "veldra-base/os/process.hpp"
#include "veldra-base/testing/temp_folder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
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

    /// The same, in another player's folder: a copy of the stand-in's, as `home` is. A switch that the caller names
    /// itself, also as removed, stays as the caller has it.
    static os::ProcessOutput play_in(const Path& folder, Switches switches) {
        const std::pair<std::string, std::optional<std::string>> defaults[] = {
            {"HALVORIA_HIDDEN", "1"}, {"VELDRA_STEP", "0.05"},          {"VELDRA_DRAW", "captures"},
            {"VELDRA_REPAIR", "0"},   {"HALVORIA_SAVES", std::nullopt}, {"HALVORIA_LANG", std::nullopt}};
        for (const auto& fallback : defaults) {
            if (std::ranges::none_of(switches, [&](const auto& given) { return given.first == fallback.first; }))
                switches.push_back(fallback);
        }
        return os::run_process({.program = game_program(), .environment = switches, .working_folder = folder}).value();
    }

    std::string log_text(std::string_view name = "halvoria.log") const {
        return read_text_file(home / "logs" / name).value_or("");
    }

    static constexpr auto copy_options = std::filesystem::copy_options::recursive;
    TempFolder home;
};

} // namespace game_runs
