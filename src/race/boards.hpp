#pragma once

#include "base/race_choice.hpp"
#include "base/site_id.hpp"
#include "race/ghost_run.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halvoria {
struct Settings;
}

namespace halvoria::online {
struct Online;
}

// The server's world leaderboards: one for Solo on each site, one for each week's tower, one for the endless tower.
namespace halvoria::profile {

inline constexpr std::string_view endless_board_key = "endlos";

struct BoardId {
    /// "solo-kristallsee", "woche-2026-05" or "endlos".
    std::string key;
    /// A fingerprint of the course, so that times from another version of it are never compared.
    std::string course;

    bool operator==(const BoardId&) const = default;
};

struct ListedBoard {
    BoardId id;
    /// In the player's language.
    std::string label;
};

/// What a course fingerprint is taken of.
enum class CourseKind : std::uint8_t {
    /// The site's built-in level; the seed is not used.
    BuiltIn,
    /// The tower laid out on the site from the seed.
    WeeklyTower,
};

/// Sixteen lower-case hexadecimal digits, the same in every copy of the game and on the server. A built-in level's is
/// its level key.
std::optional<std::string> course_id(CourseKind kind, course::SiteId site, std::uint64_t seed = 0);

/// "woche-2026-05": the ISO week-year and week of a running week number.
std::string weekly_board_key(std::uint64_t week);

/// None for a competition, and for Solo on an own course, which includes the editor's test runs.
std::optional<BoardId> board_key(const RaceChoice& choice);
/// In the running week number `week`.
std::optional<BoardId> board_key(const RaceChoice& choice, std::uint64_t week);

/// The sites in the order of their table, then this week's tower, then the endless tower.
std::vector<ListedBoard> board_list();
std::vector<ListedBoard> board_list(std::uint64_t week);

struct RecordGhost {
    race::GhostRun run;
    /// Without its number.
    std::string holder;
};

/// The world record's run on the board of the race in week `week`, if the player wants it, does not hold the record,
/// and `online` has it cached.
std::optional<RecordGhost> fetch_record_ghost(const online::Online& online, const RaceChoice& choice,
                                              const Settings& settings, std::uint64_t week);

/// Asks for the board of the race and then for its record's ghost, when the player wants it and does not hold the
/// record; the requests are throttled, so this may be called in every frame.
void request_record_ghost(online::Online& online, const RaceChoice& choice, const Settings& settings,
                          std::uint64_t week);

} // namespace halvoria::profile
