#pragma once

#include "base/prelude.hpp"

namespace veldra {
class App;
}

namespace halvoria {

/// The settings window and everything that follows from a change of the settings: the engine takes it at once and the
/// file keeps it. Also the graphics quality.
struct SettingsPlugin {
    void build(App& app);
};

} // namespace halvoria
