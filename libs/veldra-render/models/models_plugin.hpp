#pragma once

namespace veldra {
class App;
}

namespace veldra::render {

/// M2 models from request to picture: loading, spawning, attaching, animating, culling and batching.
/// It needs no device. The data come from an `Install`, which `OpenInstallPlugin` provides.
struct ModelsPlugin {
    void build(App& app);
};

} // namespace veldra::render
