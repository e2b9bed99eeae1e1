/*
 * Starts the real game program with switches and judges it from outside, by exit code, log,
 * settings file and pictures. The fixture's runs share one home folder, so a later start in the
 * same test finds what the earlier one left. The build id test needs no home and starts the
 * program directly.
 */
#include "standin_game.hpp"
#include "veldra-base/image_codec.hpp"

#include <gmock/gmock.h>

namespace {

using namespace veldra;
using game_runs::game_program;
using game_runs::StandinGame;
using testing::HasSubstr;

TEST_F(StandinGame, AHiddenRunLogsAndSavesItsPictureAndEnds) {
    const Path shot = home / "shot.png";
    const auto run =
        play({{"HALVORIA_SHOT", path_text(shot)}, {"HALVORIA_SHOT_PHASE", "Loading"}, {"HALVORIA_SHOT_AT", "0.5"}});
    EXPECT_EQ(run.exit_code, 0);
    const RgbaImage picture = decode_png(read_file(shot).value()).value();
    EXPECT_EQ(picture.width, 1600u);
    EXPECT_EQ(picture.height, 900u);

    // Kept before the next start, since log_text() then reads the new run's log.
    const std::string first = log_text();
    EXPECT_THAT(first, HasSubstr(" INFO halvoria::dev: phase: Loading\n"));
    EXPECT_THAT(first, HasSubstr("halvoria::diag: settings: "));

    // The next start keeps this one's log beside its own; a picture of a given size has that size.
    EXPECT_EQ(play({{"HALVORIA_SHOT", path_text(shot)},
                    {"HALVORIA_SHOT_PHASE", "Loading"},
                    {"HALVORIA_SHOT_AT", "0"},
                    {"HALVORIA_SHOT_SIZE", "640 360"}})
                  .exit_code,
              0);
    EXPECT_EQ(decode_png(read_file(shot).value()).value().width, 640u);
    // The whole text is compared, so the older log must be moved aside uncut and with nothing
    // added.
    EXPECT_EQ(log_text("halvoria.old.log"), first);
    EXPECT_NE(log_text(), first);
}

TEST_F(StandinGame, AStepRaceWithTheAutopilotClimbsFromTheTitleToTheSummitAndItsResults) {
    const auto run = play({{"HALVORIA_MODE", "solo"},
                           {"HALVORIA_AUTOSTART", "1"},
                           {"HALVORIA_AUTOPILOT", "1"},
                           {"HALVORIA_NO_FILM", "1"},
                           {"HALVORIA_SHOT", path_text(home / "results.png")},
                           {"HALVORIA_SHOT_PHASE", "Results"},
                           {"HALVORIA_SHOT_AT", "1"}});
    EXPECT_EQ(run.exit_code, 0);
    const std::string log = log_text();
    EXPECT_THAT(log, HasSubstr(" INFO halvoria::dev: phase: Racing\n"));
    EXPECT_THAT(log, HasSubstr(" INFO halvoria::dev: phase: Results\n"));
    // `[^\n]*` holds the match to one line, so the race's end and the finish must be reported
    // together.
    EXPECT_THAT(log, testing::ContainsRegex("race end [0-9.]+ s: [^\n]* finished Some"));
    EXPECT_TRUE(path_exists(home / "results.png"));
}

TEST_F(StandinGame, AShotThatCannotBeWrittenFailsTheRun) {
    // A file stands where its folder would be.
    const auto run = play({{"HALVORIA_SHOT", path_text(home / "keys.txt" / "shot.png")},
                           {"HALVORIA_SHOT_PHASE", "Loading"},
                           {"HALVORIA_SHOT_AT", "0"}});
    EXPECT_NE(run.exit_code, 0);
}

// The presses at 0.5, 1 and 1.5 seconds all come before the picture at 2, so the change is made
// and the window closed by then.
TEST_F(StandinGame, TheSettingsWindowTakesAChangeFromThePadAndKeepsItInItsFile) {
    // The focus starts on the close button; below it is the plus of the mouse sensitivity. B closes the window.
    const auto run = play({{"HALVORIA_SHOW_SETTINGS", ""},
                           {"HALVORIA_DEV_PAD", "Loading@0.5:down;Loading@1:a;Loading@1.5:b"},
                           {"HALVORIA_SHOT", path_text(home / "shot.png")},
                           {"HALVORIA_SHOT_PHASE", "Loading"},
                           {"HALVORIA_SHOT_AT", "2"}});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_THAT(log_text(), HasSubstr("halvoria::ui::widgets: ui: Adjust(10, 1)\n"));
    const std::string settings = read_text_file(home / "saves" / "settings.toml").value_or("");
    // The newlines around it pin the whole line: a longer key ending in "sensitivity" or a value
    // such as 1.255 does not match.
    EXPECT_THAT(settings, HasSubstr("\nsensitivity = 1.25\n"));
}

TEST(Game, AnswersTheBuildIdAlone) {
    // `--verbose` is passed as well, to show that it adds nothing to the output.
    const auto run = os::run_process({.program = game_program(), .arguments = {"--verbose", "--build-id"}}).value();
    EXPECT_EQ(run.exit_code, 0);
    // Twelve digits and a newline make 13; the check also stops the test before back() could meet
    // an empty output.
    ASSERT_EQ(run.output.size(), 13u) << run.output;
    // The first character that is no lower-case hex digit stands at index 12, so the twelve before
    // it, 0 to 11, are all digits of the id.
    EXPECT_EQ(run.output.find_first_not_of("0123456789abcdef"), 12u);
    EXPECT_EQ(run.output.back(), '\n');
}

} // namespace
