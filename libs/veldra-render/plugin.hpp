#pragma once

namespace veldra {
class App;
}

namespace veldra::render {

/// The whole library: models, materials, scenery, actors, effects and audio. See `RenderStep` for their order.
struct VeldraRenderPlugin {
    void build(App& app);
};

} // namespace veldra::render
