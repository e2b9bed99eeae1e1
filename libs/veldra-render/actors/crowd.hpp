#pragma once

namespace veldra {
class App;
}

namespace veldra::render {

/// Component: a circle on the ground that other bodies are pushed out of, though never through a wall.
struct Body {
    float radius = 0.5f;
    /// Its share of a push. At zero, and on a `Puppet`, the others give way altogether.
    float weight = 1.0f;
};

struct CrowdPlugin {
    void build(App& app);
};

} // namespace veldra::render
