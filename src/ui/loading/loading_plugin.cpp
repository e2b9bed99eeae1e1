#include "ui/loading/loading.hpp"
#include "ui/loading/loading_systems.hpp"
#include "veldra-render/view_covered.hpp"

namespace halvoria::loading {
namespace {

/// Nothing of the world shows through the loading screen, so the site and the menu's course may arrive as fast as
/// they load, not spread over frames as they are before the player's eyes.
void cover_view(Commands commands) {
    commands.insert_resource(render::ViewCovered{});
}

void uncover_view(Commands commands) {
    commands.remove_resource<render::ViewCovered>();
}

} // namespace

void LoadingScreenPlugin::build(App& app) {
    app.add(OnEnter(Phase::Loading), group(spawn_loading_screen, cover_view));
    app.add(OnExit(Phase::Loading), group(uncover_view));
    app.add(Update, group(loading_screen, key_art_fade).run_if(in_state(Phase::Loading)));
    app.add(Update, group(start_curtain));
}

} // namespace halvoria::loading
