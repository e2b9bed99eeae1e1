/*
 * Builds the profile screen as a panel over a dimmed backdrop: a head, the tabs and a content area
 * that the view's tab number fills with the overview, a bracket's page or the best times. The
 * pages read what the online data already holds and request nothing themselves; their buttons
 * carry the actions for changing tab, board or list length and for refreshing. Rankings and boards
 * follow one pattern: no record gives a loading or offline notice, an empty record a text, and
 * otherwise a table. The player's own standing comes from the record's `mine` and may follow below
 * the list.
 */
#include "menu/profile/profile_screen.hpp"

#include "base/menu_state.hpp"
#include "base/online.hpp"
#include "base/ranks.hpp"
#include "menu/menu_widgets.hpp"
#include "menu/profile/best_time_line.hpp"
#include "menu/profile/overview_panel.hpp"
#include "menu/profile/profile_common.hpp"
#include "menu/profile_view.hpp"
#include "race/boards.hpp"
#include "race/heroes.hpp"
#include "ui/badges/badge.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/text.hpp"

#include <algorithm>
#include <fmt/format.h>

namespace halvoria::menu::profile {
namespace {

using halvoria::profile::Profile;
using halvoria::profile::Rank;
using veldra::online::RankEntry;

constexpr std::string_view dev_boards_switch = "HALVORIA_DEV_BOARDS";
constexpr float panel_width = 1320;
constexpr float content_height = 560;
constexpr float left_column_width = 500;
constexpr float full_list_height = 370;
constexpr float times_list_height = 300;
constexpr std::size_t top_rows = 10;
constexpr std::size_t full_rows = 100;
/// A board's own line is added below the list from this place on, where the list no longer shows it.
constexpr std::uint32_t own_line_from = 11;

namespace ranking_columns {
constexpr float place = 56;
constexpr float fame = 80;
constexpr float races = 70;
constexpr float wins = 70;
constexpr float quote = 60;
} // namespace ranking_columns

// Having online data is not enough, it must be connected. The environment switch counts as a
// server too, so without a connection the pages then show loading and the refresh button.
bool asks_server(const online::Online* online) {
    return (online && online->connected()) || env_is_set(dev_boards_switch);
}

// Meant for lists that have no record yet; a cached one is shown even while offline.
ListState waiting_state(const online::Online* online) {
    return asks_server(online) ? ListState::Loading : ListState::Offline;
}

// The pointer leads into the online data's own map, so use it while building and do not keep it.
const online::RankingRecord* cached_ranking(const online::Online* online, std::uint32_t bracket) {
    if (!online) return nullptr;
    const auto found = online->rankings.find(bracket);
    return found == online->rankings.end() ? nullptr : &found->second;
}

const online::BoardRecord* cached_board(const online::Online* online, const halvoria::profile::BoardId& id) {
    if (!online) return nullptr;
    const auto found = online->boards.find(id.key);
    // The key alone is not enough: a record stored for another course under the same key counts as
    // missing, so its times do not appear under the wrong heading.
    return found != online->boards.end() && found->second.course == id.course ? &found->second : nullptr;
}

std::string screen_title(const online::Online* online) {
    // Falls back to a translated word when the player is unknown or has an empty name.
    if (online && online->me && !online->me->name.empty()) return std::string(shown_name(online->me->name));
    return translate("prof-you");
}

/// A tab, or a board's button: the open one is filled and framed, and the gamepad focus starts on it.
UiBuilder tab(UiBuilder row, std::string_view label, Action action, float width, bool selected) {
    Style look = button_style({.width = width, .height = 40});
    if (selected) {
        look.fill = palette::selected;
        look.border_color = palette::cyan;
    }
    const UiBuilder made = row.node(look).with(action);
    made.text(to_upper(label), label_text(14, palette::off_white));
    // Added to the open tab alone. The first colour matches the fill set above.
    if (selected) made.with(OwnGround{palette::selected, palette::selected_hover}, Preferred{});
    return made;
}

/// Column titles over a list, in line with the 10 px padding inside the lines' 1 px border.
UiBuilder column_head(UiBuilder box) {
    return box.row({.gap = 12, .padding = {0, 11}, .pick = Pick::Ignore});
}

// An empty key gives a blank title that still takes its width, so the titles after it stay over
// their columns.
void column_title(UiBuilder head, std::string_view key, Style cell) {
    // Set here for all titles, so callers give just a width or growth.
    cell.shrink = 0;
    cell.pick = Pick::Ignore;
    head.text(key.empty() ? std::string() : to_upper(translate(key)), label_text(12, colors::muted), cell);
}

void head_row(UiBuilder panel, const MenuParams& menu) {
    // The badge, title and rating in the head all come from the best offline bracket, not from the
    // open tab.
    const Headline top = headline(menu.profile);
    const Rank& rank = halvoria::profile::rank_of(top.rating);
    const UiBuilder row = panel.row({.align = Align::Center, .gap = 18, .pick = Pick::Ignore});
    badge::rank_badge(row, rank, 76);
    const UiBuilder text = row.column({.grow = 1, .gap = 2, .pick = Pick::Ignore});
    text.text(screen_title(menu.online), display_text(34, colors::bright));
    text.text(rank.title(), body_text(16, rank.color));
    text.text(translate("prof-head-line", {{"fame", top.rating},
                                           {"bracket", halvoria::profile::bracket_name(top.bracket)},
                                           {"hero", race::clamped_hero(menu.profile.hero).title()}}),
              body_text(16, colors::soft));
    // The season's label is left out as long as no season is known.
    if (const auto season = season_name(menu.online)) tab_button(row, *season, true);
    button(row, translate("menu-close"), Action::ClosePicker, {.width = 140, .height = 40, .font_size = 14});
}

void tab_row(UiBuilder panel, std::uint8_t open) {
    const UiBuilder row = panel.row({.gap = 8,
                                     .padding = edge::bottom(10),
                                     .border = edge::bottom(1),
                                     .border_color = palette::border,
                                     .pick = Pick::Ignore});
    tab(row, translate("prof-tab-overview"), Action(Action::ProfileTab, 0), 170, open == 0);
    // Tab 0 is the overview and the brackets follow from 1, so the number sent is the index plus
    // one. bracket_page takes that one off again; both must change together.
    for (std::size_t index = 0; index < tab_brackets.size(); ++index)
        tab(row, halvoria::profile::bracket_name(tab_brackets[index]), Action(Action::ProfileTab, index + 1), 130,
            open == index + 1);
    // `boards_tab` has to lie above the last bracket's number, or profile_screen would open a
    // bracket page for it.
    tab(row, translate("prof-tab-times"), Action(Action::ProfileTab, boards_tab), 170, open == boards_tab);
}

void offline_box(UiBuilder column, const Profile& career, std::uint8_t bracket) {
    const UiBuilder box = section_box(column, translate("prof-offline-head"), false);
    rank_progress(box, career.rating_in(bracket));
    // The bracket is the number of runners, so a race of six has five rivals.
    box.text(translate("prof-offline-sub", {{"rivals", bracket - 1}}), body_text(12, colors::muted));
}

// Shows one of three things: the rating with its statistics, a note that the bracket has no rating
// yet, or a note that there is no connection.
void online_box(UiBuilder column, const MenuParams& menu, std::uint8_t bracket, const online::RankingRecord* ranking,
                const std::optional<std::string>& season) {
    const UiBuilder box = section_box(
        column, season ? translate("prof-online-head-season", {{"season", *season}}) : translate("prof-online-head"),
        true);
    // Tested before the connection, so a rating already received stays visible after the
    // connection is lost.
    if (const auto rated = online_rating(menu.online, bracket)) {
        rank_progress(box, rated->rating);
        box.text(translate(
                     "prof-online-stats",
                     {{"races", rated->games}, {"wins", rated->wins}, {"quote", win_quota(rated->wins, rated->games)}}),
                 body_text(14, colors::soft));
        // The place comes from the ranking, not from the rating, and may be missing while the
        // rating is there.
        if (ranking && ranking->mine)
            box.text(translate("prof-season-place", {{"place", ranking->mine->place}, {"total", ranking->total}}),
                     display_text(16, palette::cyan));
        return;
    }
    if (menu.online && menu.online->connected()) {
        box.text(translate("prof-online-none", {{"bracket", halvoria::profile::bracket_name(bracket)}}),
                 display_text(18, colors::bright));
        box.text(translate("prof-online-none-sub"), body_text(13, colors::muted));
        return;
    }
    box.text(translate("prof-online-off"), display_text(18, colors::bright));
    box.text(translate("prof-online-off-sub"), body_text(13, colors::muted));
}

} // namespace

// The short form shows up to ten lines and the total; the full form shows up to a hundred in a
// scrolling list. The titles stand in the order in which rank_row adds its cells.
void ranking_table(UiBuilder box, const online::RankingRecord& ranking, bool full) {
    const UiBuilder head = column_head(box);
    column_title(head, "prof-col-place", {.width = ranking_columns::place});
    column_title(head, "prof-col-player", {.grow = 1});
    column_title(head, "prof-col-fame", {.width = ranking_columns::fame});
    column_title(head, "prof-col-races", {.width = ranking_columns::races});
    column_title(head, "prof-col-wins", {.width = ranking_columns::wins});
    column_title(head, "prof-col-quote", {.width = ranking_columns::quote});
    Style list{.direction = FlexDirection::Column, .gap = 4, .pick = Pick::Ignore};
    // The full list needs a fixed height to have something to scroll, and takes the pointer itself
    // because its lines ignore it.
    if (full) {
        list.height = full_list_height;
        list.overflow = Overflow::Scroll;
        list.pick = Pick::Auto;
    }
    const UiBuilder rows = box.node(list);
    if (full) rows.with(RankList{}, ScrollPosition{});
    // Of 250 entries the short list shows 10 and the full one 100; of 6 entries both show 6.
    const std::size_t shown = std::min(ranking.entries.size(), full ? full_rows : top_rows);
    for (std::size_t index = 0; index < shown; ++index) {
        const RankEntry& entry = ranking.entries[index];
        // Compared by player id, as shown names lose their number and may look alike. `mine` is
        // tested first because it may be empty.
        rank_row(rows, entry, ranking.mine && entry.player.id == ranking.mine->player.id);
    }
    // With 40 entries, place 57 gets a line of its own below the short list and place 7 does not;
    // with 6 entries, place 8 does. The line is added to `box`, outside the scrolling node, so it
    // stays in view.
    if (ranking.mine && ranking.mine->place > std::min(top_rows, ranking.entries.size()))
        rank_row(box, *ranking.mine, true);
    if (!full) box.text(translate("prof-ranking-total", {{"total", ranking.total}}), body_text(12, colors::muted));
}

namespace {

void bracket_page(UiBuilder content, const MenuParams& menu, const ProfileView& view) {
    // Page 1 is index 0, the bracket of two runners. The tab must be 1 to 5 here, which
    // profile_screen checks before the call.
    const std::uint8_t bracket = tab_brackets[view.tab - 1];
    const online::RankingRecord* ranking = cached_ranking(menu.online, bracket);
    const auto season = season_name(menu.online);
    const std::string name = halvoria::profile::bracket_name(bracket);
    // The full ranking drops the left column and so gets the whole width.
    if (!view.full) {
        const UiBuilder left =
            content.column({.width = left_column_width, .shrink = 0, .gap = 14, .pick = Pick::Ignore});
        offline_box(left, menu.profile, bracket);
        online_box(left, menu, bracket, ranking, season);
    }
    // A minimum width of 0 lets the column become narrower than its content, so long names are
    // clipped instead of widening the panel.
    const UiBuilder right = content.column({.min_width = 0, .grow = 1, .pick = Pick::Ignore});
    const UiBuilder box =
        section_box(right,
                    season ? translate("prof-ranking-head-season", {{"bracket", name}, {"season", *season}})
                           : translate("prof-ranking-head", {{"bracket", name}}),
                    true);
    // A missing ranking and an empty one differ: the first may still arrive, the second is an
    // answer without players.
    if (!ranking)
        list_placeholder(box, waiting_state(menu.online));
    else if (ranking->entries.empty())
        list_placeholder(box, ListState::Text, translate("prof-ranking-empty"));
    else
        ranking_table(box, *ranking, view.full);
    const UiBuilder buttons = box.row({.gap = 10, .pick = Pick::Ignore});
    const bool more = ranking && ranking->entries.size() > top_rows;
    // In the full view the button stays even if the list has ten entries or fewer, or there would
    // be no way back from it here.
    if (more || view.full)
        button(buttons, translate(view.full ? "prof-ranking-less" : "prof-ranking-all"), Action::BoardFull,
               {.width = 220, .height = 40, .font_size = 14});
    // Offered just where a request could be answered.
    if (asks_server(menu.online))
        button(buttons, translate("prof-refresh"), Action::BoardRefresh, {.width = 160, .height = 40, .font_size = 14});
}

std::string board_head(const halvoria::profile::ListedBoard& listed, const online::BoardRecord* board) {
    // Without a record or with a total of 0, the heading is the bare label instead of a count of
    // zero.
    if (!board || board->total == 0) return listed.label;
    if (board->season_name.empty()) return translate("prof-times-head", {{"name", listed.label}, {"n", board->total}});
    return translate("prof-times-head-season",
                     {{"name", listed.label}, {"n", board->total}, {"season", board->season_name}});
}

} // namespace

// The titles use the same column widths as best_time_line and must keep the order of its cells.
void times_table(UiBuilder box, const online::BoardRecord& board, bool endless) {
    const UiBuilder head = column_head(box);
    column_title(head, "prof-col-place", {.width = time_columns::place});
    column_title(head, "prof-col-player", {.grow = 1});
    column_title(head, "prof-col-hero", {.width = time_columns::hero});
    // Boards other than the endless one leave this title blank, as their lines leave the cell
    // blank, and the columns stay the same.
    column_title(head, endless ? "prof-col-reached" : "", {.width = time_columns::reached});
    column_title(head, "prof-col-time", {.width = time_columns::time});
    column_title(head, "prof-col-date", {.width = time_columns::date});
    const UiBuilder rows = box.node({.height = times_list_height,
                                     .shrink = 0,
                                     .direction = FlexDirection::Column,
                                     .gap = 4,
                                     .overflow = Overflow::Scroll})
                               .with(RankList{}, ScrollPosition{});
    // The 0 is a mere filler: the loop tests `mine` as well, so an entry with id 0 is not marked
    // by mistake.
    const veldra::online::PlayerId own = board.mine ? board.mine->player.id : 0;
    for (const auto& entry : board.entries)
        best_time_line(rows, entry, board.mine && entry.player.id == own, endless);
    // Place 10 adds nothing, place 11 does. The line goes below the scrolling list, where it stays
    // in view.
    if (board.mine && board.mine->place >= own_line_from) best_time_line(box, *board.mine, true, endless);
}

namespace {

// Shows a button for each board and below them the chosen board with its heading, list and hint.
void times_page(UiBuilder content, const MenuParams& menu, const ProfileView& view) {
    const UiBuilder column = content.column({.grow = 1, .gap = 12, .pick = Pick::Ignore});
    const auto boards = menu.boards;
    const UiBuilder picks = column.row({.gap = 8, .pick = Pick::Ignore});
    for (std::size_t index = 0; index < boards.size(); ++index)
        tab(picks, boards[index].label, Action(Action::BoardPick, index), 172, index == view.board);
    // A choice beyond the list, or an empty list, ends here, after the buttons are built, so
    // another board can still be picked.
    if (view.board >= boards.size()) return;
    const auto& listed = boards[view.board];
    // Decides on the column for the section reached, its title and the hint at the foot.
    const bool endless = listed.id.key == halvoria::profile::endless_board_key;
    const online::BoardRecord* board = cached_board(menu.online, listed.id);
    const UiBuilder box = section_box(column, board_head(listed, board), true);
    if (!board)
        list_placeholder(box, waiting_state(menu.online));
    else if (board->entries.empty())
        list_placeholder(box, ListState::Text, translate("prof-times-empty"));
    else
        times_table(box, *board, endless);
    const UiBuilder foot = box.row({.align = Align::Center, .gap = 10, .pick = Pick::Ignore});
    if (asks_server(menu.online))
        button(foot, translate("prof-refresh"), Action::BoardRefresh, {.width = 160, .height = 40, .font_size = 14});
    foot.text(translate(endless ? "prof-times-hint-endless" : "prof-times-hint"), body_text(12, colors::muted));
}

} // namespace

// Starts from the first bracket's real rating rather than 0, so the result is valid even if all
// ratings are negative.
Headline headline(const Profile& career) {
    Headline best{.bracket = tab_brackets.front(), .rating = career.rating_in(tab_brackets.front())};
    for (const std::uint8_t bracket : tab_brackets) {
        const std::int32_t rating = career.rating_in(bracket);
        // On a tie the later bracket wins: 1200 with two runners and 1200 with five gives the
        // bracket of five.
        if (rating >= best.rating) best = {bracket, rating};
    }
    return best;
}

// Prefers the season in the online data itself, then takes the first ranking that names one. Empty
// names count as unknown, so a returned name has text.
std::optional<std::string> season_name(const online::Online* online) {
    if (!online) return std::nullopt;
    if (!online->season.empty()) return online->season;
    for (const auto& [bracket, ranking] : online->rankings)
        if (!ranking.season_name.empty()) return ranking.season_name;
    return std::nullopt;
}

// `text` is used in the Text state alone; the other two bring their own wording.
void list_placeholder(UiBuilder parent, ListState state, std::string text) {
    const UiBuilder column = parent.column({.gap = 6, .padding = {30, 0}, .pick = Pick::Ignore});
    switch (state) {
    case ListState::Offline:
        column.text(translate("prof-list-offline"), display_text(18, colors::soft));
        column.text(translate("prof-list-offline-sub"), body_text(13, colors::muted));
        break;
    case ListState::Loading: column.text(translate("prof-list-loading"), display_text(18, colors::soft)); break;
    case ListState::Text: column.text(std::move(text), display_text(18, colors::soft)); break;
    }
}

// The cells follow the order and widths of the titles in ranking_table. `mine` changes the frame
// and the name's colour, not the values.
void rank_row(UiBuilder parent, const RankEntry& entry, bool mine) {
    const UiBuilder row = list_line(parent, mine);
    line_cell(row, fmt::format("{}.", entry.place), display_text(16, place_color(entry.place)), ranking_columns::place);
    // Badge and name share one growing cell, so the badge does not need a column title of its own.
    // A name too long for it is clipped.
    const UiBuilder player = row.row({.min_width = 0,
                                      .grow = 1,
                                      .align = Align::Center,
                                      .gap = 8,
                                      .overflow = Overflow::Clip,
                                      .pick = Pick::Ignore});
    badge::rank_badge(player, halvoria::profile::rank_of(entry.rating), 24);
    TextStyle name = body_text(15, mine ? colors::bright : colors::soft);
    name.wrap = TextWrap::None;
    player.text(std::string(shown_name(entry.player.name)), name);
    line_cell(row, std::to_string(entry.rating), display_text(16, colors::bright), ranking_columns::fame);
    line_cell(row, std::to_string(entry.games), body_text(14, colors::soft), ranking_columns::races);
    line_cell(row, std::to_string(entry.wins), body_text(14, colors::soft), ranking_columns::wins);
    // Rounded down: 2 wins in 3 races show 66 %.
    line_cell(row, fmt::format("{} %", win_quota(entry.wins, entry.games)), body_text(14, colors::muted),
              ranking_columns::quote);
}

void profile_screen(UiBuilder parent, const MenuParams& menu) {
    // Without a stored view the default one is used, so the pages below need not test for it.
    const ProfileView view = menu.view ? *menu.view : ProfileView{};
    const UiBuilder backdrop = parent.node(centered(overlay({.fill = palette::ink.with_alpha(0.62f), .z = 40})));
    Style look = card(
        {.width = panel_width, .max_width = 100_pct, .direction = FlexDirection::Column, .gap = 14, .padding = 24});
    // Set after `card` has made its style, so this nearly opaque fill is the one that counts.
    look.fill = palette::ink.with_alpha(0.97f);
    const UiBuilder panel = backdrop.node(look);
    head_row(panel, menu);
    tab_row(panel, view.tab);
    // The fixed height keeps the panel from changing size between tabs.
    const UiBuilder content = panel.row({.height = content_height, .gap = 24, .pick = Pick::Ignore});
    // The order of the tests matters: 0 is handled first because bracket_page subtracts one from
    // the tab. Any number above the brackets opens the times.
    if (view.tab == 0)
        overview_panel(content, menu);
    else if (view.tab <= tab_brackets.size())
        bracket_page(content, menu, view);
    else
        times_page(content, menu, view);
    dual_text(panel, translate("prof-keys"), translate("prof-keys-pad"), 13);
}

} // namespace halvoria::menu::profile
