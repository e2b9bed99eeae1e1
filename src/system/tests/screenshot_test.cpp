#include "system/screenshot.hpp"

#include <gtest/gtest.h>

#include "veldra-base/os/system_info.hpp"
#include "veldra-base/os/waiting.hpp"
#include "veldra-base/testing/log_capture.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-base/testing/temp_folder.hpp"
#include "veldra-engine/tasks/task.hpp"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace halvoria {
namespace {

using Switch = std::optional<std::string>;

TEST(ShotSwitches, ReadTheirNumbers) {
    EXPECT_EQ(shot_size_of("1280 720"), UVec2(1280, 720));
    EXPECT_EQ(shot_size_of(" +640\t360 and more"), UVec2(640, 360));
    for (const std::string_view absent : {"1280", "1280x720", "1280 -720", "1280 99999999999", "0 720", ""})
        EXPECT_EQ(shot_size_of(absent), std::nullopt) << absent;
    EXPECT_EQ(parse_floats("10 up -5.5 30"), (std::vector<float>{10, -5.5f, 30}));
}

/// Keeps every loading thread busy while it lives, so that loading tasks begun meanwhile wait for its end.
class HeldLoadingThreads {
public:
    HeldLoadingThreads() {
        // More than there are loading threads, which begin work in the order it came in.
        for (unsigned hold = 0; hold < os::usable_processors() + 2; ++hold)
            spawn_task([released = released_] { os::wait_while_equal(*released, false); }).detach();
    }
    HeldLoadingThreads(const HeldLoadingThreads&) = delete;
    HeldLoadingThreads& operator=(const HeldLoadingThreads&) = delete;
    ~HeldLoadingThreads() { release(); }

    void release() {
        *released_ = true;
        os::wake_all(*released_);
    }

private:
    std::shared_ptr<std::atomic<bool>> released_ = std::make_shared<std::atomic<bool>>(false);
};

/// A run in the Loading phase with the screenshot switches set, whose pictures come only when a test hands them in.
class ShotRun : public testing::Test {
protected:
    ShotRun() {
        app.add_plugin<AssetPlugin<Image>>().init_state(Phase::Loading).add(Update, take_shot);
        camera = world.spawn(Camera{}, render::OrbitCamera{});
        ui_camera = world.spawn(Camera::overlay(), DefaultUiCamera{});
    }

    std::vector<Entity> requests() { return world.query<Entity, With<Screenshot>>().entities(); }

    /// Hands in the picture and lets go of its request, as the renderer does.
    void deliver_picture() {
        world.trigger(ScreenshotCaptured{std::make_shared<const RgbaImage>(
                          RgbaImage{.width = 1, .height = 1, .pixels = {1, 2, 3, 255}})},
                      requests()[0]);
        world.despawn(requests()[0]);
    }

    /// As a fixed-step frame does, whose end waits for the loading tasks begun in it.
    void deliver_picture_in_step() {
        const tasks::LockstepFrame frame;
        deliver_picture();
    }

    /// The frame of 1/60 s in which the run asks to end, if it does within `seconds`.
    std::optional<int> frame_of_exit(float seconds) {
        for (int frame = 0; frame < seconds * 60; ++frame) {
            app.update();
            if (app.exit_status()) return frame;
        }
        return std::nullopt;
    }

    App app;
    World& world = app.world();
    Entity camera, ui_camera;
    const TempFolder folder;
    const ScopedEnv shot{"HALVORIA_SHOT", path_text(folder / "shot.png")};
    const ScopedEnv phase{"HALVORIA_SHOT_PHASE", "Loading"};
    const ScopedEnv delay{"HALVORIA_SHOT_AT", "0.5"};
};

TEST_F(ShotRun, WaitsForTheWantedPhaseAndEndsOnceThePictureIsWritten) {
    {
        const ScopedEnv other_phase("HALVORIA_SHOT_PHASE", "loading");
        app.update(60);
        EXPECT_TRUE(requests().empty());
    }
    app.update(30);
    EXPECT_TRUE(requests().empty());
    app.update(2);
    ASSERT_EQ(requests().size(), 1u);
    deliver_picture_in_step();
    // The margin after the delay still holds.
    EXPECT_NEAR(frame_of_exit(3).value_or(999), 89, 2);
    EXPECT_EQ(app.exit_status(), 0);
    EXPECT_TRUE(path_exists(folder / "shot.png"));
}

TEST_F(ShotRun, GoesOnWhileThePictureIsWrittenAndEndsOnlyOnceItIs) {
    app.update(32);
    ASSERT_EQ(requests().size(), 1u);
    HeldLoadingThreads held;
    deliver_picture();
    // Well past the delay and its margin: the picture has arrived, and its file is still to come.
    app.update(120);
    EXPECT_FALSE(path_exists(folder / "shot.png"));
    EXPECT_FALSE(app.exit_status());
    held.release();
    // The writer takes real time, which the frames of a real-time run would take too; the run gives up on the file
    // only 60 s after asking for it.
    for (int frame = 0; frame < 3000 && !app.exit_status(); ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        app.update();
    }
    EXPECT_EQ(app.exit_status(), 0);
    EXPECT_TRUE(path_exists(folder / "shot.png"));
}

TEST_F(ShotRun, EndsTheRunEvenWhereThePhaseOfThePictureEndsBeforeIt) {
    app.update(32);
    ASSERT_EQ(requests().size(), 1u);
    world.edit_resource<NextState<Phase>>().set(Phase::Title);
    deliver_picture_in_step();
    EXPECT_TRUE(frame_of_exit(3));
    EXPECT_EQ(app.exit_status(), 0);
}

TEST_F(ShotRun, ADelayThatIsNoNumberIsFiveSeconds) {
    // "nan" reads as a float; a word does not.
    const ScopedEnv no_number("HALVORIA_SHOT_AT", "nan");
    app.update(5 * 60);
    EXPECT_TRUE(requests().empty());
    app.update(2);
    EXPECT_EQ(requests().size(), 1u);
}

TEST_F(ShotRun, APictureThatNeverArrivesFailsTheRunAndSaysWhy) {
    // A test's app draws nothing, as under VELDRA_DRAW=off.
    ASSERT_EQ(world.resource<RunMode>().draw, DrawMode::Off);
    const LogCapture log;
    app.update(40);
    ASSERT_EQ(requests().size(), 1u);
    world.despawn(requests()[0]);
    EXPECT_TRUE(frame_of_exit(3));
    EXPECT_EQ(app.exit_status(), 1);
    EXPECT_EQ(log.complaints(),
              std::vector<std::string>{"the screenshot got no picture: nothing is drawn under VELDRA_DRAW=off"});
}

TEST_F(ShotRun, AHiddenRunDrawsIntoAPictureOfTheGivenSize) {
    const struct {
        Switch hidden, size;
        std::optional<UVec2> expected;
    } cases[] = {
        {std::nullopt, std::nullopt, std::nullopt},
        {"", std::nullopt, UVec2(1600, 900)},
        {std::nullopt, "1280 720", UVec2(1280, 720)},
        {"1", "1280x720", UVec2(1600, 900)},
    };
    for (const auto& [hidden, size, expected] : cases) {
        const ScopedEnv hidden_switch("HALVORIA_HIDDEN", hidden);
        const ScopedEnv size_switch("HALVORIA_SHOT_SIZE", size);
        world.remove_resource<ShotTarget>();
        world.edit<Camera>(camera)->target = {};
        world.run(prepare_shot_target);
        const ShotTarget* target = world.find_resource<ShotTarget>();
        ASSERT_EQ(target != nullptr, expected.has_value()) << size.value_or("-");
        if (!target) continue;
        EXPECT_EQ(world.resource<Assets<Image>>().get(target->image)->size(), *expected);
        EXPECT_EQ(world.get<Camera>(camera)->target, target->image);
        EXPECT_EQ(world.get<Camera>(ui_camera)->target, target->image);
    }
}

TEST(ShotCamera, HoldsTheViewBehindThePlayersRacerDuringARace) {
    App app;
    World& world = app.world();
    app.init_state(Phase::Countdown).add(Update, aim_shot_camera);
    world.spawn(race::Racer{}, Transform::from_rotation(rotation_y(1.0f)));
    world.spawn(race::Racer{.is_player = true}, Transform::from_rotation(rotation_y(0.5f)));
    const Entity camera = world.spawn(render::OrbitCamera{.yaw = 3, .distance = 10});
    const ScopedEnv view("HALVORIA_SHOT_CAM", "90 up 10 30");
    app.update();
    EXPECT_EQ(world.get<render::OrbitCamera>(camera)->distance, 10);

    world.edit_resource<NextState<Phase>>().set(Phase::Racing);
    app.update();
    const render::OrbitCamera& aimed = *world.get<render::OrbitCamera>(camera);
    EXPECT_NEAR(aimed.yaw, pi / 2 + 0.5f, 1e-5f);
    EXPECT_NEAR(aimed.pitch, pi / 18, 1e-5f);
    EXPECT_EQ(aimed.distance, 30);

    // What it cannot use it says once, and again for another value.
    const LogCapture log;
    world.edit<render::OrbitCamera>(camera)->distance = 12;
    for (const char* unused : {"1 2 3 4", "180,45,14"}) {
        const ScopedEnv view_switch("HALVORIA_SHOT_CAM", unused);
        app.update(3);
        EXPECT_EQ(world.get<render::OrbitCamera>(camera)->distance, 12) << unused;
    }
    EXPECT_EQ(log.count("is left unused: it takes three numbers separated by blanks"), 2);
    EXPECT_TRUE(log.contains("HALVORIA_SHOT_CAM \"180,45,14\" is left unused"));
}

} // namespace
} // namespace halvoria
