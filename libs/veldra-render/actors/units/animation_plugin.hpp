#pragma once

namespace veldra {
class App;
}

namespace veldra::render {

/// Lets units show and sound like what they do: animations, the turn of their models, and footsteps.
struct UnitAnimationPlugin {
    void build(App& app);
};

} // namespace veldra::render
