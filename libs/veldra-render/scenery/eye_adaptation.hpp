#pragma once

#include <string>

namespace veldra {
class App;
}

namespace veldra::render {

/// Component of a camera: dark scenes are lifted and bright ones dimmed, as by an eye; those between keep the plain
/// exposure. Brightness and exposure are in exposure values (EV). `VELDRA_EYE=0` switches it off.
struct EyeAdaptation {
    float dark_below = 0.0f;
    float lift = 0.0f;
    float bright_above = 0.0f;
    float dim = 0.0f;
    /// EV per second.
    float speed_brighten = 0.0f;
    float speed_darken = 0.0f;

    bool operator==(const EyeAdaptation&) const = default;
};

std::string debug_form(const EyeAdaptation& eye);

/// Keeps a camera's `AutoExposure` in step with its `EyeAdaptation`.
struct EyeAdaptationPlugin {
    void build(App& app);
};

} // namespace veldra::render
