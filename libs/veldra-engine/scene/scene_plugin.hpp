#pragma once

namespace veldra {

class App;

/// Passes transforms, visibility and render layers down the hierarchy, also through entities that have none.
/// Only what lies below a change is visited. Part of every `App`.
struct ScenePlugin {
    void build(App& app);
};

} // namespace veldra
