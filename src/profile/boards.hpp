#pragma once

#include "race/ghost_run.hpp"
#include "shell/race_choice.hpp"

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

/// None for a competition, and for Solo on an own course, which includes the editor's test runs.
std::optional<BoardId> board_key(const RaceChoice& choice);

/// The sites in the order of their table, then this week's tower, then the endless tower.
std::vector<ListedBoard> board_list();

struct RecordGhost {
    race::GhostRun run;
    /// Without its number.
    std::string holder;
};

/// The world record's run, if the player wants it, does not hold the record, and `online` has it cached.
std::optional<RecordGhost> fetch_record_ghost(const online::Online& online, const RaceChoice& choice,
                                              const Settings& settings);

} // namespace halvoria::profile
