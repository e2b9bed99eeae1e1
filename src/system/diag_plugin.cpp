#include "system/diag_plugin.hpp"

#include "system/diagnostics.hpp"
#include "veldra-engine/app/app.hpp"

namespace halvoria {

void DiagPlugin::build(App& app) {
    app.add(Update, group(log_machine, log_settings, watch_frames, log_window));
}

} // namespace halvoria
