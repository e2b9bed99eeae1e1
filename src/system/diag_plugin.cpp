/*
 * Hooks the diagnostics into the app: the watchers run on every update, the two race reports on
 * entering their phase.
 */
#include "system/diag_plugin.hpp"

#include "system/diagnostics.hpp"
#include "veldra-engine/app/app.hpp"

namespace halvoria {

void DiagPlugin::build(App& app) {
    app.add(Update, group(log_machine, log_settings, log_menu, watch_frames, log_window));
    app.add(OnEnter(Phase::Racing), log_race_start);
    app.add(OnEnter(Phase::Results), log_race_end);
}

} // namespace halvoria
