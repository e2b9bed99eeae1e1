#include "menu/input/menu_input_systems.hpp"

#include "base/editor_run.hpp"
#include "base/streamer.hpp"
#include "course/own_tracks.hpp"
#include "course/wanted_course.hpp"
#include "menu/input/community_input.hpp"
#include "menu/input/fake_group.hpp"
#include "menu/input/go_on_hint.hpp"
#include "menu/input/menu_backdrop.hpp"
#include "menu/input/menu_input.hpp"
#include "menu/input/menu_tour.hpp"
#include "menu/input/own_track_choice.hpp"
#include "menu/input/setup_lines.hpp"
#include "menu/input/setup_switches.hpp"
#include "menu/input/start_switches.hpp"
#include "showcase/hero_studio.hpp"
#include "ui/title_music.hpp"

namespace halvoria::menu {

void add_menu_input_systems(App& app) {
    app.init_resource<course::PendingCourse, Streamer, editor::EditorRun, HeroPreview, StartPending, CommunitySearch,
                      community::MenuCommunity, PlayedCommunityTrack, course::OwnTrackFiles>();
    // Only the title menu shows the levels folder: a race does not list it every frame. Entering the title looks at
    // the folder before the menu's first frame does, as the state changes after the frame's first systems.
    app.add(First, chain(course::watch_own_tracks, follow_renamed_track).run_if(in_state(Phase::Title)));
    app.add(OnEnter(Phase::Title),
            chain(course::watch_own_tracks, follow_renamed_track, start_menu_music, menu_backdrop));
    app.add(Update, chain(group(run_menu_tour, run_flicker_capture), menu_autostart, menu_env_start, run_fake_group,
                          community_input, menu_input)
                        .in_set(MenuSet::Input)
                        .run_if(in_state(Phase::Title)));
    app.add(Update, chain(setup_lines, setup_switches, update_go_on_hint)
                        .in_set(MenuSet::Screens)
                        .after(MenuSet::Build)
                        .run_if(in_state(Phase::Title)));
}

} // namespace halvoria::menu
