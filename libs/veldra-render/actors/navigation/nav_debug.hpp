#pragma once

namespace veldra {
class App;
}

namespace veldra::render {

/// Resource: draws what searches have left in `NavGrid` around the orbit camera's focus. Green lines are links, red
/// crosses surfaces without any.
struct NavDebug {
    /// In cells.
    int half_width = 40;
    bool enabled = false;
};

struct NavDebugPlugin {
    void build(App& app);
};

} // namespace veldra::render
