#pragma once

namespace veldra {
class App;
}

namespace veldra::render {

/// Moves units over the terrain and the colliders, and finds their paths. It needs no models and no renderer.
struct UnitMovementPlugin {
    void build(App& app);
};

} // namespace veldra::render
