#pragma once

#include "base/prelude.hpp"
#include "veldra-engine/app/app.hpp"

namespace halvoria {

/// The menu's scenery: the hero studio with its pictures, and the pictures and texts of the menu's cards.
struct ShowcasePlugin {
    void build(App& app);
};

} // namespace halvoria
