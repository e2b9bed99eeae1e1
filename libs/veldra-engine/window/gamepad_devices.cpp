/*
 * Turns SDL's controller events into `GamepadInput` messages and keeps an entity for each open
 * pad. The constructor starts SDL's controller subsystem, and `translate` then takes the events
 * one by one: a connection opens the pad and spawns its entity, a removal undoes both, and axis
 * and button events look the entity up by instance id.
 */
#include "veldra-engine/window/gamepad_devices.hpp"

#include "veldra-base/log.hpp"
#include "veldra-engine/ecs/world.hpp"
#include "veldra-engine/input/gamepad.hpp"

#include <algorithm>
#include <iterator>

#include <SDL.h>

namespace veldra {
namespace {

constexpr Logger logger{"veldra_engine::window"};

/// In the order of `SDL_GameControllerButton`; its later ones are paddles and touch pads.
constexpr GamepadButton buttons[] = {
    GamepadButton::South,      GamepadButton::East,         GamepadButton::West,          GamepadButton::North,
    GamepadButton::Select,     GamepadButton::Mode,         GamepadButton::Start,         GamepadButton::LeftThumb,
    GamepadButton::RightThumb, GamepadButton::LeftShoulder, GamepadButton::RightShoulder, GamepadButton::DPadUp,
    GamepadButton::DPadDown,   GamepadButton::DPadLeft,     GamepadButton::DPadRight,
};

// `axis_of` casts SDL's number straight to `GamepadAxis`; this guards the last of the axes.
static_assert(static_cast<int>(GamepadAxis::RightTrigger) == SDL_CONTROLLER_AXIS_TRIGGERRIGHT,
              "the axes share an order");

GamepadInput::Axis axis_of(const SDL_ControllerAxisEvent& event) {
    const auto axis = static_cast<GamepadAxis>(event.axis);
    // SDL's range is -32768 to 32767, so the lowest value would give slightly less than -1 without
    // the clamp.
    const float value = std::max(static_cast<float>(event.value) / SDL_JOYSTICK_AXIS_MAX, -1.0f);
    // SDL counts a stick's y downwards. Negated, up is positive: -32768 on `LeftStickY` becomes 1.
    // Triggers keep their sign.
    const bool points_down = axis == GamepadAxis::LeftStickY || axis == GamepadAxis::RightStickY;
    return {axis, points_down ? -value : value};
}

// A failure is logged and remembered in `started_`, and the program runs on without gamepads.
bool start_gamepads() {
    // South is the lower button on every pad, whatever is printed on it.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) return true;
    logger.warn("no gamepads: {}", SDL_GetError());
    return false;
}

} // namespace

GamepadDevices::GamepadDevices() : started_(start_gamepads()) {}

// Controllers are closed before the subsystem that owns them quits, and it quits only if it was
// started here. The entities stay, as no world is at hand.
GamepadDevices::~GamepadDevices() {
    for (const auto& [instance, device] : devices_)
        SDL_GameControllerClose(device.controller);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void GamepadDevices::translate(const SDL_Event& event, World& world) {
    switch (event.type) {
    // For this event alone `which` is a device index; in the others it is the instance id, by
    // which `devices_` is sorted.
    case SDL_CONTROLLERDEVICEADDED: connect(event.cdevice.which, world); break;
    case SDL_CONTROLLERDEVICEREMOVED: disconnect(event.cdevice.which, world); break;
    case SDL_CONTROLLERAXISMOTION: world.send(GamepadInput{entity_of(event.caxis.which), axis_of(event.caxis)}); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        // Buttons beyond the table are dropped instead of read past its end.
        if (event.cbutton.button < std::size(buttons)) {
            const GamepadInput::Button change{buttons[event.cbutton.button], event.cbutton.state == SDL_PRESSED};
            world.send(GamepadInput{entity_of(event.cbutton.which), change});
        }
        break;
    default: break;
    }
}

void GamepadDevices::connect(int device_index, World& world) {
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(device_index);
    // A pad reported twice keeps its first controller and entity.
    if (devices_.contains(instance)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(device_index);
    if (!controller) return logger.warn("a gamepad cannot be opened: {}", SDL_GetError());

    GamepadInput::Connected connected;
    if (const char* name = SDL_GameControllerName(controller)) connected.name = name;
    // SDL returns 0 when the vendor is unknown, and the field is then left as it was.
    if (const Uint16 vendor = SDL_GameControllerGetVendor(controller)) connected.vendor_id = vendor;
    logger.info("gamepad connected: {}", connected.name);
    // Stored before the message is sent, because `entity_of` looks the new entity up here.
    devices_[instance] = {controller, world.spawn()};
    world.send(GamepadInput{entity_of(instance), std::move(connected)});
}

// An unknown id, such as that of a pad that could not be opened, is ignored. The device leaves the
// map before its controller is closed and its entity despawned.
void GamepadDevices::disconnect(std::int32_t instance, World& world) {
    const auto device = devices_.extract(instance);
    if (!device) return;
    SDL_GameControllerClose(device.mapped().controller);
    world.despawn(device.mapped().entity);
}

Entity GamepadDevices::entity_of(std::int32_t instance) const {
    const auto device = devices_.find(instance);
    // Input from a pad that is not in the map is still sent, with a default `Entity`.
    return device == devices_.end() ? Entity{} : device->second.entity;
}

} // namespace veldra
