#pragma once

#include "base/prelude.hpp"

namespace veldra {
class App;
}

namespace halvoria::friends {

/// The friends window, its toasts, the Fame line and the player's state in the group. Its input runs after the
/// settings window's and before the menu's and the race's dispatchers, which therefore never see a friends action.
struct FriendsPlugin {
    void build(App& app);
};

} // namespace halvoria::friends
