/*
 * Tests the loading screen and the start curtain from the inside out: first the plain functions
 * for stage, tips and pictures, then the systems in a running app. LoadingApp sets up the
 * resources and four course pieces, and a test moves the build along by answering pieces and
 * updating frames. The curtain test instead runs its system by hand and flushes the commands
 * itself. The language is global, so tests that compare wording set it first.
 */
#include "ui/loading/loading.hpp"
#include "ui/loading/loading_systems.hpp"
#include "ui/testing/screen_shots.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-render/view_covered.hpp"

#include <gmock/gmock.h>

namespace halvoria::loading {
namespace {

using render::InstallStatus;

// Covers the stages in the order in which a start passes them, and a failure last.
TEST(LoadingStage, NamesTheStageAndAimsTheBar) {
    set_language(Language::English);
    struct Case {
        InstallStatus status;
        bool course;
        float built;
        std::optional<float> filming;
        std::string text;
        float target;
    };
    for (const Case& c : {
             Case{{}, false, 0, {}, "Loading the WoW installation ...", 0.08f},
             Case{InstallStatus::fetching("Dateiliste (wowdev)", 0.4f),
                  false,
                  0,
                  {},
                  "First start: downloading the file list (wowdev listfile) ... 40%",
                  0.044f},
             Case{InstallStatus::fetching("Tabellen-Definitionen", 0.125f),
                  false,
                  0,
                  {},
                  "First start: downloading the table definitions (WoWDBDefs) ... 13%",
                  0.0275f},
             Case{InstallStatus::fetching("Karten", 1.0f),
                  false,
                  0,
                  {},
                  "First start: downloading Karten ... 100%",
                  0.08f},
             Case{InstallStatus::ready("build"), false, 0, {}, "Loading the world ...", 0.25f},
             Case{InstallStatus::ready("build"), true, 1.0f, {}, "Building the track ... 100%", 0.7f},
             Case{InstallStatus::ready("build"), true, 1.0f, 0.5f, "Filming the preview (first start only) ...", 0.85f},
             Case{InstallStatus::failed("no data"), true, 1.0f, {}, "", 0.0f},
         }) {
        const Stage stage = loading_stage({c.status, c.course, c.built, c.filming});
        EXPECT_EQ(stage.text, c.text);
        // The targets are floats worked out by arithmetic, so they are compared with a tolerance.
        EXPECT_NEAR(stage.target, c.target, 1e-5f) << c.text;
    }
}

TEST(LoadingTips, RunThroughTheEightInOrder) {
    set_language(Language::English);
    // Integer division turns seconds into a tip: 13 / 6 is 2, so the tip stays the same from 12 s
    // until 18 s.
    EXPECT_EQ(loading_tip(13 / 6, {}), loading_tip(2, {}));
    EXPECT_THAT(loading_tip(2, {}), testing::HasSubstr("Kick"));
    // 48 / 6 is 8, one past the last tip, and has to lead back to the first.
    EXPECT_EQ(loading_tip(48 / 6, {}), loading_tip(0, {}));
}

// A tip names the key the player bound, or the default one, with the key's label in the current
// language: the same default reads Shift in English and Umschalt in German.
TEST(LoadingTips, NameThePlayersOwnKeys) {
    struct Case {
        Language language;
        KeyOverrides keys;
        std::size_t tip;
        std::string text;
    };
    // Stored names are key codes and not labels: KeyG shows as G, ControlLeft as Ctrl and Digit5
    // as 5.
    for (const Case& c : {
             Case{Language::English, {}, 2, "Your Kick (F) shoves rivals off their spot."},
             Case{Language::English, {}, 1, "On narrow beams, walk rather than run (Shift)."},
             Case{Language::English, {{"kick", "KeyG"}}, 2, "Your Kick (G) shoves rivals off their spot."},
             Case{Language::English, {{"walk", "ControlLeft"}}, 1, "On narrow beams, walk rather than run (Ctrl)."},
             Case{Language::German, {{"kick", "Digit5"}}, 2, "Dein Tritt (5) stößt Rivalen von ihrem Platz."},
             // A stored name that is no key leaves the default.
             Case{Language::German, {{"walk", "Shift"}}, 1, "Auf schmalen Balken lieber gehen als rennen (Umschalt)."},
         }) {
        set_language(c.language);
        EXPECT_EQ(loading_tip(c.tip, c.keys), c.text);
    }
    // The last case leaves German set, which would carry over into later tests of the same
    // program.
    set_language(Language::English);
}

// The name becomes a file name in the picture cache, so separators, a leading dot and an empty
// name must give no picture.
TEST(LoadingArt, NeverFetchesAPictureUnderANameThatIsNoFileName) {
    for (const char* name : {"../settings", "a/b", ".hidden", "", "x\\y"})
        EXPECT_EQ(load_art("shots/x.jpg", name), std::nullopt) << name;
    // Here the name is a fine one and the path is what climbs out of its folder.
    EXPECT_EQ(load_art("../../admin", "key-art-test"), std::nullopt);
    // Only the first bytes are looked at, so three are enough for a yes, while a body shorter than
    // the signature is a no.
    EXPECT_TRUE(is_jpeg_body(Bytes{0xFF, 0xD8, 0xFF}));
    EXPECT_FALSE(is_jpeg_body(Bytes{0x89, 'P', 'N', 'G'}));
    EXPECT_FALSE(is_jpeg_body(Bytes{0xFF}));
}

/// The loading screen in an app that draws nothing, over a course of four pieces.
struct LoadingApp {
    explicit LoadingApp(UVec2 size = {1600, 900}, bool draw = false) : studio(size, draw) {
        App& app = studio.app;
        app.init_state(Phase::Loading).add_plugin<LoadingScreenPlugin>();
        // With the installation ready and a course present, the screen starts at the building
        // stage.
        app.insert_resource(InstallStatus::ready("build"));
        app.insert_resource(course::Course{});
        app.insert_resource(combat::Spells{.list = {{.name = "Sprint"}}});
        app.insert_resource(TitleClips{});
        app.insert_resource(menu::StartPending{});
        app.insert_resource(RaceChoice{.mode = Mode::Endlos});
        // The pieces start without an answer, so the build stands at 0 of 4 until answer() is
        // called.
        for (int i = 0; i < 4; ++i)
            pieces.push_back(studio.world.spawn(course::CoursePiece{}));
    }

    // Marks the first pieces as failed, which counts as answered just as a loaded model would. The
    // count is a total and not an addition: answer(4) after answer(3) adds only the fourth. It
    // must not exceed the four pieces.
    void answer(std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            studio.world.insert(pieces[i], render::ModelFailed{});
    }

    // The fallback tells a missing status node apart from one whose text is empty.
    std::string status() {
        for (auto [text] : studio.world.query<const Text, With<LoadingStatus>>())
            return text.value;
        return "(none)";
    }

    // The width in percent, from 0 to 100, or -1 when there is no bar.
    float fill() {
        for (auto [style] : studio.world.query<const Style, With<LoadingFill>>())
            return style.width.value;
        return -1;
    }

    screens::ScreenStudio studio;
    std::vector<Entity> pieces;
};

// One unanswered piece has to hold the screen in Loading, and the last answer has to release it.
TEST(LoadingScreen, FollowsTheBuildAndLeavesForTheTitleWhenAllIsReady) {
    set_language(Language::English);
    // Without the filming stage the build is the last thing to wait for. Declared before the app,
    // the variable outlives it.
    const ScopedEnv no_film("HALVORIA_NO_FILM", "1");
    LoadingApp loading;
    loading.answer(3);
    loading.studio.app.update(2);
    EXPECT_EQ(loading.status(), "Building the track ... 75%");
    EXPECT_GT(loading.fill(), 0.0f);
    // Three of four pieces aim the bar at 60 percent. After two frames it must have set off
    // without having arrived.
    EXPECT_LT(loading.fill(), 60.0f) << "the bar eases towards its target";
    loading.studio.app.update(120);
    EXPECT_NEAR(loading.fill(), 60.0f, 0.1f);
    EXPECT_EQ(loading.studio.world.resource<State<Phase>>().get(), Phase::Loading);

    loading.answer(4);
    // Twenty seconds of frames at 60 a second is a generous upper limit; the next test checks how
    // soon the screen leaves.
    loading.studio.app.update(60 * 20 + 2);
    EXPECT_EQ(loading.studio.world.resource<State<Phase>>().get(), Phase::Title);
    EXPECT_EQ(loading.studio.world.query<const LoadingTip>().count(), 0u) << "the screen goes with Loading";
}

TEST(LoadingScreen, LeavesSoonOnceNothingLoadsAnyMoreWithoutWaitingForHeroPictures) {
    const ScopedEnv no_film("HALVORIA_NO_FILM", "1");
    LoadingApp loading;
    loading.answer(4);
    // No hero is framed: the menus show each portrait as it arrives.
    loading.studio.app.update(60);
    // The switch has to fall after frame 60 and by frame 100, that is between 1 and about 1.7
    // seconds at 60 frames a second.
    EXPECT_EQ(loading.studio.world.resource<State<Phase>>().get(), Phase::Loading);
    EXPECT_TRUE(loading.studio.world.has_resource<render::ViewCovered>()) << "the world streams in unseen";
    loading.studio.app.update(40);
    EXPECT_EQ(loading.studio.world.resource<State<Phase>>().get(), Phase::Title);
    EXPECT_FALSE(loading.studio.world.has_resource<render::ViewCovered>()) << "the title shows the world";
}

TEST(LoadingScreen, TipsWithTheKeysThePlayerBound) {
    set_language(Language::English);
    // No piece is answered here, so the screen cannot leave before the third tip is due.
    LoadingApp loading;
    loading.studio.world.insert_resource(Settings{.keys = {{"kick", "KeyG"}}});
    // The third tip, from 12 s on, while the course still builds.
    loading.studio.app.update(60 * 13);
    std::string tip;
    for (auto [text] : loading.studio.world.query<const Text, With<LoadingTip>>())
        tip = text.value;
    EXPECT_EQ(tip, "Your Kick (G) shoves rivals off their spot.");
}

TEST(LoadingScreen, HidesTheBarWhenTheDataCannotBeOpened) {
    LoadingApp loading;
    // Replaces the ready status that LoadingApp put in.
    loading.studio.world.insert_resource(InstallStatus::failed("no data"));
    loading.studio.app.update(2);
    for (auto [style] : loading.studio.world.query<const Style, With<LoadingBar>>())
        EXPECT_FALSE(style.display);
    // An empty text and not "(none)": the status node stays, it just says nothing.
    EXPECT_EQ(loading.status(), "");
}

// Walks one curtain through its whole life: a pending start on the title, the wait in the
// countdown phase, and its removal.
TEST(StartCurtain, ShowsWhileTheStartWaitsAndUntilTheCountdownRuns) {
    set_language(Language::English);
    LoadingApp loading;
    World& world = loading.studio.world;
    const auto curtains = [&] { return world.query<const StartCurtain>().count(); };
    world.insert_resource(State<Phase>(Phase::Title));
    world.insert_resource(menu::StartPending{0.1f});
    // The first run only queues the curtain, and the flush creates it. The second run finds it and
    // sets the bar, and must not spawn another.
    world.run(start_curtain);
    world.flush();
    world.run(start_curtain);
    world.flush();
    EXPECT_EQ(curtains(), 1u);
    for (auto [style] : world.query<const Style, With<CurtainFill>>())
        EXPECT_FLOAT_EQ(style.width.value, 10.0f);
    // All texts are searched, since the site's title has no marker of its own.
    bool sky_ladder = false;
    for (auto [text] : world.query<const Text>())
        sky_ladder |= text.value == "Sky Ladder";
    EXPECT_TRUE(sky_ladder) << "an endless climb shows its tower";

    world.insert_resource(State<Phase>(Phase::Countdown));
    // A fresh clock has no countdown value yet, which is what keeps the curtain up.
    world.insert_resource(race::RaceClock{});
    world.run(start_curtain);
    world.flush();
    EXPECT_EQ(curtains(), 1u) << "the racers are still loading";
    // Any value means that the countdown runs, so the next run has to take the curtain away.
    world.edit_resource<race::RaceClock>().countdown = 3.0f;
    world.run(start_curtain);
    world.flush();
    EXPECT_EQ(curtains(), 0u);
}

// Draws both screens in each language and window size, as wordings differ in length and small
// windows leave less room.
TEST(LoadingPictures, FitEveryWindow) {
    const ScopedEnv no_film("HALVORIA_NO_FILM", "1");
    for (const Language language : {Language::English, Language::German}) {
        set_language(language);
        for (const UVec2& size : screens::screen_sizes) {
            LoadingApp loading(size, true);
            // One piece stays unanswered, so the loading screen is still there after 90 frames,
            // with its bar settled.
            loading.answer(3);
            loading.studio.app.update(90);
            loading.studio.shoot(fmt::format("loading-{}", language_tag(language)));
            loading.studio.expect_texts_fit();
            loading.studio.expect_no_raw_keys();

            // Setting the state directly skips the rest of the loading. Of the two frames that
            // follow, the first spawns the curtain and the second fills its bar to 55 percent.
            loading.studio.world.insert_resource(State<Phase>(Phase::Title));
            loading.studio.world.insert_resource(menu::StartPending{0.55f});
            loading.studio.app.update(2);
            loading.studio.shoot(fmt::format("curtain-{}", language_tag(language)));
        }
    }
}

} // namespace
} // namespace halvoria::loading
