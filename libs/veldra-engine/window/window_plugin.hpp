#pragma once

#include "veldra-engine/window/window.hpp"

namespace veldra {

class App;

/// Sets the `Window` resource and, if that is visible, opens it at once: `NativeWindow` is then a resource, devices
/// send their messages and closing the window sends `AppExit`. If it cannot be opened, that is logged, the window
/// is made invisible and the app exits with status 1 after its first frame.
struct WindowPlugin {
    Window window{};

    void build(App& app);
};

} // namespace veldra
