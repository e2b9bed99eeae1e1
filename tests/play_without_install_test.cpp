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

    os::ProcessOutput play(Switches switches) {
        const Switches fixed{{"HALVORIA_HIDDEN", "1"},         {"VELDRA_STEP", "0.05"},
                             {"VELDRA_DRAW", "captures"},      {"VELDRA_REPAIR", "0"},
                             {"HALVORIA_NO_FILM", ""},         {"HALVORIA_SAVES", std::nullopt},
                             {"HALVORIA_LANG", std::nullopt},  {"WOW_DIR", std::nullopt},
                             {"LOCALAPPDATA", std::nullopt},   {"XDG_DATA_HOME", path_text(base / "data")},
                             {"HOME", path_text(base.path())}, {"PATH", path_text(base / "bin") + ":/usr/bin:/bin"}};
        switches.insert(switches.begin(), fixed.begin(), fixed.end());
        const auto routed = host.environment();
        switches.insert(switches.end(), routed.begin(), routed.end());
        return os::run_process({.program = game_runs::game_program(),
                                .environment = std::move(switches),
                                .working_folder = base / "work"})
            .value();
    }

    std::string log_text() const { return read_text_file(data / "logs" / "halvoria.log").value_or(""); }

    TempFolder base;
    Path data = base / "data" / "HalvoriaVavo";
    CdnHost host;
};

TEST_F(NoInstallGame, DownloadsTheListedFilesAndRacesOnThem) {
    const auto run = play({{"HALVORIA_DEV_CDN", ""},
                           {"HALVORIA_AUTOSTART", ""},
                           {"HALVORIA_SHOT", path_text(base / "race.png")},
                           {"HALVORIA_SHOT_PHASE", "Racing"},
                           {"HALVORIA_SHOT_AT", "1"}});
    EXPECT_EQ(run.exit_code, 0);
    const std::string log = log_text();
    EXPECT_THAT(log, HasSubstr("halvoria::cdn: playing without an install as Kletterer#"));
    EXPECT_THAT(log, HasSubstr("halvoria::dev: phase: Racing"));
    EXPECT_TRUE(path_exists(base / "race.png"));
    EXPECT_TRUE(path_exists(data / "cache" / "cdn-mode"));
    EXPECT_GT(host.data_requests(), 0);
}

} // namespace
