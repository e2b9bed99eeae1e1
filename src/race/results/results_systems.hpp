// The systems of the results screen, for its plugin.
#pragma once

#include "base/editor_run.hpp"
#include "base/phase.hpp"
#include "race/race_result.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/ui/builder.hpp"
#include "veldra-engine/window/window.hpp"

namespace halvoria::online {
struct Online;
struct NetRace;
} // namespace halvoria::online

namespace halvoria::results {

// `run` is a pointer because a race started outside the editor may have no EditorRun; the other
// parameters are references, so those resources must exist.
void results_screen(Commands commands, const race::RaceResult& result, const RealClock& clock,
                    const editor::EditorRun* run);

// Declared by name only, which is enough for query arguments and pointers.
struct Confetti;
struct OnlineRankPanel;
struct RankFill;
struct RatingCounter;
struct ResultsShown;

void results_animation(Query<Text, With<RatingCounter>> counters, Query<Style, With<RankFill>> fills,
                       Query<Entity, Confetti, Style> confetti, Commands commands, const ResultsShown* shown,
                       const race::RaceResult* result, const RealClock& clock, const Window& window,
                       const UiScale* scale);

// Can run repeatedly: it builds the panel once for an active group race in Phase::Results, leaves
// a shown one alone and removes it in other phases.
void online_rank_panel(Query<Entity, With<OnlineRankPanel>> panels, Commands commands, const State<Phase>& phase,
                       const online::Online* online, const online::NetRace* race);

} // namespace halvoria::results
