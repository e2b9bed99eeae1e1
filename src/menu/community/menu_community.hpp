#pragma once

#include "editor/community_view.hpp"

#include <cstdint>

namespace halvoria::menu::community {

/// Resource: what the community picker of the title menu shows: the track browser's view, and two marks of the menu.
struct MenuCommunity {
    MenuCommunity() { view.in_menu = true; }

    /// Built in six made-up tracks, for the developer switches; never asks the server.
    void fill_demo_community();

    editor::CommunityView view{};
    /// Raised whenever what the picker shows changes, so that the menu is built anew.
    std::uint32_t changes = 0;
    /// The search field has the keyboard.
    bool typing = false;
    /// The list is to be asked for anew as soon as the player is online.
    bool list_wanted = false;
    /// The view shows the demo tracks, for the rest of the run.
    bool demo = false;
};

} // namespace halvoria::menu::community
