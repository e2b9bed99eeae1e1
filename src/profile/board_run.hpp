// What became of the current race's run on its world leaderboard, and the rules that decide it.
#pragma once

#include "base/online.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halvoria::profile {

/// Resource: the fate of this race's submission. It is set on entering the results and stays until the next.
struct BoardRun {
    enum class Kind : std::uint8_t {
        /// No board, no finish, a group race, a test run, given up, started from a reached section, or offline play.
        Nothing,
        /// Nobody is signed in.
        NotLoggedIn,
        Guest,
        /// Signed in, but not connected just now.
        NoConnection,
        /// The time went to the server, or was answered locally under `HALVORIA_DEV_BOARDS`.
        Sent,
    };
    using enum Kind;

    Kind kind = Nothing;
    /// Of `Sent`.
    std::string key{};

    bool operator==(const BoardRun&) const = default;
};

/// What a finished race has to offer a board: none when it counts on none.
struct BoardTime {
    double seconds = 0.0;
    /// The sections reached plus one, on the endless board; 0 on every other.
    std::uint32_t reached = 0;
};

struct RunFacts {
    bool endless = false;
    bool summit = false;
    /// At the summit.
    float finish_time = 0.0f;
    /// The race times at which the sections were entered.
    std::vector<float> splits{};
    std::size_t sections = 0;
};

/// Only the summit counts, except on the endless tower, where the last section entered does.
std::optional<BoardTime> board_time(const RunFacts& run);

/// A guest by the identity, or, while none is known, by the sign-in that is set up.
bool plays_as_guest(const online::Online& online);

/// Why the run cannot go out while not online, or nothing when it can.
std::optional<BoardRun> unsent_reason(const online::Online& online, bool dev_boards);

/// Whether a run would enter the top ten of `board`, which is when the server wants its ghost. Also without a board.
bool earns_ghost(const online::BoardRecord* board, const BoardTime& time);

} // namespace halvoria::profile
