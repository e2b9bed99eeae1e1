#include "ui/loading/loading.hpp"
#include "ui/loading/loading_systems.hpp"

namespace halvoria::loading {

void LoadingScreenPlugin::build(App& app) {
    app.add(OnEnter(Phase::Loading), group(spawn_loading_screen));
    app.add(Update, group(loading_screen, key_art_fade).run_if(in_state(Phase::Loading)));
    app.add(Update, group(start_curtain));
}

} // namespace halvoria::loading
