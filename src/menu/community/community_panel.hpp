// The community picker of the title menu: other players' tracks, to play them or take them over.
#pragma once

#include "menu/menu_params.hpp"
#include "ui/kit.hpp"

#include <string>

namespace halvoria::menu::community {

inline constexpr float community_window_width = 1360;
inline constexpr float community_browser_width = 1312;

/// Shared tracks are raced as a competition or alone: "Play · Solo".
std::string community_play_label(Mode mode);

/// What to offer when the list cannot be shown: signing in, or asking again.
struct Fallback {
    std::string label;
    Action action;
};

Fallback community_fallback(const online::Online* online);

/// Fills the picker window's content node.
void community_panel(UiBuilder content, const MenuParams& menu);

} // namespace halvoria::menu::community
