// Submits the finished run to its world leaderboard, tells the results screen what became of it, and keeps the
// server's listing of the player in the rankings in step with the settings.
#pragma once

#include "base/editor_run.hpp"
#include "base/net_race.hpp"
#include "base/online.hpp"
#include "base/phase.hpp"
#include "base/race_choice.hpp"
#include "base/race_rules.hpp"
#include "base/race_stats.hpp"
#include "base/settings.hpp"
#include "course/course.hpp"
#include "profile/board_run.hpp"
#include "race/ghost_run.hpp"
#include "race/race_result.hpp"
#include "veldra-engine/engine.hpp"

#include <optional>
#include <string>

namespace halvoria::profile {

struct BoardsPlugin {
    void build(App& app);
};

/// The marker of the results screen's board card.
struct BoardResultPanel {};

/// What the race that just ended was.
struct FinishedRace {
    const RaceChoice& choice;
    const race::RaceResult* result;
    const race::RaceRules& rules;
    const race::RaceStats& stats;
    const course::Course* course;
    const race::Recording& recording;
    const online::NetRace* group;
    const editor::EditorRun& run;

    using Params =
        SystemParams<const RaceChoice&, const race::RaceResult*, const race::RaceRules&, const race::RaceStats&,
                     const course::Course*, const race::Recording&, const online::NetRace*, const editor::EditorRun&>;
};

/// System, on entering the results: sends the run to its board, and records in `BoardRun` what became of it.
void submit_run(FinishedRace race, online::Online* online, Mut<BoardRun> board_run);

/// The value of the rankings switch to send now, if any: on every connection once, and after each change.
std::optional<bool> listed_to_send(const online::Online& online, const Settings& settings);

/// System: tells the server whether to show the player in the rankings whenever the setting and the last value sent
/// on this connection differ.
void sync_listed(online::Online* online, const Settings& settings);

/// The card's two lines, and how the first is coloured.
struct BoardCard {
    enum class Look : std::uint8_t { Plain, Placed, TopTen };

    std::string main{};
    std::string sub{};
    Look look = Look::Plain;

    bool operator==(const BoardCard&) const = default;
};

/// Seconds after which a submission without an answer counts as unanswered.
inline constexpr double answer_wait = 15.0;

/// The card for the run, or none.
std::optional<BoardCard> board_card(const BoardRun& run, const online::Online* online);

/// System: keeps the results screen's board card in step with the answer, and builds it anew only when its texts
/// change.
void board_results_panel(Commands commands, const State<Phase>& phase, const BoardRun& run,
                         const online::Online* online, Query<Entity, With<BoardResultPanel>> panels,
                         Local<std::optional<std::string>> shown);

} // namespace halvoria::profile
