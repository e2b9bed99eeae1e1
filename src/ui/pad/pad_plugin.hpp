#pragma once

#include "base/prelude.hpp"

namespace veldra {
class App;
}

namespace halvoria {

/// The gamepad in the menus: focus navigation, the focus ring, two-way texts and the developer's scripted pad.
struct PadPlugin {
    void build(App& app);
};

} // namespace halvoria
