#pragma once

#include "base/online.hpp"
#include "base/prelude.hpp"
#include "veldra-engine/engine.hpp"

#include <cstdint>
#include <vector>

// Where the server's messages enter the game: caches, status, notices, sounds and the group race's messages.
namespace halvoria::online {

/// Sound kits of the notices.
inline constexpr std::uint32_t notice_sound_kit = 18019;
inline constexpr std::uint32_t invitation_sound_kit = 880;

/// Ghosts are packed runs; a larger one is no ghost of ours.
inline constexpr std::size_t longest_ghost = 196'608;
inline constexpr std::size_t most_chat_lines = 40;

/// What an event asks of the engine besides the changes to `Online`.
struct ServerEffects {
    std::vector<NetMessage> messages;
    std::vector<NetStart> starts;
    /// Sound kits.
    std::vector<std::uint32_t> sounds;
};

/// Steps the notices' ages and the time that a lost connection may hold a seat in the group.
void age_online_state(Online& online, double now, float delta);

/// Applies one event of the client, in the order of arrival.
void apply_event(Online& online, ClientEvent event, ServerEffects& effects);

/// Once a frame, after the sign-in: every event that the client has reported since the last frame.
void apply_server_events(Online& online, const RealClock& clock, MessageWriter<NetMessage> messages,
                         MessageWriter<NetStart> starts, Commands commands);

} // namespace halvoria::online
