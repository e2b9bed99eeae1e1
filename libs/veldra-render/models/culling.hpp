#pragma once

#include "veldra-base/math.hpp"

namespace veldra {
class App;
}

namespace veldra::render {

/// Component: the entity is hidden while it is farther than this from the orbit camera.
/// The models of terrain tiles and buildings get one by themselves, from `DrawDistance`.
struct Cullable {
    float distance = infinity;
};

/// Resource: how far scenery is drawn, in world units.
struct DrawDistance {
    /// For a decoration model: this much, plus `per_radius` for each unit of its radius, up to `model_max`.
    /// A model keeps the distance with which it was spawned.
    float base = 60.0f;
    float per_radius = 40.0f;
    float model_max = 600.0f;
    /// For terrain, buildings and liquids.
    float scenery = infinity;

    bool operator==(const DrawDistance&) const = default;
};

/// Hides what is too far from the orbit camera.
struct CullingPlugin {
    void build(App& app);
};

} // namespace veldra::render
