/*
 * Turns a race's facts into a time for its board, finds the reason a run cannot go out, and
 * decides whether its ghost goes along. Boards rank by `reached` first and by seconds among
 * equals, so the 0 given to every board but the endless one leaves the time alone to decide.
 */
#include "profile/board_run.hpp"

namespace halvoria::profile {
namespace {

/// The server keeps a recording of the first ten runs of a board.
constexpr std::size_t ghost_places = 10;

} // namespace

std::optional<BoardTime> board_time(const RunFacts& run) {
    if (run.endless) {
        if (run.summit) return BoardTime{run.finish_time, static_cast<std::uint32_t>(run.sections + 1)};
        if (run.splits.empty()) return std::nullopt;
        return BoardTime{run.splits.back(), static_cast<std::uint32_t>(run.splits.size() + 1)};
    }
    if (!run.summit) return std::nullopt;
    return BoardTime{run.finish_time, 0};
}

bool plays_as_guest(const online::Online& online) {
    if (online.me) return online.me->guest;
    return online.guest_name.has_value();
}

std::optional<BoardRun> unsent_reason(const online::Online& online, bool dev_boards) {
    using Status = online::OnlineStatus;
    // Asked first, so neither a live connection nor `dev_boards` lets a guest's run through.
    if (plays_as_guest(online)) return BoardRun{BoardRun::Guest};
    if (online.connected() || dev_boards) return std::nullopt;
    switch (online.status.kind) {
    case Status::NoServer:
    case Status::LoggedOut:
    case Status::LoggingIn: return BoardRun{BoardRun::NotLoggedIn};
    default: return BoardRun{BoardRun::NoConnection};
    }
}

bool earns_ghost(const online::BoardRecord* board, const BoardTime& time) {
    // The size check also guards the index below. Against a tenth time of 100.0 at equal reach,
    // 99.5 earns a ghost and 100.0 does not.
    if (!board || board->entries.size() < ghost_places) return true;
    const online::BoardEntry& tenth = board->entries[ghost_places - 1];
    return time.reached > tenth.reached || (time.reached == tenth.reached && time.seconds < tenth.seconds);
}

} // namespace halvoria::profile
