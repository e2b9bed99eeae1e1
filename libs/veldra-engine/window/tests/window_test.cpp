/*
 * Drives real windows on a virtual desktop: xdotool sends input and window requests from outside,
 * frames run until the engine's resources show the result, and fields of `Window` are written to
 * check the way back. The `DesktopWindow` tests share a fixture that opens a focused window; the
 * others do without a window manager or without a display. The desktop answers at its own pace, so
 * the tests poll for its answers.
 */
#include "veldra-base/clock.hpp"
#include "veldra-base/os/process.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/testing/virtual_desktop.hpp"
#include "veldra-engine/window/clipboard.hpp"
#include "veldra-engine/window/native_window.hpp"
#include "veldra-engine/window/window_plugin.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

namespace veldra {
namespace {

const UVec2 start_size(640, 400);

class DesktopWindow : public testing::Test {
protected:
    // The focus is awaited because the keys that xdotool sends go to the focused window. The id is
    // looked up by title once, before a test renames the window, and stays valid afterwards.
    void SetUp() override {
        if (const auto why = VirtualDesktop::unavailable()) GTEST_SKIP() << *why;
        app.add_plugin(WindowPlugin{{.title = "under test", .size = start_size}});
        ASSERT_TRUE(world.has_resource<NativeWindow>());
        ASSERT_TRUE(eventually([&] { return window().focused; }));
        id = xdotool({"search", "--name", "under test"});
    }

    const Window& window() const { return world.resource<Window>(); }
    static std::string xdotool(std::vector<std::string> arguments) {
        return VirtualDesktop::xdotool(std::move(arguments));
    }

    /// Runs frames until the desktop has answered.
    bool eventually(const std::function<bool()>& holds, float patience_seconds = 30.0f) {
        // The condition is checked after every single frame, so a state that lasts one frame, such
        // as `just_pressed`, is not missed.
        for (const Stopwatch waited; waited.seconds() < patience_seconds; sleep_for(std::chrono::milliseconds(5))) {
            app.update();
            if (holds()) return true;
        }
        return false;
    }

    // Members are destroyed in reverse order, so the app and its window go before the desktop they
    // are shown on; `world` refers into `app` and must follow it.
    VirtualDesktop desktop;
    App app;
    World& world = app.world();
    std::string id;
};

TEST_F(DesktopWindow, TakesRealKeysAndText) {
    std::vector<std::string> presses;
    app.add(Update, [&](MessageReader<KeyboardInput> inputs) {
        for (const KeyboardInput& input : inputs.read()) {
            if (!input.pressed || input.repeat || input.key == LogicalKey::Other) continue;
            presses.push_back(
                fmt::format("{}{}={}", input.shortcut ? "Ctrl+" : "", key_code_name(input.code), input.text));
        }
    });
    // W stays down at the end: keys arrive in order, so once it is seen as pressed, the earlier
    // ones have been handled too.
    xdotool({"key", "a", "shift+b", "space", "shift+equal", "ctrl+v", "Return", "keydown", "w"});
    ASSERT_TRUE(eventually([&] { return world.resource<Keyboard>().pressed(KeyCode::KeyW); }));
    EXPECT_EQ(presses,
              (std::vector<std::string>{"KeyA=a", "KeyB=B", "Space= ", "Equal=+", "Ctrl+KeyV=v", "Enter=", "KeyW=w"}));
    xdotool({"keyup", "w"});
    EXPECT_TRUE(eventually([&] { return world.resource<Keyboard>().just_released(KeyCode::KeyW); }));

    ASSERT_TRUE(world.edit_resource<Clipboard>().set_text("Küste"));
    EXPECT_EQ(world.resource<Clipboard>().text(), "Küste");
}

TEST_F(DesktopWindow, TakesTheRealMouseAndLocksItsCursor) {
    xdotool({"mousemove", "--window", id, "100", "50", "mousedown", "3"});
    ASSERT_TRUE(eventually([&] { return world.resource<MouseButtons>().just_pressed(MouseButton::Right); }));
    const std::optional<Vec2> pressed_at = window().cursor_position;
    ASSERT_TRUE(pressed_at);
    // X reports a turn of the wheel as a click; button 4 is one step up.
    xdotool({"click", "4"});
    EXPECT_TRUE(eventually([&] { return world.resource<MouseScroll>().delta == Vec2(0, 1); }));

    const auto arrow = std::make_shared<Icon>(UVec2(2), std::vector<std::uint8_t>(16, 255), UVec2(1));
    world.edit_resource<Window>().cursor = {.visible = false, .locked = true, .image = arrow};
    app.update(2);
    xdotool({"mousemove_relative", "30", "0"});
    EXPECT_TRUE(eventually([&] { return world.resource<MouseMotion>().delta.x > 0.0f; }));
    // While the cursor is locked, `read_back` reports the place where it was locked, so movement
    // shows up only in `MouseMotion`.
    EXPECT_EQ(window().cursor_position, pressed_at);

    world.edit_resource<Window>().cursor = {};
    app.update(2);
    xdotool({"mouseup", "3", "mousemove_relative", "7", "9"});
    // Unlocking warps the pointer back to where it was locked, so a press at 100 by 50 and a move
    // of 7 by 9 end at 107 by 59.
    EXPECT_TRUE(eventually([&] { return window().cursor_position == *pressed_at + Vec2(7, 9); }));
    xdotool({"mousemove", "1", "1"});
    EXPECT_TRUE(eventually([&] { return !window().cursor_position; }));
}

TEST_F(DesktopWindow, SurvivesResizingMinimisingAndFullScreenAndEndsWhenClosed) {
    const UVec2 resized(500, 300);
    xdotool({"windowsize", id, "500", "300"});
    ASSERT_TRUE(eventually([&] { return window().size == resized; }));

    xdotool({"windowminimize", id});
    ASSERT_TRUE(eventually([&] { return window().minimized && !window().focused; }));
    EXPECT_EQ(window().size, resized);
    xdotool({"windowactivate", id});
    ASSERT_TRUE(eventually([&] { return !window().minimized && window().focused; }));
    xdotool({"windowminimize", id});
    // The focus may leave a frame after the window is reported minimised; asking before that would ask for nothing.
    ASSERT_TRUE(eventually([&] { return window().minimized && !window().focused; }));
    // `apply_mode` acts on this only because the last reported focus was false; as the window was
    // also reported minimised, it is restored before it is raised.
    world.edit_resource<Window>().focused = true;
    ASSERT_TRUE(eventually([&] { return !window().minimized && window().focused; }))
        << "the program asks for the focus";

    world.edit_resource<Window>().full_screen = true;
    ASSERT_TRUE(eventually([&] { return window().size == UVec2(VirtualDesktop::width, VirtualDesktop::height); }));
    world.edit_resource<Window>().full_screen = false;
    // No size is written here: `Window::size` follows the reported one, so `apply_mode` requests
    // none, and 500 by 300 has to come back from leaving full screen alone.
    ASSERT_TRUE(eventually([&] { return window().size == resized; }));

    world.edit_resource<Window>().title = "renamed";
    world.edit_resource<Window>().size = start_size;
    EXPECT_TRUE(eventually([&] { return xdotool({"getwindowname", id}) == "renamed" && window().size == start_size; }));

    // The window manager closes the active window on Alt+F4, so the user presses it on the game's window. On a busy
    // machine one press was once left unanswered for half a minute; a user presses again, and so does the test.
    const auto closed = [&] {
        // Six tries of five seconds each; the window is activated again before each press, since
        // the keys go to whatever has the focus.
        for (int press = 0; press < 6; ++press) {
            xdotool({"windowactivate", "--sync", id});
            if (!eventually([&] { return window().focused; })) return false;
            xdotool({"key", "alt+F4"});
            if (eventually([&] { return app.exit_status().has_value(); }, 5.0f)) return true;
        }
        return false;
    };
    ASSERT_TRUE(closed());
    EXPECT_EQ(app.exit_status(), 0);
}

TEST_F(DesktopWindow, FollowsAGamepadFromPluggingInToPullingOut) {
    SDL_VirtualJoystickDesc description{};
    description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    description.naxes = SDL_CONTROLLER_AXIS_MAX;
    description.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    description.vendor_id = description.product_id = 0x1234;
    const int device = SDL_JoystickAttachVirtualEx(&description);
    const auto find_pad = [&]() -> const Gamepad* {
        for (auto [pad] : world.query<const Gamepad>()) {
            if (pad.vendor_id == description.vendor_id) return &pad;
        }
        return nullptr;
    };
    ASSERT_TRUE(eventually(find_pad));

    // SDL finds a joystick by its instance id only once it has been opened, so this has to come
    // after the pad has appeared.
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_Y, SDL_PRESSED);
    // SDL's vertical axis grows downwards, so its minimum is the stick pushed fully up, which the
    // engine reports as +1.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, SDL_JOYSTICK_AXIS_MIN);
    EXPECT_TRUE(
        eventually([&] { return find_pad()->pressed(GamepadButton::North) && find_pad()->left_stick().y == 1.0f; }));

    SDL_JoystickDetachVirtual(device);
    EXPECT_TRUE(eventually([&] { return !find_pad(); }));
}

// SDL reports the display's size as soon as full screen is asked for; with no window manager to grant it the window
// stays as it was made, and so must the size that the picture and the pointer are laid out for.
TEST(WindowWithoutWindowManager, KeepsTheSizeItHasWhenFullScreenIsNotGranted) {
    if (const auto why = VirtualDesktop::unavailable()) GTEST_SKIP() << *why;
    const VirtualDesktop desktop(false);
    App app;
    app.add_plugin(WindowPlugin{{.title = "unmanaged", .size = start_size, .full_screen = true}});
    ASSERT_TRUE(app.world().has_resource<NativeWindow>());
    const Window& window = app.world().resource<Window>();
    const std::string id = VirtualDesktop::xdotool({"search", "--sync", "--name", "unmanaged"});
    VirtualDesktop::xdotool({"mousemove", "--window", id, "600", "390"});
    for (const Stopwatch waited; waited.seconds() < 30.0f && !window.cursor_position;) {
        app.update();
        sleep_for(std::chrono::milliseconds(5));
    }
    // `size_in_points` asks the X server, so the size stays 640 by 400 although SDL itself reports
    // the display's.
    EXPECT_EQ(window.size, start_size);
    EXPECT_EQ(window.cursor_position, Vec2(600, 390));

    // A resize that the program does not ask for, as a bare X server delivers it, is followed too.
    VirtualDesktop::xdotool({"windowsize", "--sync", id, "500", "300"});
    for (const Stopwatch waited; waited.seconds() < 30.0f && window.size != UVec2(500, 300);) {
        app.update();
        sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(window.size, UVec2(500, 300));
}

TEST(WindowWithoutDisplay, IsFineWhenHiddenAndAFailureWhenNot) {
    // Set before the plugin is added, because SDL picks its driver when video starts;
    // `has_display` refuses the dummy one.
    os::set_environment_variable("SDL_VIDEODRIVER", "dummy");
    for (const bool visible : {false, true}) {
        App app;
        app.add_plugin(WindowPlugin{{.visible = visible}}).update();
        // A visible window that cannot be opened ends the app with status 1; a hidden one is not
        // needed, and the app runs on without `NativeWindow`.
        EXPECT_EQ(app.exit_status(), visible ? std::optional(1) : std::nullopt);
        EXPECT_FALSE(app.world().has_resource<NativeWindow>());
    }
    // The variable belongs to the whole process, so tests that run later would get the dummy
    // driver too.
    os::set_environment_variable("SDL_VIDEODRIVER", std::nullopt);
}

} // namespace
} // namespace veldra
