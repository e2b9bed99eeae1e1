#include "online/plugin.hpp"

#include "base/online.hpp"
#include "online/dev_switches.hpp"
#include "online/server_events.hpp"
#include "online/sign_in.hpp"
#include "veldra-engine/engine.hpp"

namespace halvoria::online {

void OnlinePlugin::build(App& app) {
    app.init_resource<Online>();
    app.add(Startup, group(online_from_settings, remember_stored_sign_in));
    // A connection made in a frame is drained in that frame, so every system of `Update` sees this frame's caches.
    app.add(PreUpdate, chain(sign_in_and_connect, apply_server_events));
    app.add(Update, group(online_dev_switches).in_set(OnlineSet::DevSwitches));
}

} // namespace halvoria::online
