// The community tracks on screen: search, sorts and places, a page of cards, the opened track and a pager. Built
// from a `CommunityView` whenever its owner rebuilds its screen; every button carries the owner's action.
#pragma once

#include "base/action.hpp"
#include "editor/community_view.hpp"
#include "veldra-engine/assets/assets.hpp"
#include "veldra-engine/ecs/commands.hpp"
#include "veldra-engine/ui/builder.hpp"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace halvoria::editor {

/// Component: the text inside the search field; the owner's typing writes it.
struct SearchText {};

/// Component: a tooltip text on a button, shown while the pointer rests on it.
struct Tip {
    std::string text;

    bool operator==(const Tip&) const = default;
};

/// What the screen that shows the browser passes.
struct BrowserOptions {
    std::string play_label;
    /// Buttons offered beside the message when no list can be shown.
    std::vector<std::pair<std::string, Action>> extras;
    /// The text under "No tracks found" when nothing filters the list.
    std::string be_first;
    std::function<Action(CommunityAction)> action_for;
    /// Pixels.
    float width = 1304.0f;
    /// The search field has the keyboard.
    bool typing = false;
};

/// Spawns the browser below `parent`. Asks for the site pictures that it shows and does not have yet.
void track_browser_ui(UiBuilder parent, CommunityView& view, const Assets<Image>& images,
                      const BrowserOptions& options);

/// The part of a picture of `picture` pixels that fills a frame of `frame` without distortion: a centred column of a
/// wide picture, or a row of a tall one a third of the way down.
Rect site_picture_band(Vec2 picture, Vec2 frame);

/// "easy" to "very hard".
std::string hardness_text(std::uint8_t difficulty);

} // namespace halvoria::editor
