// The window of public lobbies: a filter by runners, the list as the server last sent it, and the picked lobby's
// leader, track and rules with the button that joins it.
#pragma once

#include "base/online.hpp"
#include "menu/lobby/lobby_browse.hpp"
#include "ui/kit.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace halvoria::menu::lobby {

inline constexpr float browser_width = 1360;
/// Positions in the list travel in one byte of an action, so no more lobbies than this are listed.
inline constexpr std::size_t most_listed_lobbies = 256;
/// Minutes of a listing that names none.
inline constexpr std::int64_t default_minutes = 15;

/// A title that a German game wrote as "Lobby von Name" reads in the player's language.
std::string listing_title(std::string_view title);

/// The race site that a listing names by its title: 0 to 4, or none.
std::optional<std::size_t> listing_site(const Value& info);

/// The localised mode of a listing, whose mode may carry a build tag after "@".
std::string listing_mode(std::string_view mode);

/// The time limit that a listing names, in whole minutes.
std::int64_t listing_minutes(const Value& info);

/// A title over some words, to which the caller may add a button.
UiBuilder lobby_notice(UiBuilder parent, std::string_view title, std::string_view words);

/// Fills the picker overlay's parent with the whole window.
void lobby_browser(UiBuilder parent, const online::Online* online, const LobbyBrowse& browse);

} // namespace halvoria::menu::lobby
