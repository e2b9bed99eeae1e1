#include "standin/serve/services.hpp"
#include "standin_game.hpp"
#include "veldra-base/bytes.hpp"
#include "veldra-base/testing/secret_service.hpp"

#include <gmock/gmock.h>

#include <map>

namespace {

using namespace veldra;
using testing::HasSubstr;
using testing::Not;

using game_runs::Switches;

/// A player without an installation: an empty working folder, a per-user folder of its own, the stand-in's
/// services, and a browser that opens nothing (their sign-in finishes without one).
class StandinNoInstallGame : public testing::Test {
protected:
    StandinNoInstallGame() {
        EXPECT_TRUE(services.command("sign-in-all Kletterer"));
        (void)create_folders(base / "work");
        const Path browser = base.write("bin/xdg-open", "#!/bin/sh\nexit 0\n");
        std::filesystem::permissions(browser, std::filesystem::perms::owner_all);
    }

    /// The game's environment, with these switches.
    Switches environment(Switches switches) const {
        const Switches fixed{{"HALVORIA_HIDDEN", "1"},         {"VELDRA_STEP", "0.05"},
                             {"VELDRA_DRAW", "captures"},      {"VELDRA_REPAIR", "0"},
                             {"HALVORIA_NO_FILM", ""},         {"HALVORIA_SAVES", std::nullopt},
                             {"HALVORIA_LANG", std::nullopt},  {"WOW_DIR", std::nullopt},
                             {"LOCALAPPDATA", std::nullopt},   {"XDG_DATA_HOME", path_text(base / "data")},
                             {"HOME", path_text(base.path())}, {"PATH", path_text(base / "bin") + ":/usr/bin:/bin"}};
        switches.insert(switches.begin(), fixed.begin(), fixed.end());
        for (auto [name, value] : services.environment())
            switches.emplace_back(std::move(name), std::move(value));
        return switches;
    }

    os::ProcessOutput play(Switches switches) {
        return os::run_process({.program = game_runs::game_program(),
                                .environment = environment(std::move(switches)),
                                .working_folder = base / "work"})
            .value();
    }

    /// Runs the game with an unlocked Secret Service of its own, whose keyring lies in the player's home.
    os::ProcessOutput play_with_secret_service(Switches switches) {
        return os::run_process(with_secret_service({.program = game_runs::game_program(),
                                                    .environment = environment(std::move(switches)),
                                                    .working_folder = base / "work"},
                                                   KeyStore::Unlocked))
            .value();
    }

    /// The downloaded files in the cache, with the time each was written.
    std::map<Path, std::filesystem::file_time_type> cached_files() const {
        std::map<Path, std::filesystem::file_time_type> files;
        const Path cache = data / "cache" / "cdn";
        if (!is_folder(cache)) return files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(cache))
            if (entry.is_regular_file()) files.emplace(entry.path(), entry.last_write_time());
        return files;
    }

    Switches racing(std::string_view picture) const {
        return {{"HALVORIA_AUTOSTART", ""},
                {"HALVORIA_SHOT", path_text(base / picture)},
                {"HALVORIA_SHOT_PHASE", "Racing"},
                {"HALVORIA_SHOT_AT", "1"}};
    }

    std::string log_text() const { return read_text_file(data / "logs" / "halvoria.log").value_or(""); }

    TempFolder base;
    Path data = base / "data" / "HalvoriaVavo";
    standin::Services services{standin::testing::installation_dir()};
};

TEST_F(StandinNoInstallGame, DownloadsTheListedFilesAndRacesOnThem) {
    Switches switches = racing("race.png");
    switches.emplace_back("HALVORIA_DEV_CDN", "");
    const auto run = play(switches);
    EXPECT_EQ(run.exit_code, 0);
    const std::string log = log_text();
    EXPECT_THAT(log, HasSubstr("halvoria::cdn: playing without an install as Kletterer#"));
    EXPECT_THAT(log, HasSubstr("halvoria::dev: phase: Racing"));
    // No store keeps the sign-in here: online play has it from the download's sign-in alone.
    EXPECT_THAT(log, HasSubstr("halvoria::online: online as Kletterer#"));
    EXPECT_TRUE(path_exists(base / "race.png"));
    EXPECT_TRUE(path_exists(data / "cache" / "cdn-mode"));
    EXPECT_FALSE(cached_files().empty());
}

TEST_F(StandinNoInstallGame, ACancelledDownloadKeepsWhatItFetchedAndTheNextGoesOnFromThere) {
    // In real time, so that the cancel falls between the first answers of the content network and the next. The
    // cancel counts from the check's start: it leaves the check and the sign-in three seconds on a busy machine.
    ASSERT_TRUE(services.command("http-stall /tpr/wow/data 4"));
    const auto cancelled = play({{"VELDRA_STEP", std::nullopt},
                                 {"HALVORIA_DEV_CDN", ""},
                                 {"HALVORIA_DEV_CDN_CANCEL", "7"},
                                 {"HALVORIA_SHOT", path_text(base / "cancelled.png")},
                                 {"HALVORIA_SHOT_PHASE", "Loading"},
                                 {"HALVORIA_SHOT_AT", "12"}});
    EXPECT_EQ(cancelled.exit_code, 0);
    EXPECT_THAT(log_text(), HasSubstr("halvoria::cdn: dev: download cancelled"));
    EXPECT_THAT(log_text(), Not(HasSubstr("playing without an install")));
    EXPECT_FALSE(path_exists(data / "cache" / "cdn-mode"));
    const auto kept = cached_files();
    EXPECT_FALSE(kept.empty());

    ASSERT_TRUE(services.command("behave"));
    Switches switches = racing("race.png");
    switches.emplace_back("HALVORIA_DEV_CDN", "");
    EXPECT_EQ(play(switches).exit_code, 0);
    EXPECT_THAT(log_text(), HasSubstr("halvoria::dev: phase: Racing"));
    // What the first run fetched is not fetched again.
    const auto all = cached_files();
    EXPECT_GT(all.size(), kept.size());
    for (const auto& [file, written] : kept)
        EXPECT_EQ(all.at(file), written) << path_text(file);
}

TEST_F(StandinNoInstallGame, WithAStoredSignInTheNextStartResumesByItselfAndDownloadsNothingAgain) {
    if (!has_secret_service()) GTEST_SKIP() << "no Secret Service to keep the sign-in in";
    Switches first = racing("first.png");
    first.emplace_back("HALVORIA_DEV_CDN", "");
    const auto first_run = play_with_secret_service(first);
    ASSERT_EQ(first_run.exit_code, 0) << first_run.output;
    ASSERT_TRUE(path_exists(data / "cache" / "cdn-mode"));
    ASSERT_THAT(log_text(), Not(HasSubstr("could not keep the login")));
    const auto downloaded = cached_files();

    const auto second_run = play_with_secret_service(racing("second.png"));
    EXPECT_EQ(second_run.exit_code, 0) << second_run.output;
    EXPECT_THAT(log_text(), HasSubstr("halvoria::cdn: playing without an install as Kletterer#"));
    EXPECT_THAT(log_text(), HasSubstr("halvoria::dev: phase: Racing"));
    EXPECT_EQ(cached_files(), downloaded);

    // The token lives in the Secret Service alone: no log or file of the game holds it.
    const std::vector<std::string> tokens = services.sign_in().handed_out();
    ASSERT_FALSE(tokens.empty());
    for (const auto& entry : std::filesystem::recursive_directory_iterator(base.path())) {
        if (!entry.is_regular_file()) continue;
        const Bytes bytes = read_file(entry.path()).value_or(Bytes{});
        const std::string_view content = text_of(bytes);
        for (const std::string& token : tokens)
            EXPECT_FALSE(content.contains(token)) << path_text(entry.path());
    }
}

} // namespace
