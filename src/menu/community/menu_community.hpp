#pragma once

#include <cstdint>

namespace halvoria::menu::community {

/// Resource: what the community picker of the title menu shows.
struct MenuCommunity {
    /// Raised whenever what the picker shows changes, so that the menu is built anew.
    std::uint32_t changes = 0;
    /// The search field has the keyboard.
    bool typing = false;

    bool operator==(const MenuCommunity&) const = default;
};

} // namespace halvoria::menu::community
