#pragma once

#include <cstdint>

#include "base/prelude.hpp"

namespace veldra {
class App;
}

namespace halvoria::online {

/// Points in `Update` to order against.
enum class OnlineSet : std::uint8_t {
    /// May raise `Action::Start`, so the lobby and the menu run after it.
    DevSwitches,
};

/// Provides `Online`, `NetMessage` and `NetStart`. It connects and applies the server's messages in `PreUpdate`, so
/// every system of `Update` sees the caches of its frame.
struct OnlinePlugin {
    void build(App& app);
};

} // namespace halvoria::online
