/*
 * Makes up boards, rankings and answers by plain arithmetic on the row and a seed, so the same key
 * gives the same times on every call. `fake_time_saved` depends on that: it builds the board anew
 * and looks for the place there. Only `fake_ghost` uses real data, the ghost stored locally for
 * the race that the board's key stands for.
 */
#include "profile/dev_boards.hpp"

#include "base/editor_run.hpp"
#include "course/site.hpp"
#include "race/ghost_run.hpp"
#include "race/race_key.hpp"
#include "veldra-base/calendar.hpp"
#include "veldra-base/clock.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/fnv.hpp"
#include "veldra-base/text.hpp"

#include <algorithm>
#include <array>
#include <fmt/format.h>

namespace halvoria::profile {
namespace {

using veldra::online::BoardEntry;
using veldra::online::Player;

constexpr std::array<std::string_view, 24> name_stems{
    "Gipfelwolf",  "Felsenfuchs",  "Schneehase",  "Sturmlerche",  "Eisbaer",      "Nebelkraehe",
    "Bergdohle",   "Wolkenreiter", "Frostfink",   "Grathuepfer",  "Lawinenluchs", "Steinbock",
    "Feuerfalke",  "Moosgeist",    "Sonnenziege", "Kluftlaeufer", "Hagelhund",    "Firnfee",
    "Klippenkauz", "Windmaus",     "Eulenfels",   "Glutotter",    "Dornenreh",    "Zinnenkatze",
};
constexpr std::string_view season = "Vavo-Season";
constexpr std::size_t fake_rows = 100;
// Both own rows count from zero, so 36 is place 37 and 11 is place 12. They must stay below
// `fake_rows`, because the finished lists are indexed with them.
constexpr std::size_t own_board_row = 36;
constexpr std::size_t own_ranking_row = 11;
constexpr std::uint32_t board_players = 2481;
constexpr std::uint32_t ranking_players = 1234;
constexpr double newest_entry = 1'794'000'000.0;
/// Seconds between the made-up entries' dates.
constexpr double entry_spacing = 9000.0;
constexpr veldra::online::PlayerId first_fake_id = 10'000;

std::uint64_t board_seed(std::string_view key) {
    // The remainder keeps the seed between 0 and 96, small enough for `fake_board` to add to a
    // time in seconds.
    return Fnv1a64().add_terminated(key).value() % 97;
}

/// A run beats an entry by reaching further, or as far in less time.
bool beats(std::uint32_t reached, double seconds, const BoardEntry& entry) {
    return reached > entry.reached || (reached == entry.reached && seconds < entry.seconds);
}

// Leads from a board's key back to the key of a local race. The week is taken from the clock, not
// from the digits in the key, and a key of no known form gives none.
std::optional<std::string> race_key_of_board(std::string_view key) {
    const std::uint64_t week = week_number(unix_seconds());
    RaceChoice choice;
    if (key == "endlos") {
        choice.mode = Mode::Endlos;
    } else if (key.starts_with("woche-")) {
        choice.mode = Mode::Wochenturm;
    } else if (key.starts_with("solo-")) {
        // Only the first `race_site_count` sites are searched, so "not found" is the end of that
        // range and not the end of the whole table. `substr(5)` drops the "solo-" in front.
        const auto site = std::ranges::find_if(
            course::all_sites.begin(), course::all_sites.begin() + course::race_site_count,
            [&](course::SiteId one) { return key.substr(5) == ascii_lower(course::site_name(one)); });
        if (site == course::all_sites.begin() + course::race_site_count) return std::nullopt;
        choice.mode = Mode::Solo;
        choice.site = *site;
    } else {
        return std::nullopt;
    }
    return race::race_key(choice, editor::EditorRun{}, week);
}

} // namespace

bool dev_boards() {
    return env_is_set("HALVORIA_DEV_BOARDS");
}

Player fake_me(const std::optional<Player>& me) {
    if (me) return *me;
    return {.id = 1, .name = "Du#1000"};
}

Player fake_name(std::uint32_t index, std::uint64_t seed) {
    // The stems repeat after 24 names, so from index 24 on the index is added to keep names apart.
    // Index 30 with seed 2 takes stem 32 % 24 = 8 and the number (2 + 37 * 30) % 9000 + 1000,
    // which makes "Frostfink30#2112".
    std::string name(name_stems[(index + seed) % name_stems.size()]);
    if (index >= name_stems.size()) name += std::to_string(index);
    name += fmt::format("#{}", (seed + 37 * std::uint64_t{index}) % 9000 + 1000);
    return {.id = first_fake_id + index, .name = std::move(name)};
}

veldra::online::from_server::Board fake_board(std::string_view key, std::string_view course,
                                              const std::optional<Player>& me) {
    const std::uint64_t seed = key.empty() ? 81 : board_seed(key);
    // Seeds below 60 get another 60 seconds, which keeps the best time of a keyed board between
    // 180 and 239 seconds: seed 59 gives 239, seed 60 gives 180.
    const double base = key.empty() ? 201.0 : static_cast<double>(seed + 120 + (seed < 60 ? 60 : 0));
    const bool endless = key == "endlos";
    veldra::online::from_server::Board board{.board = std::string(key),
                                             .course = std::string(course),
                                             .season_name = std::string(season),
                                             .total = board_players};
    for (std::uint32_t i = 0; i < fake_rows; ++i) {
        BoardEntry entry{.place = i + 1,
                         .player = i == own_board_row ? fake_me(me) : fake_name(i, seed),
                         .hero = static_cast<std::uint32_t>((7 * i + seed) % 29),
                         .ghost = i < 10,
                         .at = newest_entry - entry_spacing * i};
        if (endless) {
            // Eight rows share each reach, and the time starts over at 900 in each such group.
            // Rows 0 to 7 reach 21 and row 99 reaches 21 - 12 = 9, so the list stays in board
            // order.
            entry.reached = static_cast<std::uint32_t>(std::max(0, 21 - static_cast<int>(i / 8)));
            entry.seconds = 900.0 + 41.3 * (i % 8);
        } else {
            // Grows with every row, so the list is sorted as it is built. Row 10 lies 4 + 17 = 21
            // seconds behind the first.
            entry.seconds = 0.04 * i * i + 1.7 * i + base;
        }
        board.entries.push_back(std::move(entry));
    }
    board.mine = board.entries[own_board_row];
    return board;
}

veldra::online::from_server::TimeSaved fake_time_saved(std::string_view key, std::string_view course, double seconds,
                                                       std::uint32_t reached) {
    // Built without the player, which changes only the name in one row and none of the times.
    const auto board = fake_board(key, course);
    veldra::online::from_server::TimeSaved answer{.board = std::string(key), .best = true};
    const auto beaten =
        std::ranges::find_if(board.entries, [&](const BoardEntry& entry) { return beats(reached, seconds, entry); });
    // Entries run from best to worst, so the first one beaten gives the place. A tie ranks behind
    // the entry it equals, and a run that beats none leaves `place` empty.
    if (beaten != board.entries.end()) answer.place = static_cast<std::uint32_t>(beaten - board.entries.begin()) + 1;
    return answer;
}

veldra::online::from_server::Ranking fake_ranking(std::uint32_t bracket, const std::optional<Player>& me) {
    veldra::online::from_server::Ranking ranking{
        .bracket = bracket, .season_name = std::string(season), .total = ranking_players};
    for (std::uint32_t i = 0; i < fake_rows; ++i) {
        const std::uint32_t games = 140 - i;
        ranking.entries.push_back({.place = i + 1,
                                   .player = i == own_ranking_row ? fake_me(me) : fake_name(i, bracket),
                                   .rating = static_cast<std::int32_t>(2650 - 11 * i - i * i / 8),
                                   .games = games,
                                   .wins = (40 - i % 30) * games / 100});
    }
    ranking.mine = ranking.entries[own_ranking_row];
    return ranking;
}

std::optional<std::string> fake_ghost(std::string_view key) {
    const auto race = race_key_of_board(key);
    if (!race) return std::nullopt;
    const auto run = race::load_ghost(*race);
    if (!run) return std::nullopt;
    return race::pack_board_run(*run, race::longest_board_run);
}

} // namespace halvoria::profile
