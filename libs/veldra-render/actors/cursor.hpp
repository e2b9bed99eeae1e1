#pragma once

#include <cstdint>

namespace veldra {
class App;
}

namespace veldra::render {

/// Resource, optional: the texture of the game data that stands in for the system's mouse pointer.
struct GameCursor {
    /// A FileDataID.
    std::uint32_t file = 0;
};

struct GameCursorPlugin {
    void build(App& app);
};

} // namespace veldra::render
