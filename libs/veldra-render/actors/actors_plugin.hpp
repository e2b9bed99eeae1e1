#pragma once

namespace veldra {
class App;
}

namespace veldra::render {

/// Colliders, units with their mounts and animations, the player's control of them, and the cameras.
struct ActorsPlugin {
    void build(App& app);
};

} // namespace veldra::render
