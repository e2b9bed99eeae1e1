/*
 * Opens the desktop window and keeps it in step with the app. Early in a frame SDL's queue is
 * drained into messages, and then the native window's state is read back into the `Window`
 * resource. Late in the frame that resource is applied to the native window. The resource is thus
 * the meeting point of both directions, and `build` registers these steps only once the window is
 * open.
 */
#include "veldra-engine/window/window_plugin.hpp"

#include "veldra-base/log.hpp"
#include "veldra-engine/app/app.hpp"
#include "veldra-engine/input/mouse.hpp"
#include "veldra-engine/window/clipboard.hpp"
#include "veldra-engine/window/gamepad_devices.hpp"
#include "veldra-engine/window/key_events.hpp"
#include "veldra-engine/window/native_window.hpp"

#include <SDL.h>

namespace veldra {
namespace {

constexpr Logger logger{"veldra_engine::window"};

std::optional<MouseButton> mouse_button_of(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return MouseButton::Left;
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    case SDL_BUTTON_X1: return MouseButton::Back;
    case SDL_BUTTON_X2: return MouseButton::Forward;
    default: return std::nullopt;
    }
}

void translate(const SDL_Event& event, World& world, KeyTranslator& keys) {
    switch (event.type) {
    case SDL_QUIT: world.send(AppExit{}); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: keys.add_key(event.key); break;
    case SDL_TEXTINPUT: keys.add_text(event.text.text); break;
    case SDL_MOUSEMOTION: world.send(MouseMoved{Vec2(event.motion.xrel, event.motion.yrel)}); break;
    case SDL_MOUSEWHEEL: world.send(MouseWheel{{event.wheel.preciseX, event.wheel.preciseY}}); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // SDL can number more buttons than the five known here; a press of another one sends no
        // message.
        if (const auto button = mouse_button_of(event.button.button)) {
            world.send(MouseButtonInput{*button, event.button.state == SDL_PRESSED});
        }
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) world.send(WindowFocused{true});
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) world.send(WindowFocused{false});
        break;
    default: break;
    }
}

void fetch_events(World& world, GamepadDevices& gamepads, Local<KeyTranslator> keys) {
    for (SDL_Event event; SDL_PollEvent(&event) != 0;) {
        translate(event, world, *keys);
        gamepads.translate(event, world);
    }
    // Keys wait until the queue is empty, because SDL reports the text of a key press as an event
    // of its own, after the press. Key messages therefore follow the frame's mouse messages.
    for (KeyboardInput& input : keys->take())
        world.send(std::move(input));
}

void follow_desktop(NativeWindow& native, Mut<Window> window) {
    // The second `edit` is called for its effect alone, and only when `read_back` returned true.
    if (native.read_back(window.edit_unmarked())) window.edit();
}

void apply_window(NativeWindow& native, const Window& window) {
    native.apply(window);
}

} // namespace

void WindowPlugin::build(App& app) {
    World& world = app.world();
    Window& resource = world.insert_resource(window);
    // Leaving here or on a failed opening registers no systems, so none runs without its
    // `NativeWindow`.
    if (!window.visible) return;

    auto native = NativeWindow::open(window, world.resource<RunMode>().draw != DrawMode::Off);
    if (!native) {
        logger.error("the window cannot be opened: {}", native.error());
        resource.visible = false;
        world.send(AppExit{1});
        return;
    }
    // Before the first frame, so that the program starts from the window it got and not from the
    // one it asked for. It must precede the move below.
    native->read_back(resource);
    app.insert_resource(std::move(*native)).insert_resource(Clipboard::of_desktop()).init_resource<GamepadDevices>();
    app.add(First, chain(fetch_events, follow_desktop));
    app.add(Last, group(apply_window).late());
}

} // namespace veldra
