#include "shell/settings/settings_plugin.hpp"

#include "base/menu_state.hpp"
#include "base/phase.hpp"
#include "base/sets.hpp"
#include "race/race_plugin.hpp"
#include "shell/settings/graphics_quality.hpp"
#include "shell/settings/settings_input.hpp"
#include "shell/settings/settings_window.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-engine/app/app.hpp"
#include "veldra-engine/app/state.hpp"

namespace halvoria {

void SettingsPlugin::build(App& app) {
    app.insert_resource(SettingsOpen{.open = env_is_set("HALVORIA_SHOW_SETTINGS")});
    app.insert_resource(HeldBar{});
    app.insert_resource(Rebinding{});
    app.insert_resource(TwitchEditing{});
    app.init_resource<AbilityKeys, render::AudioSettings, UiActions>();
    app.observe(grab_slider);
    app.add(Startup, apply_settings_at_start);
    // Its actions and keys are taken before the title menu's and the race's dispatchers see them.
    app.add(
        Update,
        group(settings_input).in_set(ShellSet::SettingsInput).before(menu::MenuSet::Input).before(race::RaceSet::Act));
    // After the input, so that the window shows a change in the frame of it, and before the texts are worded for the
    // device, so that a new window is right in its first frame.
    app.add(Update, chain(drag_slider, refresh_settings_screen, group(show_settings, show_channel))
                        .after(ShellSet::SettingsInput)
                        .before(ShellSet::DeviceTexts));
    app.add(Update,
            group(apply_quality, choose_first_quality, group(lower_quality_when_slow).run_if(in_state(Phase::Racing))));
}

} // namespace halvoria
