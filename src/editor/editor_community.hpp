// The editor's community view, kept in step with the server every frame, whatever the game shows.
#pragma once

#include "editor/editor_state.hpp"
#include "ui/action.hpp"
#include "veldra-engine/engine.hpp"

#include <atomic>
#include <cstdint>

namespace halvoria::online {
struct Online;
}

namespace halvoria::editor {

/// Frames that the developer's publishing waits, counted from 1; 0 is off, and from `publish_done` on it is over.
inline std::atomic<std::uint32_t> publish_countdown{0};
inline constexpr std::uint32_t publish_after_frames = 240;
inline constexpr std::uint32_t publish_done = 1000;

/// System, every frame in every state: sends the view's requests, takes the server's answers and the site pictures,
/// and marks the display when they change what it shows.
void editor_community_tick(online::Online* online, Editor& editor, const RealClock& clock, Mut<Assets<Image>> images,
                           Mut<UiActions> actions);

} // namespace halvoria::editor
