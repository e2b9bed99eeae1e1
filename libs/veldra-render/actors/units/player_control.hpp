#pragma once

#include "veldra-engine/input/key_code.hpp"

namespace veldra {
class App;
}

namespace veldra::render {

/// Component: keyboard, mouse and gamepad drive this unit, together with the `OrbitCamera` that follows it.
struct PlayerControl {};

/// Component: a unit that is about to come under `PlayerControl`, as a racer in its countdown. The autorun key works
/// for it already, so that a run switched on while it waits carries over to its control, where one left over from
/// an earlier unit does not.
struct AwaitsControl {};

/// Resource, optional: the keys of `PlayerControl`.
struct ControlKeys {
    KeyCode forward = KeyCode::KeyW;
    KeyCode back = KeyCode::KeyS;
    KeyCode turn_left = KeyCode::KeyA;
    KeyCode turn_right = KeyCode::KeyD;
    KeyCode strafe_left = KeyCode::KeyQ;
    KeyCode strafe_right = KeyCode::KeyE;
    /// Climbs while flying.
    KeyCode jump = KeyCode::Space;
    /// The right Shift key walks too.
    KeyCode walk = KeyCode::ShiftLeft;
    KeyCode descend = KeyCode::KeyX;
    KeyCode autorun = KeyCode::NumLock;

    bool operator==(const ControlKeys&) const = default;
};

struct PlayerControlPlugin {
    void build(App& app);
};

} // namespace veldra::render
