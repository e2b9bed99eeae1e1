#include "cdn_host.hpp"
#include "standin_game.hpp"

#include <gmock/gmock.h>

namespace {

using namespace veldra;
using game_runs::CdnHost;
using testing::HasSubstr;
using testing::Not;

using Switches = std::vector<std::pair<std::string, std::optional<std::string>>>;

/// A player without an installation: an empty working folder, a per-user folder of its own, and a browser that
/// opens nothing (the stand-in's sign-in finishes without one).
class NoInstallGame : public testing::Test {
protected:
    NoInstallGame() {
        // The table definitions are the community's download, which is not what these runs are about.
        (void)create_folders(data / "cache" / "wowdbdefs");
        std::filesystem::copy(standin::testing::installation_dir() / "home" / "cache" / "wowdbdefs",
                              data / "cache" / "wowdbdefs", std::filesystem::copy_options::recursive);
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
        const auto routed = host.environment();
        switches.insert(switches.end(), routed.begin(), routed.end());
        return switches;
    }

    os::ProcessOutput play(Switches switches) {
        return os::run_process({.program = game_runs::game_program(),
                                .environment = environment(std::move(switches)),
                                .working_folder = base / "work"})
            .value();
    }

    /// Runs the game in a session bus of its own with a Secret Service, whose keyring lies in the player's home.
    os::ProcessOutput play_with_secret_service(Switches switches) {
        const std::string start =
            "printf pw | gnome-keyring-daemon --unlock --components=secrets >/dev/null; exec \"$0\"";
        return os::run_process({.program = "dbus-run-session",
                                .arguments = {"--", "sh", "-c", start, path_text(game_runs::game_program())},
                                .environment = environment(std::move(switches)),
                                .working_folder = base / "work"})
            .value();
    }

    /// Downloaded files in the cache.
    std::size_t cached_files() const {
        std::size_t count = 0;
        const Path cache = data / "cache" / "cdn";
        if (!is_folder(cache)) return 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(cache))
            count += entry.is_regular_file() ? 1 : 0;
        return count;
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
    CdnHost host;
};

TEST_F(NoInstallGame, DownloadsTheListedFilesAndRacesOnThem) {
    Switches switches = racing("race.png");
    switches.emplace_back("HALVORIA_DEV_CDN", "");
    const auto run = play(switches);
    EXPECT_EQ(run.exit_code, 0);
    const std::string log = log_text();
    EXPECT_THAT(log, HasSubstr("halvoria::cdn: playing without an install as Kletterer#"));
    EXPECT_THAT(log, HasSubstr("halvoria::dev: phase: Racing"));
    EXPECT_TRUE(path_exists(base / "race.png"));
    EXPECT_TRUE(path_exists(data / "cache" / "cdn-mode"));
    EXPECT_GT(host.data_requests(), 0);
}

TEST_F(NoInstallGame, ACancelledDownloadKeepsWhatItFetchedAndTheNextGoesOnFromThere) {
    // In real time, so that the cancel falls into the download: the first files come at once, the rest slowly.
    host.quick_requests = 2;
    host.data_stall = std::chrono::milliseconds(1500);
    const auto cancelled = play({{"VELDRA_STEP", std::nullopt},
                                 {"HALVORIA_DEV_CDN", ""},
                                 {"HALVORIA_DEV_CDN_CANCEL", "1"},
                                 {"HALVORIA_SHOT", path_text(base / "cancelled.png")},
                                 {"HALVORIA_SHOT_PHASE", "Loading"},
                                 {"HALVORIA_SHOT_AT", "5"}});
    EXPECT_EQ(cancelled.exit_code, 0);
    EXPECT_THAT(log_text(), HasSubstr("halvoria::cdn: dev: download cancelled"));
    EXPECT_THAT(log_text(), Not(HasSubstr("playing without an install")));
    EXPECT_FALSE(path_exists(data / "cache" / "cdn-mode"));
    const std::size_t kept = cached_files();
    EXPECT_GT(kept, 0u);

    host.data_stall = {};
    const int before = host.data_requests();
    Switches switches = racing("race.png");
    switches.emplace_back("HALVORIA_DEV_CDN", "");
    EXPECT_EQ(play(switches).exit_code, 0);
    EXPECT_THAT(log_text(), HasSubstr("halvoria::dev: phase: Racing"));
    EXPECT_GT(cached_files(), kept);
    EXPECT_GT(host.data_requests(), before);
}

TEST_F(NoInstallGame, WithAStoredSignInTheNextStartResumesByItselfAndDownloadsNothingAgain) {
    if (!is_file("/usr/bin/dbus-run-session") || !is_file("/usr/bin/gnome-keyring-daemon"))
        GTEST_SKIP() << "no Secret Service to keep the sign-in in";
    Switches first = racing("first.png");
    first.emplace_back("HALVORIA_DEV_CDN", "");
    EXPECT_EQ(play_with_secret_service(first).exit_code, 0);
    ASSERT_TRUE(path_exists(data / "cache" / "cdn-mode"));
    const int downloaded = host.data_requests();

    EXPECT_EQ(play_with_secret_service(racing("second.png")).exit_code, 0);
    EXPECT_THAT(log_text(), HasSubstr("halvoria::cdn: playing without an install as Kletterer#"));
    EXPECT_THAT(log_text(), HasSubstr("halvoria::dev: phase: Racing"));
    EXPECT_EQ(host.data_requests(), downloaded);
}

} // namespace
