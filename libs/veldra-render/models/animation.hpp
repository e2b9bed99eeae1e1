#pragma once

#include <cstdint>

namespace veldra {
class App;
}

namespace veldra::render {

enum class AnimationSet : std::uint8_t {
    /// The part of `RenderStep::PoseModels` in which animators advance and their bones move.
    PoseSkeletons,
};

/// Runs every `M2Animator`: poses skeletons into the bone palette, and keeps animated materials in step.
struct ModelAnimationPlugin {
    void build(App& app);
};

} // namespace veldra::render
