// The small pieces that every menu screen shares, so that all of them have one look.
#pragma once

#include "ui/kit.hpp"

#include <map>
#include <string>
#include <string_view>

namespace halvoria::menu {

/// The framed card that the pointer and the gamepad pick as a whole: `height` is a length, so `automatic` grows with
/// the content, which is clipped at the rounded border.
UiBuilder action_card(UiBuilder parent, float width, Length height, Action action);

/// The look of `action_card` on a style of one's own. Add the `Action`, an `OwnGround` of `card_grounds` and `Hover`.
Style choice_card(Style style);
OwnGround card_grounds();

/// A small chip with a label, bright and framed when `selected`.
UiBuilder tab_button(UiBuilder parent, std::string_view label, bool selected);

/// The best time under `key` as "01:05.2", or an en dash when there is none.
std::string best_time_text(const std::map<std::string, float>& best_times, std::string_view key);

/// A cover picture, `height` pixels high across the parent, darkened towards its bottom edge so that texts read on it.
UiBuilder spawn_gradient_panel(UiBuilder parent, std::string_view cover, float height);

/// As `spawn_gradient_panel`, in a node of one's own.
UiBuilder cover_picture(UiBuilder parent, std::string_view cover, Style area);

} // namespace halvoria::menu
