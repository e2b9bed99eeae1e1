/*
 * Runs the settings plugin in a headless app and checks how the graphics quality is applied, first
 * chosen and lowered. The fixture sends saved settings to a temporary folder and drives the race
 * clock by hand, frame by frame. Tests change resources or entities through `world()`, let the app
 * update, and then read the settings, the saved file or the render components.
 */
#include "shell/settings/graphics_quality.hpp"

#include <gmock/gmock.h>

#include "base/i18n.hpp"
#include "base/phase.hpp"
#include "shell/settings/settings_plugin.hpp"
#include "shell/tests/language_scope.hpp"
#include "veldra-base/testing/log_capture.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-base/testing/temp_folder.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-render/models/texture.hpp"

namespace halvoria {
namespace {

class GraphicsQuality : public testing::Test {
protected:
    /// Frames of `frame_seconds` each, in a race.
    void start(Settings settings, double frame_seconds = 1.0 / 60) {
        // Each call replaces the app, so a second call within a test stands for the next start of
        // the game, while the saves folder stays the same.
        app = std::make_unique<App>(RunMode::headless(frame_seconds));
        app->insert_resource(std::move(settings)).insert_resource(race::RaceClock{}).insert_resource(race::Feed{});
        app->init_state(Phase::Racing).add_plugin<SettingsPlugin>();
        app->update();
    }

    World& world() { return app->world(); }
    const Settings& settings() { return world().resource<Settings>(); }

    /// Runs the race on for this many seconds of race time.
    void race_for(float seconds, float frame_seconds) {
        // The race clock is moved here and not by the app, so `frame_seconds` should equal the
        // value given to `start`; otherwise race time and frame time drift apart.
        for (float run = 0; run < seconds; run += frame_seconds) {
            world().edit_resource<race::RaceClock>().elapsed += frame_seconds;
            app->update();
        }
    }

    // The order of the members matters: `saves` needs the path of `folder`, and `app`, declared
    // last, is destroyed first, while the folder and the switches are still in place.
    TempFolder folder;
    ScopedEnv saves{"HALVORIA_SAVES", path_text(folder.path())};
    // Unset here, so that a value from the surrounding environment cannot change the results.
    ScopedEnv hidden{"HALVORIA_HIDDEN", std::nullopt};
    std::unique_ptr<App> app;
};

TEST_F(GraphicsQuality, TheRendererFollowsThePreset) {
    struct Case {
        std::uint8_t quality;
        bool little_memory;
        std::uint32_t texture_limit;
        bool shadows;
        bool multisampling;
    };
    // `little_memory` counts only at quality 0, where it halves the texture limit from 512 to 256;
    // quality 1 keeps 2048 with it. A number past the presets, such as 9, acts like the highest,
    // and `~0u` means no limit in practice.
    for (const auto& [quality, little_memory, texture_limit, shadows, multisampling] : {
             Case{0, false, 512, false, false},
             Case{0, true, 256, false, false},
             Case{1, true, 2048, true, false},
             Case{2, false, ~0u, true, true},
             Case{9, true, ~0u, true, true},
         }) {
        Settings chosen;
        chosen.quality = quality;
        chosen.little_memory = little_memory;
        chosen.quality_known = true;
        start(chosen);
        // Light and camera start with the opposite of the expected values, so the checks pass only
        // if the update really wrote to them.
        const Entity sun = world().spawn(DirectionalLight{.shadows = !shadows});
        const Entity camera = world().spawn(Camera{.multisampling = !multisampling});
        app->update();
        EXPECT_EQ(render::max_texture_size.load(), texture_limit) << int(quality);
        EXPECT_EQ(world().get<DirectionalLight>(sun)->shadows, shadows) << int(quality);
        EXPECT_EQ(world().get<Camera>(camera)->multisampling, multisampling) << int(quality);
    }
}

TEST_F(GraphicsQuality, TheFirstStartChoosesByTheKindOfGraphicsCard) {
    for (const auto& [type, quality] :
         {std::pair{DeviceType::DiscreteGpu, quality_high}, std::pair{DeviceType::IntegratedGpu, quality_low},
          std::pair{DeviceType::Cpu, quality_low}}) {
        Settings first;
        // Medium is not among the expected results, so the value below must come from the choice
        // by card type.
        first.quality = quality_medium;
        start(first);
        const LogCapture log;
        world().insert_resource(AdapterInfo{.name = "Card", .device_type = type});
        app->update();
        EXPECT_EQ(settings().quality, quality);
        EXPECT_TRUE(settings().quality_known);
        // Reading the file back shows that the choice was saved and not just made in memory.
        EXPECT_EQ(load_settings(), settings());
        EXPECT_EQ(log.count("graphics card Card"), 1);

        // The next start keeps it, whatever the card.
        start(load_settings());
        // A discrete card would raise a low quality to high if the choice were made again; the
        // loaded `quality_known` prevents that.
        world().insert_resource(AdapterInfo{.name = "Other", .device_type = DeviceType::DiscreteGpu});
        app->update();
        EXPECT_EQ(settings().quality, quality);
    }
}

TEST_F(GraphicsQuality, ASlowRaceStepsDownEveryTenSecondsAfterTheFirstFifteen) {
    ScopedEnv hidden_run{"HALVORIA_HIDDEN", "1"};
    const LanguageScope english(Language::English);
    const float frame = 1.0f / 30;
    start({}, frame);
    // In a hidden run the missing focus does not stop the measurement; the next test shows that it
    // does in a visible one.
    world().edit_resource<Window>().focused = false;

    // The first step is due at 15 + 10 = 25 seconds. At 24.5 the quality is still high, at 25.5 it
    // is medium, and at 35.5 the second step has made it low. The last 30 seconds show that low is
    // the floor.
    race_for(15.0f + 9.5f, frame);
    EXPECT_EQ(settings().quality, quality_high);
    race_for(1.0f, frame);
    EXPECT_EQ(settings().quality, quality_medium);
    EXPECT_EQ(load_settings().quality, quality_medium);
    EXPECT_THAT(world().resource<race::Feed>().lines.back().text, testing::HasSubstr("lowered to Medium"));
    race_for(10.0f, frame);
    EXPECT_EQ(settings().quality, quality_low);
    race_for(30.0f, frame);
    EXPECT_EQ(settings().quality, quality_low);
    EXPECT_TRUE(settings().quality_auto);
}

TEST_F(GraphicsQuality, NothingIsLoweredWithoutFocusOrOnceThePlayerChose) {
    const float frame = 1.0f / 30;
    start({}, frame);
    // These 20 seconds hold 5 seconds of measurement after the first 15. Had the loss of focus
    // only paused it, 5 + 8 = 13 seconds would be enough for a step; started afresh, it has just
    // 8.
    race_for(20.0f, frame);
    world().edit_resource<Window>().focused = false;
    race_for(8.0f, frame);
    world().edit_resource<Window>().focused = true;
    race_for(8.0f, frame);
    EXPECT_EQ(settings().quality, quality_high) << "the measurement starts again with the focus";

    Settings chosen;
    chosen.quality_auto = false;
    start(chosen, frame);
    race_for(60.0f, frame);
    EXPECT_EQ(settings().quality, quality_high);
}

} // namespace
} // namespace halvoria
