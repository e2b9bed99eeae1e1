// The profile and rankings screen over the title menu: an overview, one page per bracket with the offline and online
// standing and the season's ranking, and the best-times boards of the worlds. It shows only what `Online` has
// cached; the menu's request system asks the server for the rest.
#pragma once

#include "base/profile.hpp"
#include "menu/menu_params.hpp"
#include "ui/kit.hpp"
#include "veldra-online/from_server.hpp"
#include "veldra-online/records.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace halvoria::menu::profile {

/// The bracket that heads the screen: the best offline rating, a tie going to the larger bracket.
struct Headline {
    std::uint8_t bracket = 6;
    std::int32_t rating = 0;
};
Headline headline(const halvoria::profile::Profile& career);

/// The season that the server last named, if any.
std::optional<std::string> season_name(const online::Online* online);

enum class ListState : std::uint8_t { Offline, Loading, Text };

/// What stands in a list's place while it has no rows.
void list_placeholder(UiBuilder parent, ListState state, std::string text = {});

/// One line of a season ranking, `mine` for the player's own.
void rank_row(UiBuilder parent, const veldra::online::RankEntry& entry, bool mine);

/// The season ranking's column titles and lines: the top ten, or the first hundred in a scrolling list when `full`.
void ranking_table(UiBuilder box, const veldra::online::from_server::Ranking& ranking, bool full);

/// A best-times board's column titles and its scrolling list of lines.
void times_table(UiBuilder box, const veldra::online::from_server::Board& board, bool endless);

void profile_screen(UiBuilder parent, const MenuParams& menu);

} // namespace halvoria::menu::profile
