#pragma once

namespace veldra {

class App;

/// Turns the messages of keyboard, mouse and gamepads into their states, in `Stage::Input`. Part of every `App`.
struct InputPlugin {
    void build(App& app);
};

} // namespace veldra
