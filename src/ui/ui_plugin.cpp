/*
 * Wires the interface into the app: shared resources, the pointer observers, the font load at
 * startup, the card column on entering the title, and the systems that run each frame. State
 * conditions and stage orders given here decide when a system runs.
 */
#include "ui/ui_plugin.hpp"

#include "base/menu_state.hpp"
#include "base/sets.hpp"
#include "ui/button_events.hpp"
#include "ui/fonts.hpp"
#include "ui/hero_name.hpp"
#include "ui/loading/loading.hpp"
#include "ui/menu_music.hpp"
#include "ui/no_install/no_install.hpp"
#include "ui/results_actions.hpp"
#include "ui/skin.hpp"
#include "ui/top_cards.hpp"
#include "ui/ui_scale.hpp"
#include "ui/words.hpp"
#include "veldra-engine/app/app.hpp"
#include "veldra-engine/ui/interface_plugin.hpp"

namespace halvoria {

void UiPlugin::build(App& app) {
    app.add_plugin<InterfacePlugin>();
    app.init_resource<UiActions, UiSkin, menu::StartPending>();

    app.observe(click_to_action);
    app.observe(hover_enter);
    app.observe(hover_leave);

    app.add(Startup, load_fonts);
    app.add(OnEnter(Phase::Title), spawn_top_cards);
    app.add(Update, group(ui::no_install::no_install_screen).run_if(in_state(Phase::Loading)));
    // Ahead of the content stage, so that whatever these two change is there when that stage runs
    // in the same frame.
    app.add(PostUpdate, group(fit_hero_name, follow_own_ground).before(Stage::UiContent));
    app.add(Update, group(ui_scale, refresh_words, load_ui_skin, fade_menu_music));
    // Follows the settings input within a frame, and rests outside the results phase.
    app.add(Update, group(results_actions)
                        .in_set(ShellSet::ResultsActions)
                        .after(ShellSet::SettingsInput)
                        .run_if(in_state(Phase::Results)));

    app.add_plugin<loading::LoadingScreenPlugin>();
}

} // namespace halvoria
