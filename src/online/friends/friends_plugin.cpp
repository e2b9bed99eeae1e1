#include "online/friends/friends_plugin.hpp"

#include "base/menu_state.hpp"
#include "base/phase.hpp"
#include "base/sets.hpp"
#include "online/friends/fame_line.hpp"
#include "online/friends/friends_input.hpp"
#include "online/friends/friends_window.hpp"
#include "online/friends/member_state.hpp"
#include "online/friends/toasts.hpp"
#include "race/race_plugin.hpp"
#include "veldra-base/environment.hpp"

namespace halvoria::friends {

void FriendsPlugin::build(App& app) {
    app.insert_resource(FriendsOpen{.open = env_is_set("HALVORIA_SHOW_FRIENDS")});
    app.init_resource<GroupReady, Inputs, UiActions, online::Online>();
    app.add(Startup, spawn_toasts);
    app.add(OnEnter(Phase::Countdown), close_for_race);
    app.add(Update, group(friends_input)
                        .after(ShellSet::SettingsInput)
                        .before(menu::MenuSet::Input)
                        .before(race::RaceSet::Act)
                        .before(ShellSet::ResultsActions));
    // After the input, so that a change shows in its own frame, and before the texts are worded for the device, so
    // that a new window is right in its first frame.
    app.add(Update, chain(show_friends_overlay, show_online_fame).after(friends_input).before(ShellSet::DeviceTexts));
    app.add(Update, group(show_toasts, place_toasts).after(friends_input).before(ShellSet::DeviceTexts));
    app.add(Update, group(sync_member_state).after(friends_input));
}

} // namespace halvoria::friends
