#pragma once

#include "base/prelude.hpp"

namespace veldra {
class App;
}

namespace halvoria {

/// The interface kit: the action queue, buttons that answer the pointer, fonts, scale, skin and the texts that
/// follow the language; and the results screen's dispatcher.
struct UiPlugin {
    void build(App& app);
};

} // namespace halvoria
