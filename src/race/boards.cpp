/*
 * Works out which world leaderboard a race belongs to, lists the boards and brings in the record
 * holder's ghost. A race choice and a week become a board key and a course fingerprint, and these
 * two address the board online. Requesting asks for the board and, once it is there, for the
 * ghost; fetching only reads what has already arrived. Both go through the same check of whether a
 * ghost is wanted, so they agree on the record.
 */
#include "race/boards.hpp"

#include "base/built_from.hpp"
#include "base/i18n.hpp"
#include "base/online.hpp"
#include "base/settings.hpp"
#include "course/site.hpp"
#include "veldra-base/calendar.hpp"
#include "veldra-base/clock.hpp"
#include "veldra-base/fnv.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/text.hpp"

#include <fmt/format.h>

namespace halvoria::profile {
namespace {

constexpr Logger logger{"halvoria::boards"};

/// Names the tower's fingerprint, as "level" names that of a built-in level. The server's boards know both.
constexpr std::string_view tower_start = "tower";
/// Part of every tower's fingerprint; a new value would start every weekly board afresh.
constexpr std::string_view tower_tag = "4e7a1c93b05d";

// Built from the site's name and not from its translated title, so the key does not change with
// the player's language.
std::string site_key(course::SiteId site) {
    return ascii_lower(course::site_name(site));
}

std::string tower_id(course::SiteId site, std::uint64_t seed) {
    // The order and the bytes fed in here make the fingerprint, so changing either one moves every
    // tower to a new board. The seed goes in lowest byte first by shifting, whatever the machine's
    // byte order: 0x0102 gives 02, 01 and six zeros.
    Fnv1a64 hash = Fnv1a64().add_terminated(tower_start);
    for (int byte = 0; byte < 8; ++byte)
        hash.add_byte(static_cast<std::uint8_t>(seed >> (8 * byte)));
    hash.add_byte(0xFF).add_terminated(site_key(site)).add_terminated(tower_tag);
    // Pads with zeros, so a small hash still has sixteen digits.
    return fmt::format("{:016x}", hash.value());
}

std::uint64_t current_week() {
    return week_number(unix_seconds());
}

/// The holder of a record, by the board's own entry when it has one.
bool is_own_entry(const online::BoardRecord& board, const online::Online& online, online::PlayerId holder) {
    // The id in the player's own entry takes precedence over the current one.
    return board.mine ? board.mine->player.id == holder : holder == online.my_id();
}

/// The board of the race and its record, when the record has a ghost that the player wants and does not hold.
std::optional<std::pair<BoardId, const online::BoardEntry*>>
wanted_record(const online::Online& online, const RaceChoice& choice, const Settings& settings, std::uint64_t week) {
    if (!settings.world_ghost) return std::nullopt;
    auto id = board_key(choice, week);
    if (!id) return std::nullopt;
    const online::BoardRecord* board = online.board(id->key, id->course);
    // Must come before front(), which is undefined on an empty list.
    if (!board || board->entries.empty()) return std::nullopt;
    const online::BoardEntry& record = board->entries.front();
    if (!record.ghost || is_own_entry(*board, online, record.player.id)) return std::nullopt;
    // The pointer leads into the board that `online` holds, so use it before that board can
    // change.
    return std::pair{std::move(*id), &record};
}

std::string short_name(std::string_view name) {
    // "Name#1234" becomes "Name"; a name without the sign stays whole.
    const auto parts = split_once(name, '#');
    return std::string(parts ? parts->first : name);
}

} // namespace

std::optional<std::string> course_id(CourseKind kind, course::SiteId site, std::uint64_t seed) {
    if (kind == CourseKind::WeeklyTower) return tower_id(site, seed);
    return std::string(course::builtin_level_key(site));
}

std::string weekly_board_key(std::uint64_t week) {
    // Day 0, 1 January 1970, was a Thursday, so 7 * week is one too, and the Thursday decides the
    // ISO year. Week 2922 gives 1 January 2026 and "woche-2026-01", although that week began on 29
    // December 2025.
    const auto thursday = date_of_day(7 * week);
    return fmt::format("woche-{}-{:02}", static_cast<int>(thursday.year()), iso_week(week));
}

std::optional<BoardId> board_key(const RaceChoice& choice, std::uint64_t week) {
    switch (choice.mode) {
    case Mode::Wettkampf: return std::nullopt;
    case Mode::Solo: {
        if (choice.own_course) return std::nullopt;
        auto id = course_id(CourseKind::BuiltIn, choice.site);
        if (!id) return std::nullopt;
        return BoardId{"solo-" + site_key(choice.site), std::move(*id)};
    }
    case Mode::Wochenturm: {
        // The site and the seed both follow from the week; the site in the choice plays no part.
        const course::BuiltFrom tower = course::weekly_site_seed(week);
        auto id = course_id(CourseKind::WeeklyTower, tower.site, tower.seed);
        if (!id) return std::nullopt;
        return BoardId{weekly_board_key(week), std::move(*id)};
    }
    case Mode::Endlos: {
        // The endless tower has one fixed course, whichever site was chosen.
        auto id = course_id(CourseKind::BuiltIn, course::SiteId::Himmelsleiter);
        if (!id) return std::nullopt;
        return BoardId{std::string(endless_board_key), std::move(*id)};
    }
    }
    return std::nullopt;
}

std::optional<BoardId> board_key(const RaceChoice& choice) {
    return board_key(choice, current_week());
}

std::vector<ListedBoard> board_list(std::uint64_t week) {
    std::vector<ListedBoard> boards;
    // Takes only the first race_site_count rows of the table, so the order of that table decides
    // which sites get a Solo board.
    for (std::size_t row = 0; row < course::race_site_count; ++row) {
        const course::SiteId site = course::all_sites[row];
        if (auto id = course_id(CourseKind::BuiltIn, site))
            boards.push_back({{"solo-" + site_key(site), std::move(*id)}, named("site", course::site_row(site).title)});
    }
    const course::BuiltFrom tower = course::weekly_site_seed(week);
    // A board whose course has no fingerprint is left out of the list.
    if (auto id = course_id(CourseKind::WeeklyTower, tower.site, tower.seed))
        boards.push_back(
            {{weekly_board_key(week), std::move(*id)}, translate("boards-week", {{"week", iso_week(week)}})});
    if (auto id = course_id(CourseKind::BuiltIn, course::SiteId::Himmelsleiter))
        boards.push_back({{std::string(endless_board_key), std::move(*id)}, translate("mode-endlos")});
    return boards;
}

std::vector<ListedBoard> board_list() {
    return board_list(current_week());
}

std::optional<RecordGhost> fetch_record_ghost(const online::Online& online, const RaceChoice& choice,
                                              const Settings& settings, std::uint64_t week) {
    const auto record = wanted_record(online, choice, settings, week);
    if (!record) return std::nullopt;
    const auto& [id, entry] = *record;
    // The holder is part of the cache key, so a ghost of an earlier holder is not shown for the
    // new record.
    const auto cached = online.ghosts.find({id.key, entry->player.id});
    // An entry can be there without a run in it, so both are checked before the run is unpacked.
    if (cached == online.ghosts.end() || !cached->second) return std::nullopt;
    auto run = race::unpack_run(*cached->second);
    // A run that does not unpack means no ghost, not an error.
    if (!run) return std::nullopt;
    logger.info("world record ghost on {}: {} ({:.1f} s)", id.key, entry->player.name, entry->seconds);
    return RecordGhost{std::move(*run), short_name(entry->player.name)};
}

void request_record_ghost(online::Online& online, const RaceChoice& choice, const Settings& settings,
                          std::uint64_t week) {
    // Comes first, so a player who wants no ghost causes no request.
    if (!settings.world_ghost) return;
    const auto id = board_key(choice, week);
    if (!id) return;
    online.get_board(id->key, id->course);
    // Finds nothing until the board has arrived, so the ghost is asked for in a later call. That
    // is why the caller has to repeat this.
    if (const auto record = wanted_record(online, choice, settings, week))
        online.get_ghost(id->key, id->course, record->second->player.id);
}

} // namespace halvoria::profile
