#include "veldra-engine/input/input_plugin.hpp"

#include "veldra-engine/app/app.hpp"
#include "veldra-engine/input/gamepad.hpp"
#include "veldra-engine/input/keyboard.hpp"
#include "veldra-engine/input/mouse.hpp"
#include "veldra-engine/window/window.hpp"

#include <cmath>

namespace veldra {
namespace {

/// The part of an axis's travel that reads as zero. Lower, and worn sticks drift; higher, and fine steering is lost.
constexpr float axis_dead_zone = 0.05f;
/// A trigger counts as a pressed button from the first value down to the second. The gap keeps it from chattering.
constexpr float trigger_press = 0.75f;
constexpr float trigger_release = 0.65f;

template <class Button>
void set_button(ButtonInput<Button>& buttons, Button button, bool pressed) {
    if (pressed) {
        buttons.press(button);
    } else {
        buttons.release(button);
    }
}

void read_keyboard(Keyboard& keyboard, MessageReader<KeyboardInput> inputs, MessageReader<WindowFocused> focus) {
    keyboard.clear();
    for (const KeyboardInput& input : inputs.read()) {
        // A repeat must not press anew a key that a system has reset.
        if (!input.repeat && input.code != KeyCode::Unidentified) set_button(keyboard, input.code, input.pressed);
    }
    const auto changes = focus.read();
    if (!changes.empty() && !changes.back().focused) keyboard.release_all();
}

void read_mouse_buttons(MouseButtons& buttons, MessageReader<MouseButtonInput> inputs,
                        MessageReader<WindowFocused> focus) {
    buttons.clear();
    for (const MouseButtonInput& input : inputs.read())
        set_button(buttons, input.button, input.pressed);
    // The release of a button held while the focus goes never arrives. It is forgotten rather than released, since
    // the user let go of nothing that a click could be made of.
    const auto changes = focus.read();
    if (!changes.empty() && !changes.back().focused) buttons.reset_all();
}

void read_mouse_motion(MouseMotion& motion, MouseScroll& scroll, MessageReader<MouseMoved> moves,
                       MessageReader<MouseWheel> turns) {
    motion = {};
    for (const MouseMoved& move : moves.read())
        motion.delta += move.delta;
    scroll = {};
    for (const MouseWheel& turn : turns.read())
        scroll = {scroll.delta + turn.delta, turn.unit};
}

void follow_trigger(Gamepad& pad, GamepadButton button, float value) {
    set_button(pad.buttons, button, value >= (pad.pressed(button) ? trigger_release : trigger_press));
}

void move_axis(Gamepad& pad, GamepadInput::Axis move) {
    const float travel = clamp01(inverse_lerp(axis_dead_zone, 1.0f, std::abs(move.value)));
    pad.axes[static_cast<std::size_t>(move.axis)] = std::copysign(travel, move.value);
    if (move.axis == GamepadAxis::LeftTrigger) follow_trigger(pad, GamepadButton::LeftTrigger, move.value);
    if (move.axis == GamepadAxis::RightTrigger) follow_trigger(pad, GamepadButton::RightTrigger, move.value);
}

/// Works on the world itself, so that a press in the very frame of the connection counts.
void read_gamepads(World& world, Query<Gamepad> pads, MessageReader<GamepadInput> inputs) {
    for (auto [pad] : pads)
        pad.buttons.clear();
    for (const auto& [entity, change] : inputs.read()) {
        if (const auto* connected = std::get_if<GamepadInput::Connected>(&change)) {
            world.insert(entity, Gamepad{.name = connected->name, .vendor_id = connected->vendor_id});
        }
        Gamepad* pad = pads.get(entity);
        if (!pad) continue;
        if (const auto* button = std::get_if<GamepadInput::Button>(&change)) {
            set_button(pad->buttons, button->button, button->pressed);
        } else if (const auto* axis = std::get_if<GamepadInput::Axis>(&change)) {
            move_axis(*pad, *axis);
        } else if (std::holds_alternative<GamepadInput::Disconnected>(change)) {
            world.remove<Gamepad>(entity);
        }
    }
}

} // namespace

void InputPlugin::build(App& app) {
    app.init_resource<Keyboard, MouseButtons, MouseMotion, MouseScroll>();
    app.add(PreUpdate, group(read_keyboard, read_mouse_buttons, read_mouse_motion, read_gamepads).in_set(Stage::Input));
}

} // namespace veldra
