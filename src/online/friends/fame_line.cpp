#include "online/friends/fame_line.hpp"

#include "base/i18n.hpp"
#include "online/friends/guest.hpp"

namespace halvoria::friends {

std::string fame_line(const online::Online& online) {
    // A guest has no Online Fame, whatever rating a server may still send or an earlier sign-in left behind.
    if (!online.rating || plays_as_guest(online)) return {};
    const online::Rating& rating = *online.rating;
    std::string line =
        translate("friends-online-fame", {{"fame", rating.rating}, {"games", rating.games}, {"wins", rating.wins}});
    return online.season.empty() ? line : online.season + " · " + line;
}

void show_online_fame(const online::Online* online, Query<Mut<Text>, With<OnlineFame>> lines) {
    if (lines.empty()) return;
    const std::string wanted = online ? fame_line(*online) : std::string();
    for (auto [text] : lines) {
        if (text->value != wanted) text.edit().value = wanted;
    }
}

} // namespace halvoria::friends
