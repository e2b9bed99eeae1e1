#pragma once

namespace veldra {
class App;
}

namespace veldra::render {

/// Adds this folder's materials, the arenas that they bind, the liquids' animation and the see-through cut.
struct MaterialsPlugin {
    void build(App& app);
};

} // namespace veldra::render
