#pragma once

#include "base/prelude.hpp"
#include "veldra-engine/app/app.hpp"

namespace halvoria {

/// Films the title clips from bot races while the menus are up, and keeps them on disk.
struct FilmPlugin {
    void build(App& app);
};

} // namespace halvoria
