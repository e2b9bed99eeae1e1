#include "system/dev_plugin.hpp"

#include "system/dev_switches.hpp"
#include "system/screenshot.hpp"
#include "veldra-engine/app/app.hpp"

namespace halvoria {

void DevPlugin::build(App& app) {
    app.add(PostStartup, prepare_shot_target);
    app.add(Update, group(take_shot, log_frames, clean_screen, aim_shot_camera, log_phase));
}

} // namespace halvoria
