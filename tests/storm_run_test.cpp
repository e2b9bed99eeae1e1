/*
 * Runs the whole game in different modes and judges from its log whether a storm came. Each run
 * ends by itself with its screenshot, so the time of the picture decides how much of the race the
 * log covers.
 */
#include "standin_game.hpp"

#include <gmock/gmock.h>

namespace {

using namespace veldra;
using game_runs::StandinGame;
using testing::HasSubstr;
using testing::Not;

// The storm is on by default in a Wettkampf: started from the title menu on the default site, the first wave is
// announced and arrives within the first 150 s of the race.
TEST_F(StandinGame, ADefaultWettkampfMeetsItsFirstStormWave) {
    // The picture at 155 s falls just after the 150 s within which the wave must arrive.
    const auto run = play({{"HALVORIA_AUTOSTART", "1"},
                           {"HALVORIA_AUTOPILOT", "1"},
                           {"HALVORIA_NO_FILM", "1"},
                           {"HALVORIA_SHOT", path_text(home / "race.png")},
                           {"HALVORIA_SHOT_AT", "155"}});
    EXPECT_EQ(run.exit_code, 0);
    const std::string log = log_text();
    EXPECT_THAT(log, HasSubstr("storm: Snow at "));
    const auto coming = log.find("Snow is coming. Everything will get slippery.");
    const auto here = log.find("Snowfall! Every floor is slippery now.");
    // A missing arrival would give npos, the largest value, and pass the order check below by
    // itself.
    ASSERT_NE(coming, std::string::npos);
    ASSERT_NE(here, std::string::npos);
    EXPECT_LT(coming, here);
}

TEST_F(StandinGame, TheWeeklyTowerHasItsStormAndSoloStaysCalm) {
    for (const auto& [mode, stormy] : {std::pair{"wochenturm", true}, std::pair{"solo", false}}) {
        const auto run = play({{"HALVORIA_MODE", mode},
                               {"HALVORIA_AUTOSTART", "1"},
                               {"HALVORIA_NO_FILM", "1"},
                               {"HALVORIA_SHOT", path_text(home / "race.png")},
                               {"HALVORIA_SHOT_AT", "1"}});
        EXPECT_EQ(run.exit_code, 0) << mode;
        const std::string log = log_text();
        // Without this, a solo run that never reached the race would pass as calm.
        ASSERT_THAT(log, HasSubstr("phase: Racing")) << mode;
        if (stormy)
            EXPECT_THAT(log, HasSubstr("storm: ")) << mode;
        else
            EXPECT_THAT(log, Not(HasSubstr("storm: "))) << mode;
    }
}

} // namespace
