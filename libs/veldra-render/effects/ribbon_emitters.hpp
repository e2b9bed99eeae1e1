#pragma once

#include "veldra-base/math.hpp"

#include <cstddef>
#include <deque>

namespace veldra {
class App;
}

namespace veldra::render {

/// Where a ribbon's emitter was at one moment, in the world.
struct RibbonEdge {
    Vec3 top;
    Vec3 bottom;
    /// Seconds.
    float age = 0.0f;
    /// Downward speed.
    float fall = 0.0f;
};

/// Component of the child of a model's root that draws one of the model's ribbons, with a mesh of its own.
struct RibbonState {
    /// Index into `M2Data::ribbon_emitters`.
    std::size_t ribbon = 0;
    /// Newest first.
    std::deque<RibbonEdge> edges{};
    /// The fraction of an edge left over from earlier frames.
    float edge_carry = 0.0f;
};

/// Gives each new `M2Model` its ribbons, and runs them in `RenderStep::AfterPropagation`.
struct RibbonsPlugin {
    void build(App& app);
};

} // namespace veldra::render
