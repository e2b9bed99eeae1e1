/*
 * Drives a whole `App` from outside: messages are sent, `update` runs one frame, and the resulting
 * resources and components are checked. Messages sent between two updates belong to the same
 * frame, so where the `update` calls stand decides what each check means. The state carries over
 * from frame to frame within a test, so the steps cannot be reordered.
 */
#include "veldra-engine/engine.hpp"

#include <gtest/gtest.h>

namespace veldra {
namespace {

TEST(Input, ATapWithinOneFrameCountsAndALostFocusLetsGo) {
    App app;
    World& world = app.world();
    const auto& keys = world.resource<Keyboard>();
    world.send(KeyboardInput{.code = KeyCode::Space});
    world.send(KeyboardInput{.code = KeyCode::Space, .pressed = false});
    world.send(KeyboardInput{.code = KeyCode::KeyW});
    app.update();
    EXPECT_TRUE(keys.just_pressed(KeyCode::Space) && keys.just_released(KeyCode::Space));
    // The tap on Space has left nothing held, while W stays down for the frames that follow.
    EXPECT_EQ(keys.all_pressed(), std::vector{KeyCode::KeyW});

    // W is still held from the frame before, so a repeat must not count as a new press.
    world.send(KeyboardInput{.code = KeyCode::KeyW, .repeat = true});
    app.update();
    EXPECT_FALSE(keys.any_just_pressed());
    const auto& buttons = world.resource<MouseButtons>();
    world.send(MouseButtonInput{MouseButton::Right});
    app.update();
    EXPECT_TRUE(buttons.pressed(MouseButton::Right));
    world.send(WindowFocused{false});
    app.update();
    EXPECT_TRUE(keys.just_released(KeyCode::KeyW));
    EXPECT_FALSE(buttons.pressed(MouseButton::Right) || buttons.just_released(MouseButton::Right))
        << "a button held while the focus went is not held, and makes no click";
}

TEST(Input, AnInjectedGamepadWorksFromItsFirstFrame) {
    App app;
    World& world = app.world();
    const Entity entity = world.spawn();
    // The connection goes first, and the button and axes follow in the same frame, before the
    // entity has had a `Gamepad` for even one update.
    world.send(GamepadInput{entity, GamepadInput::Connected{"pad", 0x054C}});
    world.send(GamepadInput{entity, GamepadInput::Button{GamepadButton::South}});
    world.send(GamepadInput{entity, GamepadInput::Axis{GamepadAxis::LeftStickX, 0.03f}});
    world.send(GamepadInput{entity, GamepadInput::Axis{GamepadAxis::LeftStickY, -1.0f}});
    app.update();
    const Gamepad& pad = *world.get<Gamepad>(entity);
    EXPECT_TRUE(pad.just_pressed(GamepadButton::South));
    // The 0.03 on X reads as zero, while the full deflection on Y arrives unchanged.
    EXPECT_EQ(pad.left_stick(), Vec2(0.0f, -1.0f));

    // The order of the rows matters: 0.7 is not pressed on the way up but still pressed on the way
    // down from 0.8. One threshold for both directions could not pass.
    for (const auto& [pull, pressed] : {std::pair{0.7f, false}, {0.8f, true}, {0.7f, true}, {0.6f, false}}) {
        world.send(GamepadInput{entity, GamepadInput::Axis{GamepadAxis::RightTrigger, pull}});
        app.update();
        EXPECT_EQ(pad.pressed(GamepadButton::RightTrigger), pressed) << pull;
    }
    world.send(GamepadInput{entity, GamepadInput::Disconnected{}});
    // This update removes the component, so `pad` must not be read after it.
    app.update();
    EXPECT_FALSE(world.has<Gamepad>(entity));
}

} // namespace
} // namespace veldra
