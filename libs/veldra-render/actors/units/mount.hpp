#pragma once

#include "veldra-render/models/model_request.hpp"

namespace veldra {
class App;
}

namespace veldra::render {

/// Component of a unit: it rides, from when the model has loaded until the component is removed or replaced.
/// That changes how it looks, not how it moves.
struct Mount {
    ModelRequest request;
    /// The child that requests the model. The library spawns it, once.
    std::optional<Entity> model{};
};

/// Component of `Mount::model`.
struct MountModel {
    Entity rider;
};

struct MountPlugin {
    void build(App& app);
};

} // namespace veldra::render
