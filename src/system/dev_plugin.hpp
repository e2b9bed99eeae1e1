#pragma once

#include "base/prelude.hpp"

namespace veldra {
class App;
}

namespace halvoria {

/// The developer switches: screenshots and hidden runs, and the switches for testing and measuring.
struct DevPlugin {
    void build(App& app);
};

} // namespace halvoria
