/*
 * Registers the developer systems with the app: one after startup, the rest on every update, with
 * the teleport, the site tour and the restart each tied to a single phase.
 */
#include "system/dev_plugin.hpp"

#include "base/sets.hpp"
#include "system/catalog_export.hpp"
#include "system/dev_switches.hpp"
#include "system/measure_switches.hpp"
#include "system/screenshot.hpp"
#include "veldra-engine/app/app.hpp"

namespace halvoria {

void DevPlugin::build(App& app) {
    app.add(PostStartup, prepare_shot_target);
    app.add(Update,
            group(probe_floors, take_shot, log_frames, clean_screen, aim_shot_camera, log_phase, export_catalog));
    app.add(Update, group(dev_teleport).run_if(in_state(Phase::Racing)));
    app.add(Update, group(log_counts, log_course_built, log_frame_times));
    app.add(Update, group(site_tour).run_if(in_state(Phase::Title)));
    // Ordered first so that the Menu action is already pushed when ResultsActions runs in the same
    // update.
    app.add(Update, group(autostart_again).run_if(in_state(Phase::Results)).before(ShellSet::ResultsActions));
}

} // namespace halvoria
