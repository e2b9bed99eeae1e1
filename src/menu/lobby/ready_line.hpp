// The setup page's start button, which a group's member who does not lead it presses to say he is ready, and the line
// under it that shows a running matchmaking search. While the lobby browser is open its list is kept fresh.
#pragma once

#include "base/action.hpp"
#include "base/menu_state.hpp"
#include "base/online.hpp"
#include "menu/lobby/lobby_browse.hpp"
#include "online/friends/friends_state.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/ui/text.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace halvoria::menu::lobby {

/// Seconds between two requests for the list of lobbies while the browser is open.
inline constexpr float lobby_list_interval = 3.0f;

/// Waits for the leader's start instead of starting: a member of a group of two or more who does not lead it.
bool waits_for_leader(const online::Online* online);

/// "1:05".
std::string waited_text(std::uint32_t seconds);

/// The line under the start button; empty without a running search. `now` is the server's clock, when known.
std::string search_line_text(const std::optional<online::Search>& search, std::optional<double> now);

/// Whether the browser's list is due to be asked for again.
bool lobby_list_due(float elapsed, float last_request, const MenuPicker& picker, const online::Online* online);

/// The request that lists the lobbies of the browser's filter.
online::to_server::ListLobbies lobby_list_request(const LobbyBrowse& browse);

/// The start button's action and the key of its label, for a player who is ready or not.
struct StartFace {
    Action action;
    std::string_view label;
};
StartFace start_face(const online::Online* online, bool ready);

/// Marker of the matchmaking line under the start button.
struct SearchLine {};

/// The parts of `lobby_ready_line` that need no group state.
struct ReadyLineNodes {
    Query<Mut<Action>, With<StartButton>> buttons;
    Query<Mut<Text>, With<StartLabel>> labels;
    Query<Mut<Text>, With<SearchLine>> lines;

    using Params = SystemParams<Query<Mut<Action>, With<StartButton>>, Query<Mut<Text>, With<StartLabel>>,
                                Query<Mut<Text>, With<SearchLine>>>;
};

/// One frame of the line: asks for the browser's list every few seconds, and shows the start button's face and the
/// search. `last_request` is the elapsed time of the last list request.
void update_ready_line(ReadyLineNodes nodes, float elapsed, const online::Online* online, bool ready,
                       const MenuPicker& picker, const LobbyBrowse& browse, float& last_request);

/// System: the start button, the search line and the browser's list requests, every title frame.
void lobby_ready_line(ReadyLineNodes nodes, const RealClock& clock, const online::Online* online,
                      const friends::GroupReady* ready, const MenuPicker& picker, const LobbyBrowse& browse,
                      Local<float> last_request);

} // namespace halvoria::menu::lobby
