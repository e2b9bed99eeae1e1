/*
 * Checks the log lines that describe the state of the game: settings, menu page, window size,
 * frame times and races. The systems run in Update on every frame and keep what they last
 * reported, so the tests change a resource between updates and count which changes lead to a new
 * line. Fixed time steps make the frame figures exact.
 */
#include "system/diagnostics.hpp"

#include <gmock/gmock.h>

#include "veldra-base/testing/log_capture.hpp"
#include "veldra-base/testing/scoped_env.hpp"

namespace halvoria {
namespace {

TEST(Diagnostics, TheSettingsLineShowsWhatLowQualityMakesOfTheView) {
    // The settings ask for view 2, yet the line shows view 0, since it tells what is in effect at
    // low quality and not what was stored. The fields that are not named here keep their defaults.
    EXPECT_EQ(settings_text(
                  {.full_screen = false, .view = 2, .quality = quality_low, .quality_auto = false, .language = "en"}),
              "quality 0 (chosen), view 0, vsync true, shadows true, full screen false, language 'en'");
}

TEST(Diagnostics, SettingsAreLoggedWhenTheirLineChanges) {
    App app;
    app.insert_resource(Settings{}).add(Update, log_settings);
    const LogCapture log;
    app.update();
    // The line does not include this value, so its change logs nothing. The three lines are the
    // first one, the one with vsync off, and the one with vsync on again, which is logged although
    // the same text has appeared before.
    app.world().edit_resource<Settings>().master = 0.1f;
    app.update();
    app.world().edit_resource<Settings>().vsync = false;
    app.update();
    app.world().edit_resource<Settings>().vsync = true;
    app.update();
    EXPECT_EQ(log.count("settings: "), 3);
    EXPECT_EQ(log.count("vsync false"), 1);
}

TEST(Diagnostics, TheMenuLineFollowsThePageAndThePicker) {
    App app;
    app.insert_resource(menu::MenuScreen::Modes).insert_resource(menu::MenuPicker{}).add(Update, log_menu);
    const LogCapture log;
    // The second of these updates finds the same page and picker, and adds no line.
    app.update(2);
    app.world().edit_resource<menu::MenuPicker>() = menu::MenuPicker::Hero;
    app.update();
    app.world().edit_resource<menu::MenuPicker>() = menu::MenuPicker::None;
    app.update(2);
    EXPECT_EQ(log.messages(),
              (std::vector<std::string>{"menu: Modes / None", "menu: Modes / Hero", "menu: Modes / None"}));
}

TEST(Diagnostics, OnlyRealResizesOfTheWindowAreLogged) {
    App app;
    app.add(Update, log_window);
    const LogCapture log;
    const auto resize = [&](UVec2 size) {
        app.world().edit_resource<Window>().size = size;
        app.update();
    };
    // The first size is taken as the starting point without a line. The size 0 by 0 is passed over
    // and does not replace the remembered one, so the return to 1600 by 900 is no change either,
    // and 1280 by 720 is the one resize left.
    resize({1600, 900});
    resize({0, 0});
    resize({1600, 900});
    resize({1280, 720});
    EXPECT_EQ(log.messages(), std::vector<std::string>{"window: 1280x720 (Windowed)"});
}

TEST(Diagnostics, StuckFramesAreLoggedAtMostOnceASecond) {
    App app(RunMode::headless(0.2));
    app.init_state(Phase::Title).add(Update, watch_frames);
    const LogCapture log;
    // Five frames of 200 ms fill one second and give one line, and the second line comes within
    // the next two frames.
    app.update(5);
    EXPECT_EQ(log.count("stuck frame 200 ms in Title (0 shaders building, 0 tiles loaded)"), 1);
    app.update(2);
    EXPECT_EQ(log.count("stuck frame"), 2);
    const ScopedEnv frames("HALVORIA_FRAMES", "");
    // These ten frames last two seconds and would bring further lines, but while this variable is
    // set the stuck frames are not reported here.
    app.update(10);
    EXPECT_EQ(log.count("stuck frame"), 2);
}

TEST(Diagnostics, AFramesLineSumsUpAMinuteOfOnePhase) {
    App app;
    app.init_state(Phase::Title).add(Update, watch_frames);
    const LogCapture log;
    // Forty seconds of Title and fifty of Racing make more than a minute together but not in one
    // phase, so nothing is logged: the change of phase starts the sum anew. Eleven more seconds
    // bring Racing to 61 and the line out.
    app.update(40 * 60);
    app.world().edit_resource<NextState<Phase>>().set(Phase::Racing);
    app.update(50 * 60);
    EXPECT_THAT(log.messages(), testing::IsEmpty());
    // The float holds 42.25 exactly, and this tie is rounded to the even digit, giving 42.2 in the
    // line.
    app.world().insert_resource(race::RaceClock{.elapsed = 42.25f});
    app.update(11 * 60);
    EXPECT_THAT(log.messages(), testing::ElementsAre("frames Racing, race 42.2 s: 60 fps, slowest 17 ms, 0 stuck"));
}

TEST(Diagnostics, RacesAreLoggedWithTheirCourseAndRacers) {
    App app;
    World& world = app.world();
    app.insert_resource(RaceChoice{.hero = 3, .loadout = {1, 2, 3, 4}, .mode = Mode::Endlos})
        .insert_resource(Settings{})
        .insert_resource(race::RaceClock{.elapsed = 61.04f})
        .add(Update, chain(log_race_start, log_race_end));
    world.spawn(race::Racer{.name = "Ada", .node = 7, .summit = 60.5f, .falls = 2, .is_player = true});
    world.spawn(race::Racer{.name = "Bot"});
    const LogCapture log;
    // A single update runs both systems, so the line for the start and one line for the end of
    // each racer arrive together. No Course resource exists, which the text states in brackets,
    // and a racer without a node or a finish time is written with None.
    app.update();
    EXPECT_THAT(log.messages(),
                testing::UnorderedElementsAre(
                    "race: Endlos on Level(Himmelsleiter) (no course), hero 3, loadout [1, 2, 3, 4], 2 racers [Ada "
                    "(you), Bot], together false, quality 2",
                    "race end 61.0 s: Ada (you) at point Some(7), finished Some(60.5), 2 falls",
                    "race end 61.0 s: Bot at point None, finished None, 0 falls"));
}

} // namespace
} // namespace halvoria
