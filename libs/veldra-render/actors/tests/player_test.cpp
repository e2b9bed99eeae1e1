/*
 * Tests how keys, buttons, sticks and the mouse move a hero and the orbit camera that follows it.
 * Each test builds its own Game, sends input events into its world, runs a number of frames and
 * compares positions, angles or components with exact results. Time comes from the frame rate
 * given to Game: at the default 60 frames per second, update(30) is half a second. A pressed key
 * or button counts as held until its release is sent, so the order of sends and updates is part of
 * each case.
 */
#include "veldra-render/actors/camera/orbit_camera.hpp"
#include "veldra-render/actors/testing/playground.hpp"
#include "veldra-render/actors/units/player_control.hpp"

#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/ui/pointer.hpp"

#include <gtest/gtest.h>

namespace veldra::render {
namespace {

/// A hero at the origin who faces -z, with the camera behind.
struct Game : testing::Playground {
    // The members below are initialized before this body runs, so the hero exists and the camera's
    // spawn is already queued. The flush carries out that spawn, without which orbit() would find
    // no component to write to. The last update lets the camera take its place before a test
    // begins.
    explicit Game(double frames_per_second = 60) : Playground(frames_per_second) {
        app.add_plugin<PlayerControlPlugin>().add_plugin<OrbitCameraPlugin>();
        world.flush();
        orbit() = {.pitch = 0, .distance = 10, .target = hero};
        app.update();
    }

    // Looks the component up anew at each call, so that a test keeps no reference across spawns
    // and inserts.
    OrbitCamera& orbit() { return *world.edit<OrbitCamera>(camera); }
    void key(KeyCode code, bool pressed = true) { world.send(KeyboardInput{.code = code, .pressed = pressed}); }
    void button(MouseButton which, bool pressed = true) { world.send(MouseButtonInput{which, pressed}); }

    // Must stay above the camera in this struct: members are initialized in order of declaration,
    // and the constructor makes this entity the camera's target.
    Entity hero = add_unit(Vec3(0), {}, PlayerControl{});
    Entity camera = spawn_orbit_camera(world.commands(), Vec3(0), 10, 0);
};

TEST(PlayerControl, HalfASecondOfEachInput) {
    using enum KeyCode;
    using enum MouseButton;
    // Distances are for 30 frames, or 0.5 s: 3.5 is a run at 7 units per second, 2.25 is walking
    // backwards at 4.5, and 1.25 is a walk at 2.5. A turn of half_pi is half a circle per second.
    // Holding the right button makes A a sidestep, and both buttons together run ahead even
    // against S. A stick at 0.4 walks, at 0.1 it does nothing, and a walking key overrules it.
    const struct {
        std::vector<KeyCode> keys;
        std::vector<MouseButton> buttons;
        Vec2 stick;
        Vec2 walked;
        float yaw, camera_yaw;
    } cases[] = {
        {{KeyW}, {}, {}, {0, -3.5f}, 0, 0},
        {{KeyS}, {}, {}, {0, 2.25f}, 0, 0},
        {{KeyE, ShiftRight}, {}, {}, {1.25f, 0}, 0, 0},
        {{KeyA}, {}, {}, {}, half_pi, half_pi},
        {{KeyA}, {Left}, {}, {}, half_pi, 0},
        {{KeyA}, {Right}, {}, {-3.5f, 0}, 0, 0},
        {{NumLock}, {}, {}, {0, -3.5f}, 0, 0},
        {{KeyS}, {Left, Right}, {}, {0, -3.5f}, 0, 0},
        {{}, {}, {0.4f, 0}, {1.25f, 0}, -half_pi, 0},
        {{}, {}, {-1, 0}, {-3.5f, 0}, half_pi, 0},
        {{}, {}, {0.1f, 0.1f}, {}, 0, 0},
        {{KeyW}, {}, {1, 0}, {0, -3.5f}, 0, 0},
    };
    for (const auto& input : cases) {
        // The loop variable is a reference into the array, so this subtraction gives the index of
        // the case. A copy would break it.
        SCOPED_TRACE(&input - cases);
        Game game;
        for (const KeyCode code : input.keys)
            game.key(code);
        for (const MouseButton which : input.buttons)
            game.button(which);
        // A gamepad is there in each case, so the rows without a stick also show that a centred
        // stick does not disturb the keys.
        game.world.spawn(Gamepad{.axes = {input.stick.x, input.stick.y}});
        game.app.update(30);
        EXPECT_LT(distance(xz(game.position(game.hero)), input.walked), 0.01f);
        EXPECT_NEAR(game.world.get<Transform>(game.hero)->yaw(), input.yaw, 0.001f);
        EXPECT_NEAR(game.orbit().yaw, input.camera_yaw, 0.001f);
    }
}

TEST(PlayerControl, AutorunLastsUntilAWalkingKeyAndTheCameraSwingsInTheShortWay) {
    Game game;
    game.orbit().turn_rate = 2.5f;
    // The camera is 1 radian short of a full turn, and the way back to 0 is that radian upwards,
    // not tau - 1 downwards. The gap shrinks exponentially: after one second at rate 2.5 it is
    // exp(-2.5), or about 0.082, so the yaw ends near 6.201.
    game.orbit().yaw = tau - 1;
    game.button(MouseButton::Back);
    game.app.update(60);
    EXPECT_NEAR(game.orbit().yaw, tau - std::exp(-2.5f), 0.001f);
    // Press and release reach the same frame. The press alone has to end the autorun, even though
    // the key is no longer down when the frame is over.
    game.key(KeyCode::KeyS);
    game.key(KeyCode::KeyS, false);
    game.app.update();
    EXPECT_EQ(game.unit(game.hero).state, UnitState::Standing);
}

TEST(PlayerControl, AutorunCarriesOverOnlyToTheUnitThatItWasSwitchedOnFor) {
    enum class Press { InAMenu, InThePreviousRace, WhileTheNextAwaitsControl, BeforeAPause };
    const struct {
        Press press;
        bool runs;
    } cases[] = {
        {Press::InAMenu, false},
        {Press::InThePreviousRace, false},
        {Press::WhileTheNextAwaitsControl, true},
        {Press::BeforeAPause, true},
    };
    for (const auto& [press, runs] : cases) {
        SCOPED_TRACE(static_cast<int>(press));
        Game game;
        // The release gets a frame of its own, so that a later press would count as a new one. One
        // call therefore takes two frames and flips the autorun once.
        const auto toggle = [&] {
            game.key(KeyCode::NumLock);
            game.app.update();
            game.key(KeyCode::NumLock, false);
            game.app.update();
        };
        if (press == Press::InThePreviousRace || press == Press::BeforeAPause) toggle();
        // The hero's control ends, as with the results or a pause.
        game.world.remove<PlayerControl>(game.hero);
        // Without control nothing steers the hero any more, so a run that was under way has to be
        // stopped by hand. Otherwise the position taken below would not hold still.
        game.unit(game.hero).steer(Vec3(0), run_gait);
        game.app.update(10);
        if (press == Press::InAMenu) toggle();

        const bool same_unit = press == Press::BeforeAPause;
        // After a pause the same hero is driven again, while the other cases bring in a new unit
        // that first only awaits control. A switch made during that wait counts for the new unit;
        // one made before the unit existed does not.
        const Entity driven = same_unit ? game.hero : game.add_unit(Vec3(10, 0, 0), {}, AwaitsControl{});
        game.app.update(10);
        if (press == Press::WhileTheNextAwaitsControl) toggle();
        const Vec3 before = game.position(driven);
        game.app.update(10);
        ASSERT_EQ(game.position(driven), before) << "a unit that awaits control does not move";

        game.world.insert(driven, PlayerControl{});
        game.app.update(30);
        // 30 frames of running at 7 units per second make 3.5. No walking key is down here, so any
        // distance comes from the autorun.
        EXPECT_NEAR(distance(game.position(driven), before), runs ? 3.5f : 0.0f, 0.01f);
    }
}

TEST(PlayerControl, TheJumpKeyCanBeReboundAndClimbsInFlight) {
    for (const bool flying : {false, true}) {
        Game game;
        game.app.insert_resource(ControlKeys{.jump = KeyCode::KeyJ});
        game.unit(game.hero).flying = flying;
        game.key(KeyCode::KeyJ);
        // 24 frames are 0.4 s. In flight the held key climbs at 21 units per second, which makes
        // 8.4, while a jump from the ground has reached 1.64 by then.
        game.app.update(24);
        EXPECT_NEAR(game.position(game.hero).y, flying ? 21 * 0.4f : 1.64f, 0.01f);
    }
}

TEST(PlayerControl, OrbitCamerasKeepACopyOfThePictureForWaterUnlessTheyHaveTheirOwnSetting) {
    Game game;
    const Entity finer = spawn_orbit_camera(game.world.commands(), Vec3(0), 10, 0);
    const Entity plain = game.world.spawn(Camera{}, Transform{});
    // Carries out the queued spawn, so that the setting can be inserted before the first frame in
    // which the plugin sees this camera.
    game.world.flush();
    game.world.insert(finer, ScreenTransmission{.steps = 3, .quality = TransmissionQuality::High});
    game.app.update();
    EXPECT_EQ(*game.world.get<ScreenTransmission>(game.camera),
              (ScreenTransmission{.steps = 1, .quality = TransmissionQuality::Medium}));
    EXPECT_EQ(game.world.get<ScreenTransmission>(finer)->steps, 3u);
    EXPECT_FALSE(game.world.has<ScreenTransmission>(plain));
}

TEST(OrbitCamera, JumpsInFrontOfAWallAndSlidesBackOut) {
    Game game;
    // The camera looks at a point 1.8 above the hero's feet, and with no pitch it stands at that
    // height, 10 units behind.
    EXPECT_EQ(game.position(game.camera), Vec3(0, 1.8f, 10));
    const Entity wall = game.add_box({-5, 0, 4}, {6, 9, 5});
    game.app.update();
    // The near side of the wall is at z = 4, and the camera keeps 0.25 before it. It gets there in
    // a single frame, whereas the way out takes time: 30 frames at 8 units per second add 4, from
    // 3.75 to 7.75.
    EXPECT_NEAR(game.position(game.camera).z, 3.75f, 1e-4f);
    game.world.despawn(wall);
    game.app.update(30);
    EXPECT_NEAR(game.position(game.camera).z, 7.75f, 1e-3f);

    game.add_box({-5, 0, 4}, {6, 9, 5});
    // With its target gone the camera keeps the last point it looked at and returns to the full
    // distance at once, although a wall stands in between.
    game.world.despawn(game.hero);
    game.app.update();
    EXPECT_EQ(game.position(game.camera), Vec3(0, 1.8f, 10));
}

TEST(OrbitCamera, ViewsAfreshWhatItFollowsOnlyOnceThatIsPutElsewhereOrAnotherTarget) {
    enum class Move { Put, OtherTarget, Fall };
    // Frames of a slow device, where a short put-back is no faster than a run, and of a fast one, where a long fall is
    // faster than any put-back.
    const struct {
        Move move;
        double frames_per_second;
        Vec3 to;
        bool afresh;
    } cases[] = {
        {Move::Put, 5, {8, 0, 0}, true},
        {Move::OtherTarget, 60, {40, 0, 0}, true},
        {Move::Fall, 60, {40, 0, 0}, false},
    };
    for (const auto& [move, frames_per_second, to, afresh] : cases) {
        SCOPED_TRACE(static_cast<int>(move));
        Game game(frames_per_second);
        // The wall spans x from -5 to 6 and so is not behind the hero at x = 8 or 40. A camera
        // that is still close after the move is therefore sliding out, not held by the wall.
        game.add_box({-5, 0, 4}, {6, 9, 5});
        game.app.update();
        ASSERT_NEAR(game.position(game.camera).z, 3.75f, 1e-4f);

        // put() marks the move as a change of place, while the Fall case writes the translation
        // directly and so looks like ordinary motion, however far it goes in one frame.
        if (move == Move::Put) game.unit(game.hero).put(*game.world.edit<Transform>(game.hero), to);
        if (move == Move::OtherTarget) game.orbit().target = game.add_unit(to);
        if (move == Move::Fall) game.world.edit<Transform>(game.hero)->translation = to;
        game.app.update();
        // One frame of sliding out at 8 units per second: at 60 frames per second the camera gets
        // from 3.75 to about 3.883.
        const float slid = 3.75f + 8.0f / static_cast<float>(frames_per_second);
        EXPECT_LT(distance(game.position(game.camera), to + Vec3(0, 1.8f, afresh ? 10 : slid)), 1e-3f);
    }
}

TEST(OrbitCamera, MouseTurnsAndZoomsItButNeverBelowTheGround) {
    Game game;
    game.app.insert_resource(LookSettings{.sensitivity = 2, .invert_y = true});
    game.orbit().smooth_zoom = true;
    game.button(MouseButton::Left);
    // Sideways, 50 units at sensitivity 2 turn the yaw by -0.6, which is 0.006 per unit at
    // sensitivity 1. The 9000 is far more than the pitch can take, so it stops at its limit of
    // -1.5.
    game.world.send(MouseMoved{{50, 9000}});
    game.world.send(MouseWheel{{0, 40}, ScrollUnit::Pixel});
    game.app.update();
    EXPECT_FLOAT_EQ(game.orbit().yaw, -0.6f);
    EXPECT_EQ(game.orbit().pitch, -1.5f);
    // With smooth zoom the wheel's one unit is spread over several frames: after the first the
    // distance is still above 9.5, and a second later it is 9.
    EXPECT_GT(game.orbit().distance, 9.5f);
    EXPECT_FLOAT_EQ(game.position(game.camera).y, 0.3f);

    // The eye keeps 0.3 above the floor, so raising the floor to 1 lifts it from 0.3 to 1.3
    // although the pitch still points it downwards.
    game.orbit().floor = 1.0f;
    game.app.update(60);
    EXPECT_FLOAT_EQ(game.orbit().distance, 9);
    EXPECT_FLOAT_EQ(game.position(game.camera).y, 1.3f);
}

TEST(OrbitCamera, TheArrowKeysTurnItUnlessTheyAreBoundToSomethingElse) {
    Game game;
    game.orbit().keys = true;
    game.app.insert_resource(LookSettings{.taken = {KeyCode::ArrowUp, KeyCode::ArrowLeft}});
    const float yaw = game.orbit().yaw;
    for (const KeyCode key : {KeyCode::ArrowUp, KeyCode::ArrowLeft})
        game.key(key);
    game.app.update(10);
    EXPECT_FLOAT_EQ(game.orbit().pitch, 0.0f) << "the racer runs with it, and the view stays";
    EXPECT_FLOAT_EQ(game.orbit().yaw, yaw);
    // The two taken keys are still down. The free one turns the view all the same, so keys are
    // held back one by one.
    game.key(KeyCode::ArrowDown);
    game.app.update(10);
    EXPECT_LT(game.orbit().pitch, 0.0f);
}

TEST(OrbitCamera, ADragHoldsTheCursorUnlessItBeginsOverTheInterface) {
    for (const bool over_interface : {false, true}) {
        Game game;
        game.world.edit_resource<Window>().cursor_position = Vec2(100);
        // Any entity under the pointer stands for the interface here, and the hero is simply one
        // at hand.
        if (over_interface) game.app.insert_resource(UiPointer{{game.hero}});
        const CursorOptions& cursor = game.world.resource<Window>().cursor;
        game.button(MouseButton::Right);
        game.app.update();
        // The press alone does not hold the cursor. That waits for the mouse to move, so a plain
        // click leaves it visible.
        EXPECT_FALSE(cursor.locked);
        game.world.send(MouseMoved{{1, 0}});
        game.app.update(3);
        EXPECT_EQ(cursor.locked && !cursor.visible, !over_interface);
        game.button(MouseButton::Right, false);
        game.app.update();
        EXPECT_TRUE(cursor.visible && !cursor.locked);
    }
}

} // namespace
} // namespace veldra::render
