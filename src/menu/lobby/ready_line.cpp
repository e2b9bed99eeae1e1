/*
 * Keeps the start button, the search line and the lobby browser's list current, frame by frame.
 * lobby_ready_line unpacks the resources and hands them to update_ready_line, which sends a list
 * request when one is due and then writes the button's action, its label and the search line. The
 * choices themselves sit in small functions without side effects, and the time of the last request
 * is the only state kept between frames.
 */
#include "menu/lobby/ready_line.hpp"

#include "base/i18n.hpp"

#include <algorithm>
#include <fmt/format.h>

namespace halvoria::menu::lobby {
namespace {

/// Fewer searching players than this are not worth a mention: the player is one of them.
constexpr std::uint32_t mentioned_searchers = 2;

// A server clock behind `since` gives 0 instead of a negative wait, and the upper bound keeps the
// cast in range. From 100.0 to 165.9 is 65 seconds.
std::uint32_t waited_seconds(double since, std::optional<double> now) {
    if (!now) return 0;
    const double waited = std::clamp(*now - since, 0.0, 4294967295.0);
    return static_cast<std::uint32_t>(waited);
}

} // namespace

bool waits_for_leader(const online::Online* online) {
    if (!online || !online->group || online->group->members.size() < 2) return false;
    // While online->me is unset, the player counts as waiting and is not offered the start.
    return !online->me || online->me->id != online->group->leader;
}

// Minutes are not split into hours: 3600 seconds read "60:00".
std::string waited_text(std::uint32_t seconds) {
    return fmt::format("{}:{:02}", seconds / 60, seconds % 60);
}

std::string search_line_text(const std::optional<online::Search>& search, std::optional<double> now) {
    if (!search) return {};
    const std::string others =
        search->waiting >= mentioned_searchers ? translate("lobby-search-others", {{"n", search->waiting}}) : "";
    return translate("lobby-searching",
                     {{"time", waited_text(waited_seconds(search->since, now))}, {"others", others}});
}

// Strictly more than the interval must pass: after a request at 10.0, 13.0 is not yet due. The
// check for `online` lets the caller send without its own.
bool lobby_list_due(float elapsed, float last_request, const MenuPicker& picker, const online::Online* online) {
    return online && picker.kind == MenuPicker::Lobbies && elapsed - last_request > lobby_list_interval;
}

online::to_server::ListLobbies lobby_list_request(const LobbyBrowse& browse) {
    online::to_server::ListLobbies request;
    if (browse.bracket) request.bracket = *browse.bracket;
    return request;
}

StartFace start_face(const online::Online* online, bool ready) {
    if (!waits_for_leader(online)) return {Action::Start, "setup-start"};
    return {SocialAction::Ready, ready ? "lobby-ready-waiting" : "lobby-ready"};
}

void update_ready_line(ReadyLineNodes nodes, float elapsed, const online::Online* online, bool ready,
                       const MenuPicker& picker, const LobbyBrowse& browse, float& last_request) {
    if (lobby_list_due(elapsed, last_request, picker, online)) {
        // Noted with the request, so the following frames do not send again.
        last_request = elapsed;
        online->send(lobby_list_request(browse));
    }

    const StartFace face = start_face(online, ready);
    for (auto [action] : nodes.buttons)
        action.set(face.action);
    const std::string label = translate(face.label);
    for (auto [text] : nodes.labels) {
        if (text->value != label) text.edit().value = label;
    }

    // An ended search or a missing connection yields an empty text, which wipes the old line.
    const std::string line = online ? search_line_text(online->search, online->server_time()) : std::string();
    for (auto [text] : nodes.lines) {
        if (text->value != line) text.edit().value = line;
    }
}

void lobby_ready_line(ReadyLineNodes nodes, const RealClock& clock, const online::Online* online,
                      const friends::GroupReady* ready, const MenuPicker& picker, const LobbyBrowse& browse,
                      Local<float> last_request) {
    update_ready_line(nodes, clock.elapsed(), online, ready && ready->ready, picker, browse, *last_request);
}

} // namespace halvoria::menu::lobby
