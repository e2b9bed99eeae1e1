#pragma once

#include "veldra-engine/ecs/entity.hpp"
#include "veldra-engine/gpu/context.hpp"

namespace veldra::gpu {

/// The automatic exposure of every camera that has one. A thumbnail of each picture is read back and metered on the
/// processor; that it arrives two frames late does not show in something that takes seconds.
class ExposureMeter {
public:
    explicit ExposureMeter(Context& context) : context_(context) {}

    /// Has the camera's high-dynamic-range picture metered, and gives the factor to show it with in this frame.
    float expose(Entity camera, Texture& picture);

private:
    struct Eye {
        /// In EV.
        float exposure = 0;
        std::optional<float> brightness;
    };

    Context& context_;
    HashMap<Entity, Eye> eyes_;
};

} // namespace veldra::gpu
