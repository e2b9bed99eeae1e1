#include "online/net_race_plugin.hpp"

#include "base/menu_state.hpp"
#include "base/sets.hpp"
#include "online/friends/friends_input.hpp"
#include "online/group_race_systems.hpp"
#include "online/plugin.hpp"
#include "race/race_plugin.hpp"

namespace halvoria::online {

void NetRacePlugin::build(App& app) {
    app.init_resource<NetRace, NetLog, RaceNotes, UiActions>();
    app.add(Update, group(start_from_server));
    app.add(Update, chain(follow_leader_start, finish_after_reconnect).run_if(in_state(Phase::Title)));
    // Typed text goes to the friends window first; the Start that this pushes reaches the menu in the same frame.
    app.add(Update, group(lobby_ready)
                        .after(follow_leader_start)
                        .after(friends::friends_input)
                        .after(OnlineSet::DevSwitches)
                        .before(menu::MenuSet::Input)
                        .run_if(in_state(Phase::Title)));
    app.add(Update, group(again_goes_to_menu).before(ShellSet::ResultsActions).run_if(in_state(Phase::Results)));
    app.add(Update, chain(receive_race_messages, resume_at_point, smooth_remote_climbers, watch_lost_players,
                          send_climber_states, send_net_log, keep_race_note)
                        .after(race::RaceSet::Act)
                        .run_if(in_state(Phase::Countdown, Phase::Racing)));
    app.add(OnEnter(Phase::Title), finish_on_title);
    // Last, after every system that may still ask the server something in the frame that ends the game.
    app.add(Last, finish_on_exit);
}

} // namespace halvoria::online
