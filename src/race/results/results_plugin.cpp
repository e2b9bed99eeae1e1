/*
 * Registers the results systems; the online panel's runs in every phase, because it also has to
 * remove the panel once the results are left.
 */
#include "race/race_plugin.hpp"
#include "race/results/results.hpp"
#include "race/results/results_systems.hpp"

namespace halvoria::results {

void ResultsScreenPlugin::build(App& app) {
    app.add(OnEnter(Phase::Results), group(results_screen).after(race::RaceSet::End));
    app.add(Update, group(results_animation).run_if(in_state(Phase::Results)));
    app.add(Update, group(online_rank_panel));
}

} // namespace halvoria::results
