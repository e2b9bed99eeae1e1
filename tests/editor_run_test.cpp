/*
 * Drives the editor through switches alone: it builds the "traps" demonstration, starts a test run
 * from point 3 and takes a picture one second into the race. The log's order of phases and the
 * decoded picture are the evidence.
 */
#include "standin_game.hpp"
#include "veldra-base/image_codec.hpp"

#include <gmock/gmock.h>

namespace {

using namespace veldra;
using game_runs::StandinGame;
using testing::HasSubstr;

TEST_F(StandinGame, TheEditorBuildsItsDemonstrationAndRacesItFromAChosenPoint) {
    const Path shot = home / "race.png";
    const auto run = play({{"HALVORIA_EDITOR", "1"},
                           {"HALVORIA_EDITOR_DEMO", "traps"},
                           {"HALVORIA_EDITOR_TEST", "3"},
                           {"HALVORIA_NO_FILM", "1"},
                           {"HALVORIA_SHOT", path_text(shot)},
                           {"HALVORIA_SHOT_PHASE", "Racing"},
                           {"HALVORIA_SHOT_AT", "1"}});
    EXPECT_EQ(run.exit_code, 0);
    const std::string log = log_text();
    const auto editor = log.find("halvoria::dev: phase: Editor\n");
    // The closing newline keeps a start from point 30 from matching.
    const auto from_point = log.find("editor: test run from point 3\n");
    const auto racing = log.find("halvoria::dev: phase: Racing\n");
    // The searches must have succeeded before places are compared: npos is the largest value, so a
    // missing race would pass as "later".
    ASSERT_NE(editor, std::string::npos);
    ASSERT_NE(from_point, std::string::npos) << "the test starts at the chosen point";
    ASSERT_NE(racing, std::string::npos);
    EXPECT_LT(editor, from_point);
    EXPECT_LT(from_point, racing);
    EXPECT_THAT(log, HasSubstr("route points"));
    EXPECT_EQ(decode_png(read_file(shot).value()).value().width, 1600u);
}

} // namespace
