#include "base/phase.hpp"
#include "race/display/race_display.hpp"
#include "race/display/race_display_systems.hpp"
#include "race/race_plugin.hpp"

namespace halvoria::hud {

void RaceDisplayPlugin::build(App& app) {
    // An old display goes before the new one is built, and with the race's end or leaving it.
    app.add(OnEnter(Phase::Countdown), chain(remove_race_display, race_hud_spawn).after(race::RaceSet::Start));
    for (const Phase phase : {Phase::Results, Phase::Title, Phase::Editor})
        app.add(OnEnter(phase), group(remove_race_display));
    app.add(Update, group(race_hud_update, altitude_track_update)
                        .after(race::RaceSet::Judge)
                        .run_if(in_state(Phase::Countdown, Phase::Racing)));
    app.add(Update,
            group(waypoint_update, ability_bar_update).after(race::RaceSet::Judge).run_if(in_state(Phase::Racing)));
    app.add(Update, group(skill_tooltip));
}

} // namespace halvoria::hud
