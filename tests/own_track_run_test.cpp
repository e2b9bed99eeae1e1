#include "standin_game.hpp"
#include "veldra-base/text.hpp"

#include <gmock/gmock.h>

namespace {

using namespace veldra;
using game_runs::StandinGame;
using testing::HasSubstr;
using testing::Not;

using game_runs::Switches;

/// The level text under another name, as a player renames a course that he keeps.
std::string renamed(std::string_view level, std::string_view name) {
    std::string text;
    for (const std::string_view line : split_lines(level))
        text += (line.starts_with("name = ") ? fmt::format("name = \"{}\"", name) : std::string(line)) + "\n";
    return text;
}

// A level file that the game itself wrote, put among the player's own tracks, races when it is started from the
// title menu: also on the site whose course already stands behind the menu.
TEST_F(StandinGame, ALevelThatTheGameWroteRacesFromTheOwnTracks) {
    const Switches editor_demo{{"HALVORIA_EDITOR", "1"},
                               {"HALVORIA_EDITOR_DEMO", "1"},
                               {"HALVORIA_EDITOR_TEST", "0"},
                               {"HALVORIA_SHOT_PHASE", "Racing"}};
    const Switches site_course{{"HALVORIA_SHOT_PHASE", "Title"}};
    for (const auto& [source, written_by] :
         {std::pair{"editor demonstration", editor_demo}, {"site course", site_course}}) {
        TempFolder folder;
        std::filesystem::copy(standin::testing::installation_dir() / "home", folder.path(), copy_options);
        Switches writing = written_by;
        writing.insert(writing.end(), {{"HALVORIA_EXPORT", path_text(folder / "written.toml")},
                                       {"HALVORIA_NO_FILM", "1"},
                                       {"HALVORIA_SHOT", path_text(folder / "written.png")},
                                       {"HALVORIA_SHOT_AT", "1"}});
        ASSERT_EQ(play_in(folder.path(), writing).exit_code, 0) << source;
        const auto level = read_text_file(folder / "written.toml");
        ASSERT_TRUE(level) << source;
        ASSERT_TRUE(create_folders(folder / "saves" / "levels"));
        ASSERT_TRUE(replace_file(folder / "saves" / "levels" / "kept.toml", renamed(*level, "Meine Strecke")));

        const auto run = play_in(folder.path(), {{"HALVORIA_TITLE_CUSTOM", "Meine Strecke"},
                                                 {"HALVORIA_AUTOSTART", "1"},
                                                 {"HALVORIA_AUTOPILOT", "1"},
                                                 {"HALVORIA_NO_FILM", "1"},
                                                 {"HALVORIA_SHOT", path_text(folder / "race.png")},
                                                 {"HALVORIA_SHOT_AT", "1"}});
        EXPECT_EQ(run.exit_code, 0) << source;
        const std::string log = read_text_file(folder / "logs" / "halvoria.log").value_or("");
        const auto built = log.find("course Meine Strecke: ");
        const auto racing = log.find("phase: Racing");
        ASSERT_NE(built, std::string::npos) << source;
        ASSERT_NE(racing, std::string::npos) << source;
        EXPECT_LT(built, racing) << source;
    }
}

// A level that reads but cannot race is listed so that it can be finished; started, it stays on its page, where the
// status line says why, and no other course races in its place.
TEST_F(StandinGame, AListedLevelThatCannotRaceStartsNoOtherCourse) {
    ASSERT_TRUE(create_folders(home / "saves" / "levels"));
    ASSERT_TRUE(replace_file(home / "saves" / "levels" / "halb.toml", R"(name = "Halb fertig"
map = "northrend"
site = "Fennhalde"
water_level = 1810.0
axis = [7437.0, -604.0]
sections = ["Frostgrat"]

[[pieces]]
fdid = 190088
position = [7498.0, -604.0, 1808.555]
yaw = -135.0
scale = 0.6
section = 0

[[route]]
piece = 0
at = [7498.0, -604.0, 1810.5]
takeoff = [7496.503, -597.213, 1810.5]
section = 0
)"));
    const auto run = play({{"HALVORIA_MENU", "eigene"},
                           {"HALVORIA_TITLE_CUSTOM", "Halb fertig"},
                           {"HALVORIA_AUTOSTART", "1"},
                           {"HALVORIA_NO_FILM", "1"},
                           {"HALVORIA_SHOT", path_text(home / "menu.png")},
                           {"HALVORIA_SHOT_PHASE", "Title"},
                           {"HALVORIA_SHOT_AT", "3"}});
    EXPECT_EQ(run.exit_code, 0);
    const std::string log = log_text();
    EXPECT_THAT(log, HasSubstr("menu: Own"));
    EXPECT_THAT(log, Not(HasSubstr("phase: Countdown")));
}

} // namespace
