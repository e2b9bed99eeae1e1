/*
 * Saves and loads Settings through a real settings.toml in a temporary folder and compares both
 * the text and the values. The fixture points HALVORIA_SAVES at a folder inside it, so
 * load_settings and save_settings need no path, while tests write the file by hand or read back
 * what was saved. Together they fix which input is accepted, what a rejected file leaves behind
 * and how the text is laid out.
 */
#include "base/settings.hpp"

#include <gmock/gmock.h>

#include "veldra-base/testing/log_capture.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-base/testing/temp_folder.hpp"

namespace halvoria {
namespace {

class SettingsFile : public testing::Test {
protected:
    Path file() const { return saves / "settings.toml"; }
    void write(std::string_view text) const { (void)folder.write("saves/settings.toml", text); }

    // Order matters: saves is built from folder, and moved from saves.
    TempFolder folder;
    Path saves = folder / "saves";
    ScopedEnv moved{"HALVORIA_SAVES", path_text(saves)};
};

TEST_F(SettingsFile, WithoutAFileEverythingIsDefaultAndNothingIsWritten) {
    EXPECT_EQ(load_settings(), Settings{});
    EXPECT_FALSE(path_exists(saves));
}

TEST_F(SettingsFile, MissingKeysTakeTheirDefaultsAndUnknownOnesAreDropped) {
    // The whole number 1 is accepted for the float master, while colour matches no setting and is
    // gone after the next save.
    write("music = 0.5\nmaster = 1\ncolour = 3\n");
    Settings expected;
    expected.music = 0.5f;
    expected.master = 1.0f;
    const Settings loaded = load_settings();
    EXPECT_EQ(loaded, expected);

    save_settings(loaded);
    EXPECT_THAT(read_text_file(file()).value(), testing::Not(testing::HasSubstr("colour")));
}

TEST_F(SettingsFile, AValueOfTheWrongKindOrRangeDiscardsTheWholeFileAndKeepsItAside) {
    for (const char* line : {"rivals = 256", "rivals = -1", "rivals = 1.0", "master = \"loud\"",
                             "music = 0.5\nmusic = 0.6", "muted = [-4]", "[keys]\nforward = 3", "not toml at all"}) {
        SCOPED_TRACE(line);
        // The valid music line in front shows that nothing is salvaged: music must come back as
        // 0.3, not 0.5.
        write(fmt::format("music = 0.5\n{}\n", line));
        const LogCapture log;
        EXPECT_EQ(load_settings(), Settings{});
        EXPECT_TRUE(log.contains("kept as settings.toml.unreadable"));
        EXPECT_FALSE(path_exists(file()));
        (void)remove_folder(saves);
    }
}

TEST_F(SettingsFile, TheDefaultsAreWrittenInDeclaredOrderWithTheKeysTableLast) {
    save_settings({});
    // The whole text is compared, so a new setting or a changed default needs its line here. In
    // TOML a key after a table header belongs to that table, hence [keys] at the end.
    EXPECT_EQ(read_text_file(file()).value(), R"(master = 0.8
music = 0.3
ambience = 0.6
effects = 0.9
full_screen = true
rivals = 1
bot_strengths = []
vsync = true
shadows = true
view = 1
quality = 2
quality_known = false
quality_auto = true
little_memory = false
sensitivity = 1.0
invert_y = false
twitch = ""
ghost = true
world_ghost = true
listed = true
rival_count = 5
attacks = true
weather = true
endless_start = 0
editor_intro_seen = false
news_read = 0
editor_favorites = []
editor_recent = []
online_guest = ""
muted = []
language = ""

[keys]
)");
}

TEST_F(SettingsFile, ListsAndKeysComeBackAsTheyWereSaved) {
    Settings changed;
    changed.bot_strengths = {2};
    changed.editor_recent = {4105, 17, 9000};
    // Given as jump, forward but expected in the file as forward, jump: keys are sorted by name,
    // while editor_recent keeps its order.
    changed.keys = {{"jump", "KeyW"}, {"forward", "Space"}};
    changed.sensitivity = 2.75f;
    changed.twitch = "some_streamer";
    changed.news_read = 1'800'000'000'000ULL;
    save_settings(changed);

    const std::string text = read_text_file(file()).value();
    EXPECT_THAT(text, testing::HasSubstr("bot_strengths = [2]\n"));
    EXPECT_THAT(text, testing::HasSubstr("editor_recent = [\n    4105,\n    17,\n    9000,\n]\n"));
    EXPECT_THAT(text, testing::EndsWith("[keys]\nforward = \"Space\"\njump = \"KeyW\"\n"));
    EXPECT_EQ(load_settings(), changed);
}

TEST_F(SettingsFile, AStampBeyondWhatTheFileCanHoldIsReportedAndLeavesTheOldFile) {
    save_settings({});
    Settings changed;
    // TOML integers are signed 64-bit and end at 9223372036854775807; this stamp is
    // 18446744073709551615, so the save fails and the first file stays.
    changed.news_read = ~0ULL;
    const LogCapture log;
    save_settings(changed);
    EXPECT_TRUE(log.contains("saving the settings: "));
    EXPECT_EQ(load_settings(), Settings{});
}

} // namespace
} // namespace halvoria
