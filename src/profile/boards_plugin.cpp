/*
 * Sends a finished run to its board when the results open, and keeps the rankings switch in step
 * on every update. `submit_run` asks in turn for a counted time, a board and a usable connection,
 * and each of these can end it early. The outcome stays in the `BoardRun` resource, from which the
 * results card is made.
 */
#include "profile/boards_plugin.hpp"

#include "base/profile.hpp"
#include "profile/dev_boards.hpp"
#include "race/boards.hpp"
#include "race/race_plugin.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/log.hpp"

namespace halvoria::profile {
namespace {

constexpr Logger logger{"halvoria::boards"};

/// A test run reaches the server only when both are set, so that the autopilot can try the boards on purpose.
bool submits_test_runs() {
    return env_is_set("HALVORIA_DEV_SUBMIT") && env_is_set("HALVORIA_ONLINE");
}

/// The race's time on its board, or none when it does not count on one.
std::optional<BoardTime> counted_time(const FinishedRace& race) {
    const race::RaceResult* result = race.result;
    if (!result || result->gave_up || (race.group && race.group->active) || race.rules.start_node) return std::nullopt;
    // An editor run stays out even with both switches set; they open the way only for the other
    // test runs.
    if (race.run.run_from_editor || (is_test_run(race.run) && !submits_test_runs())) return std::nullopt;
    return board_time({.endless = race.choice.mode == Mode::Endlos,
                       .summit = result->finished,
                       .finish_time = result->time,
                       .splits = race.stats.splits,
                       .sections = race.course ? race.course->sections.size() : 0});
}

} // namespace

void submit_run(FinishedRace race, online::Online* online, Mut<BoardRun> board_run) {
    // Reset before the checks, so that an early return leaves `Nothing` and not the fate of the
    // previous race.
    board_run.set(BoardRun{});
    const std::optional<BoardTime> time = counted_time(race);
    if (!time) return;
    const std::optional<BoardId> id = board_key(race.choice, race.rules.week);
    if (!id || !online) return;
    if (const auto reason = unsent_reason(*online, dev_boards())) {
        board_run.set(*reason);
        return;
    }
    std::optional<std::string> ghost;
    // The recording is packed only when the ghost is wanted. Under the local boards that is every
    // run, whatever the cached board says.
    if (dev_boards() || earns_ghost(online->board(id->key, id->course), *time))
        ghost = race::pack_ghost_run(race.recording, static_cast<float>(time->seconds), race::longest_board_run);
    // This must come before the submission, which moves the ghost away.
    logger.info("board {}: sending {:.2f} s, reached {}, ghost {} bytes", id->key, time->seconds, time->reached,
                ghost ? ghost->size() : 0);
    online->submit_time({.board = id->key,
                         .course = id->course,
                         .seconds = time->seconds,
                         .reached = time->reached,
                         .hero = static_cast<std::uint32_t>(race.choice.hero),
                         .ghost = std::move(ghost)});
    // The key lets the card tell this board's answer from one for another board.
    board_run.set(BoardRun{BoardRun::Sent, id->key});
}

std::optional<bool> listed_to_send(const online::Online& online, const Settings& settings) {
    // An empty `listed_sent` equals neither true nor false, so a first value of false is sent as
    // well.
    if (!online.connected() || plays_as_guest(online) || online.listed_sent == settings.listed) return std::nullopt;
    return settings.listed;
}

void sync_listed(online::Online* online, const Settings& settings) {
    if (!online) return;
    const std::optional<bool> listed = listed_to_send(*online, settings);
    // This asks whether there is a value, not what it is: a contained false must still go out.
    if (!listed) return;
    online->send(online::to_server::SetListed{.shown = *listed});
    // Without this note the same value would be sent again on the next update.
    online->listed_sent = listed;
}

void BoardsPlugin::build(App& app) {
    app.init_resource<BoardRun>();
    app.add(OnEnter(Phase::Results), group(submit_run).after(race::RaceSet::End));
    app.add(Update, group(sync_listed, board_results_panel));
}

} // namespace halvoria::profile
