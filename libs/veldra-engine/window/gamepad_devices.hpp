#pragma once

#include "veldra-engine/ecs/entity.hpp"

#include <cstdint>
#include <map>

union SDL_Event;
// NOLINTNEXTLINE(bugprone-reserved-identifier, readability-identifier-naming): SDL's name, ahead of its header.
struct _SDL_GameController;

namespace veldra {

class World;

/// Resource: the gamepads that SDL has open, each with its entity.
class GamepadDevices {
public:
    GamepadDevices();
    GamepadDevices(const GamepadDevices&) = delete;
    GamepadDevices& operator=(const GamepadDevices&) = delete;
    ~GamepadDevices();

    /// Sends the `GamepadInput` that the event stands for, if any.
    void translate(const SDL_Event& event, World& world);

private:
    struct Device {
        _SDL_GameController* controller;
        Entity entity;
    };

    void connect(int device_index, World& world);
    void disconnect(std::int32_t instance, World& world);
    Entity entity_of(std::int32_t instance) const;

    bool started_;
    /// By SDL's instance id.
    std::map<std::int32_t, Device> devices_;
};

} // namespace veldra
