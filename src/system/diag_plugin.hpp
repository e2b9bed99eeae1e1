#pragma once

#include "base/prelude.hpp"

namespace veldra {
class App;
}

namespace halvoria {

/// The diagnostics log: machine, settings, window, frame rates and the races, in plain lines.
struct DiagPlugin {
    void build(App& app);
};

} // namespace halvoria
