#pragma once

namespace veldra {

class App;

/// Lays out, picks and paints the interface. It needs neither a window nor a renderer: without a camera, roots are
/// laid out against the `Window` resource.
struct InterfacePlugin {
    void build(App& app);
};

} // namespace veldra
