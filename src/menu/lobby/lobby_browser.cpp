/*
 * Draws the window of open lobbies: size chips on top, the list on the left and the picked lobby's
 * details on the right. `lobby_browser` builds it from the online state and `LobbyBrowse` and
 * changes neither; clicks leave as actions that carry a bracket or a position in
 * `online->lobbies`. The selection itself is kept as a lobby code, which both columns compare with
 * the entries they show. The `listing_*` functions turn the listing's loose values into something
 * to show, with a fallback for missing or unknown ones.
 */
#include "menu/lobby/lobby_browser.hpp"

#include "base/i18n.hpp"
#include "base/menu_state.hpp"
#include "base/ranks.hpp"
#include "course/site.hpp"
#include "menu/lobby/group_rules.hpp"
#include "menu/menu_widgets.hpp"
#include "menu/pickers/picker_window.hpp"
#include "ui/badges/badge.hpp"
#include "veldra-base/text.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace halvoria::menu::lobby {
namespace {

// Must equal the start of the title that `default_lobby_title` writes, or `listing_title` no
// longer recognises it.
constexpr std::string_view german_title = "Lobby von ";
// Indexed by the row from `listing_site`, so it follows the order of `course::all_sites` and needs
// an entry for each of its first `race_site_count` rows.
constexpr std::array<std::string_view, 5> site_covers{"fennhalde", "kristallsee", "sulfuron", "dirazud", "kueste"};
constexpr float list_width = 560;
constexpr float list_height = 560;
constexpr float entry_cover_height = 84;
constexpr float detail_cover_height = 160;
constexpr std::string_view dot = " \u00b7 ";

std::string site_text(const online::Listing& listing) {
    const auto site = listing_site(listing.info);
    if (!site) return "-";
    return named("site", course::site_row(course::all_sites[*site]).title);
}

// Bots take seats too: two players and one bot in a bracket of 4 show 3 of 4. The sum is made in
// 64 bits so that it cannot wrap.
std::string seats_text(const online::LobbyInfo& lobby) {
    return translate("lobby-seats",
                     {{"taken", std::uint64_t{lobby.players} + lobby.listing.bots}, {"all", lobby.listing.bracket}});
}

std::string fame_text(const online::LobbyInfo& lobby) {
    return translate("lobby-average-fame", {{"fame", lobby.rating}});
}

// Only an explicit false reads as off; a value that is no boolean shows as on.
std::string on_off(const Value& info, std::string_view key) {
    return translate(info[key].as_bool() == false ? "off" : "on");
}

// A listing without a known site gets no panel at all, so its text moves up.
void cover(UiBuilder parent, const online::Listing& listing, float height) {
    if (const auto site = listing_site(listing.info)) spawn_gradient_panel(parent, site_covers[*site], height);
}

UiBuilder size_chip(UiBuilder row, std::string_view label, std::uint8_t runners, bool selected) {
    Style look = button_style({.width = 110, .height = 36, .font_size = 13});
    if (selected) {
        look.fill = palette::selected;
        look.border_color = palette::cyan;
    }
    const UiBuilder chip = row.node(look).with(Action(Action::LobbyBracket, runners));
    chip.text(to_upper(label), label_text(13, palette::off_white));
    // The chip brings its own pair of grounds, so that it keeps a selected look under the pointer
    // as well.
    if (selected) chip.with(OwnGround{palette::selected, palette::selected_hover});
    return chip;
}

// The bracket only decides which chip is lit; the entries of `online->lobbies` are not filtered by
// it here.
void filter_row(UiBuilder window, const LobbyBrowse& browse) {
    const UiBuilder row = window.row({.align = Align::Center, .gap = 8, .pick = Pick::Ignore});
    // 0 stands for every size in the action, and this chip is lit while no bracket is set.
    size_chip(row, translate("lobby-all-sizes"), 0, !browse.bracket);
    // The same range, 2 to 6, that `default_lobby_title` gives its listings.
    for (std::uint8_t runners = 2; runners <= 6; ++runners)
        size_chip(row, halvoria::profile::bracket_name(runners), runners, browse.bracket == runners);
    row.spacer();
    button(row, translate("lobby-refresh"), Action::BrowseLobbies, {.width = 160, .height = 40, .font_size = 14});
}

void tag(UiBuilder parent, std::string_view key) {
    // Aligned to the start so that the chip stays as wide as its word and does not stretch across
    // the column.
    const UiBuilder chip = parent.node({.align_self = Align::Start,
                                        .padding = {3, 8},
                                        .radius = 5,
                                        .fill = palette::cyan.with_alpha(0.16f),
                                        .pick = Pick::Ignore});
    chip.text(translate(key), label_text(11, palette::cyan));
}

// `position` must be the index in `online->lobbies`, since the pick action carries it in place of
// the code.
void list_entry(UiBuilder list, const online::LobbyInfo& lobby, std::size_t position, bool selected) {
    const Style look{.shrink = 0,
                     .direction = FlexDirection::Column,
                     .gap = 4,
                     .padding = edge::bottom(10),
                     .border = selected ? 2.0f : 1.0f,
                     .radius = 8,
                     .overflow = Overflow::Clip,
                     .fill = palette::navy.with_alpha(selected ? 0.95f : 0.6f),
                     .border_color = palette::cyan.with_alpha(selected ? 1.0f : 0.34f),
                     .outline = hover_outline};
    const UiBuilder entry = list.node(look).with(Action(Action::LobbyPick, position));
    if (selected) entry.with(Preferred{});
    cover(entry, lobby.listing, entry_cover_height);
    const UiBuilder text = entry.column({.gap = 3, .padding = {4, 12}, .pick = Pick::Ignore});
    text.text(listing_title(lobby.listing.title), body_text(18, palette::off_white));
    text.text(listing_mode(lobby.listing.mode) + std::string(dot) + site_text(lobby.listing),
              body_text(12, palette::key_text));
    text.text(halvoria::profile::bracket_name(lobby.listing.bracket) + std::string(dot) + seats_text(lobby),
              body_text(12, palette::key_text));
    const UiBuilder fame = text.row({.align = Align::Center, .gap = 6, .pick = Pick::Ignore});
    badge::rank_badge(fame, halvoria::profile::rank_of(lobby.rating), 18);
    fame.text(fame_text(lobby), body_text(12, palette::key_text));
    // A running race comes before a full lobby, so an entry that is both shows only the racing
    // tag.
    if (lobby.playing)
        tag(text, "lobby-racing");
    else if (lobby.free == 0)
        tag(text, "lobby-full");
}

// The notice and the list are decided separately. Lobbies still held after the connection is lost
// appear below the offline notice, while a connected player with an empty list sees only the offer
// to find a game.
void list_column(UiBuilder columns, const online::Online* online, const LobbyBrowse& browse) {
    const UiBuilder column = columns.column({.width = list_width, .shrink = 0, .gap = 10, .pick = Pick::Ignore});
    const bool connected = online && online->connected();
    if (!connected) {
        const UiBuilder notice =
            lobby_notice(column, translate("lobby-offline-title"), translate("lobby-offline-words"));
        button(notice, translate("lobby-browse-sign-in"), Action::Friends,
               {.width = 240, .height = 40, .font_size = 14});
    } else if (online->lobbies.empty()) {
        const UiBuilder notice = lobby_notice(column, translate("lobby-none-title"), translate("lobby-none-words"));
        button(notice, translate("lobby-find-game"), Action::SearchGame,
               {.primary = true, .width = 240, .height = 52, .font_size = 18})
            .with(Primary{});
    }
    // `online` is tested again because the offline branch above also runs when it is null.
    if (online && !online->lobbies.empty()) {
        const UiBuilder list = column.node({.height = list_height,
                                            .direction = FlexDirection::Column,
                                            .gap = 10,
                                            .padding = 2,
                                            .overflow = Overflow::Scroll});
        list.with(RankList{});
        // `detail_column` uses the same limit, so the details never show a lobby that the list
        // leaves out.
        const std::size_t shown = std::min(online->lobbies.size(), most_listed_lobbies);
        for (std::size_t position = 0; position < shown; ++position) {
            const online::LobbyInfo& lobby = online->lobbies[position];
            // Compared by code, so the mark stays with its lobby when the list changes order.
            // Without a selection no entry matches.
            list_entry(list, lobby, position, browse.selected == lobby.code);
        }
    }
    picker_hint(column, "menu-picker-keys");
}

// Every fact but the first draws a line on top, which puts lines between the facts and none above
// them.
void fact(UiBuilder grid, std::string_view label_key, std::string value, bool first) {
    Style look{.direction = FlexDirection::Column, .gap = 2, .padding = {8, 0}, .pick = Pick::Ignore};
    if (!first) {
        look.border = edge::top(1);
        look.border_color = palette::cyan.with_alpha(0.14f);
    }
    const UiBuilder cell = grid.node(look);
    TextStyle label = label_text(10, palette::grey_blue);
    label.spacing = 1.4f;
    cell.text(translate(label_key), label);
    cell.text(std::move(value), body_text(16, palette::off_white));
}

// `position` is the index in `online->lobbies` and is handed on to the join action.
void detail(UiBuilder column, const online::LobbyInfo& lobby, std::size_t position) {
    const online::Listing& listing = lobby.listing;
    cover(column, listing, detail_cover_height);
    column.text(listing_title(listing.title), body_text(24, palette::off_white));
    column.text(translate("lobby-led-by", {{"leader", std::string(short_name(lobby.leader.name))}}),
                body_text(13, palette::key_text));
    const UiBuilder grid = column.column({.pick = Pick::Ignore});
    fact(grid, "lobby-fact-mode", listing_mode(listing.mode), true);
    fact(grid, "lobby-track", site_text(listing), false);
    fact(grid, "lobby-fact-seats", seats_text(lobby), false);
    fact(grid, "lobby-fact-fame", fame_text(lobby), false);
    fact(grid, "lobby-fact-limit", translate("rule-minutes", {{"minutes", listing_minutes(listing.info)}}), false);
    fact(grid, "lobby-fact-attacks", on_off(listing.info, "attacks"), false);
    fact(grid, "lobby-fact-weather", on_off(listing.info, "weather"), false);
    // Racing is tested first, as in the list: a running lobby offers no join button even with free
    // seats.
    if (lobby.playing)
        column.text(translate("lobby-racing-words"), body_text(14, palette::key_text));
    else if (lobby.free > 0)
        button(column, translate("lobby-join"), Action(Action::JoinLobby, position),
               {.primary = true, .width = 370, .height = 46, .font_size = 16})
            .with(Primary{});
    else
        column.text(translate("lobby-full-words"), body_text(14, palette::key_text));
}

void detail_column(UiBuilder columns, const online::Online* online, const LobbyBrowse& browse) {
    // Takes the width that the fixed list leaves. The minimum width of 0 lets it become narrower
    // than its content, which is then clipped.
    const UiBuilder column = columns.column({.min_width = 0,
                                             .grow = 1,
                                             .gap = 10,
                                             .padding = 16,
                                             .border = 1,
                                             .radius = 10,
                                             .overflow = Overflow::Clip,
                                             .fill = palette::ink.with_alpha(0.55f),
                                             .border_color = palette::border,
                                             .pick = Pick::Ignore});
    if (online && browse.selected) {
        const std::size_t shown = std::min(online->lobbies.size(), most_listed_lobbies);
        for (std::size_t position = 0; position < shown; ++position) {
            // The code is looked up anew on each build. If the lobby is gone or lies past the
            // limit, the loop ends without a hit and the request to pick one appears.
            if (online->lobbies[position].code != *browse.selected) continue;
            detail(column, online->lobbies[position], position);
            return;
        }
    }
    caption(column, translate("lobby-detail"));
    column.text(translate("lobby-pick-one"), body_text(15, palette::key_text));
}

} // namespace

std::string listing_title(std::string_view title) {
    // "Lobby von X" becomes the translated phrase around the name X; any other title is shown as
    // it came.
    if (title.size() < german_title.size() || !title.starts_with(german_title)) return std::string(title);
    return translate("lobby-of", {{"name", std::string(title.substr(german_title.size()))}});
}

// Finds the site by its title, the form in which `default_lobby_title` writes it. The row returned
// is below `race_site_count` and fits both `course::all_sites` and `site_covers`. An info that is
// no object, a site that is no text and an unknown title all give none.
std::optional<std::size_t> listing_site(const Value& info) {
    if (!info.as_object()) return std::nullopt;
    const auto title = info["site"].as_text();
    if (!title) return std::nullopt;
    for (std::size_t row = 0; row < course::race_site_count; ++row) {
        if (course::site_row(course::all_sites[row]).title == *title) return row;
    }
    return std::nullopt;
}

std::string listing_mode(std::string_view mode) {
    // Drops everything from an "@" on, so "Solo@3" is looked up as "Solo"; a mode without one is
    // used whole.
    return named("mode", mode.substr(0, mode.find('@')));
}

std::int64_t listing_minutes(const Value& info) {
    // One branch is a temporary, so the whole expression yields one, and the reference keeps it
    // alive to the end of the function.
    const Value& minutes = info.as_object() ? info["minutes"] : Value();
    const auto number = minutes.as_f64();
    // Also reached by a limit that `minutes_value` wrote as an empty value.
    if (!number || !std::isfinite(*number)) return default_minutes;
    constexpr double largest = static_cast<double>(std::numeric_limits<std::int32_t>::max());
    // Clamped before the cast, because converting a double outside the integer's range is
    // undefined. 7.9 becomes 7 and 1e300 becomes 2147483647.
    return static_cast<std::int64_t>(std::clamp(std::trunc(*number), -largest, largest));
}

// Returns the block so that the caller can put a button under the words, as `list_column` does for
// signing in and for finding a game.
UiBuilder lobby_notice(UiBuilder parent, std::string_view title, std::string_view words) {
    const UiBuilder block = parent.column({.gap = 10,
                                           .padding = 20,
                                           .border = 1,
                                           .radius = 10,
                                           .fill = palette::ink.with_alpha(0.55f),
                                           .border_color = palette::border,
                                           .pick = Pick::Ignore});
    block.text(std::string(title), body_text(22, palette::off_white));
    block.text(std::string(words), body_text(15, palette::key_text));
    return block;
}

void lobby_browser(UiBuilder parent, const online::Online* online, const LobbyBrowse& browse) {
    const UiBuilder window = spawn_picker_window(parent, translate("lobby-open-lobbies"), browser_width);
    window.text(translate("lobby-browse-about"), body_text(15, palette::key_text));
    filter_row(window, browse);
    // Aligned to the start, so that the shorter column keeps its own height beside the taller one.
    const UiBuilder columns = window.row({.align = Align::Start, .gap = 20, .pick = Pick::Ignore});
    list_column(columns, online, browse);
    detail_column(columns, online, browse);
}

} // namespace halvoria::menu::lobby
