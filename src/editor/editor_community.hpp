// The editor's community view, kept in step with the server every frame, whatever the game shows.
#pragma once

#include "base/action.hpp"
#include "editor/editor_state.hpp"
#include "editor/requests.hpp"
#include "veldra-engine/engine.hpp"

#include <cstdint>

namespace halvoria::online {
struct Online;
}

namespace halvoria::editor {

/// Frames that the developer's publishing waits, and the count that marks it done.
inline constexpr std::uint32_t publish_after_frames = 240;
inline constexpr std::uint32_t publish_done = 1000;

/// System, every frame in every state: sends the view's requests, takes the server's answers and the site pictures,
/// and marks the display when they change what it shows.
void editor_community_tick(online::Online* online, Editor& editor, const RealClock& clock, Mut<Assets<Image>> images,
                           DevSwitchState& dev, Mut<UiActions> actions);

} // namespace halvoria::editor
